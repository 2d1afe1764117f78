// CPuzzleProcess: the contract every puzzle engine fulfils: the virtuals and
// hooks the match calls, the common members it reads, the steps the engines
// share, and the Rules* and Report calls into the match (puzzle_process.cpp),
// so that no engine reaches g_MainGameUICtrl or g_Proc itself.
#pragma once
#include <cstring>

#include "match/stage_data.h"

constexpr int kEngineEffectSlots = 240;
constexpr int kEffectFields = 10;

// Messages from the match to an engine (CPuzzleProcess::SendMess(msg, kind,
// a, b)). An engine answers 0 to a code it does not take.
enum PuzzleMessage {
  kPuzzleAction = 0,        // kind = control action 0..10 (the match's control ids)
  kPuzzleAttack = 9,        // kind = receiving board, a = amount, b = sending board
  kPuzzleRiseRows = 11,     // a = rows, b = the stage's rise parameter
  kPuzzleSpecialBlock = 12, // a = value, b = event slot 0..4
  kPuzzleContinue = 15,     // resume after the engine's game over
  kPuzzleOrientation = 18,  // the screen turned: board scale and offsets again
  kPuzzleCursorKey = 20,    // kind = a cursor key (kCursor*); answers 1 when taken
};

// The match process's own codes (CGame::SendMess(code, kind, a, b)) besides
// the ProcessMessage ones: what the engines report and the match rules ask.
enum MatchMessage {
  kMatchControlState = 8,   // answers the state of control `kind`
  kMatchAttack = 9,         // kind = receiving board, a = amount, b = sender: to that engine
  kMatchDamage = 10,        // kind = board, a = old, b = new pending damage
  kMatchRiseRows = 11,      // kind = board, as kPuzzleRiseRows: to that engine
  kMatchSpecialBlock = 12,  // kind = board, as kPuzzleSpecialBlock: to that engine
  kMatchDragStep = 14,      // kind = 0 a step left, 1 right; a = 0 ends the drag
  kMatchClassicScore = 19,  // answers the classic score (and keeps it)
  kMatchOpponentOut = 21,   // the opponent topped out: the player wins
};

// Keys for rule sets whose pieces are carried over the board by a cursor
// rather than by the move buttons: message kPuzzleCursorKey, kind = the key.
// An engine that takes them answers 1; the others ignore the message (0).
// kMsgCursorKey is the match side's older name for the same code.
constexpr int kMsgCursorKey = kPuzzleCursorKey;
enum {
  kCursorLeft = 0,
  kCursorRight = 1,
  kCursorUp = 2,
  kCursorDown = 3,
  kCursorPlace = 4,
  kCursorNext = 5,
  kCursorPrev = 6,
};

// The sideways steps among the control actions (kPuzzleAction kinds).
enum {
  kActionLeft = 0,
  kActionRight = 1,
};

// The game modes RulesGameMode() answers (the match's own mode codes).
enum PuzzleGameMode {
  kGameModeStory = 1,
  kGameModeStage = 2,
  kGameModeClassic = 3,
  kGameModeVersus = 4,
};

// Whether a held left or right move sounds when it repeats (RepeatHeldMoves).
enum RepeatSound {
  kRepeatSilent = 0,
  kRepeatSoundAlways = 1,
  kRepeatSoundMoved = 2,  // only a step actually taken
};

// A board's place on screen: its scale and a position (the board offsets,
// or the well's top-left, as the rule set uses them).
// Two people on one landscape screen: each board takes a half of it, drawn
// in the player's full layout (the match shrinks each half's drawing into
// place). The match sets it from its setup; it holds in landscape only.
void SetSideBySideBoards(bool twoPlayers);
bool SideBySideBoards();
// The match set it, whatever the orientation.
bool SideBySideChosen();

struct BoardPlace {
  float scale;
  int x, y;
};
// A rule set's places by orientation and role; the compact one is the small
// board beside an 8x8 player in portrait.
struct BoardPlaces {
  BoardPlace landscapeUser, landscapeComputer, portraitUser, portraitComputer, portraitCompact;
};
// The places of the rule sets that share the 400 x 822 well art, so the
// match draws one frame around each of them.
constexpr BoardPlaces kWellBoardPlaces = {
    {0.8f, 320, -94}, {0.48f, 862, -106}, {1.0f, 0, 0}, {0.35f, 412, 468}, {0.25f, 430, -34}};

// A crack shakes its block this many frames, a reinforcement glows this
// many; then each timer is back at 0.
constexpr int kCrackFrames = 24;
constexpr int kReinforceFrames = 40;
// One frame of a cell's crack timer: it stops at once when the block has
// gone.
inline void StepCrack(int32_t& timer, bool blockThere) {
  if (timer >= 1 && (!blockThere || ++timer > kCrackFrames)) timer = 0;
}
inline void StepReinforce(int32_t& timer) {
  if (timer >= 1 && ++timer > kReinforceFrames) timer = 0;
}
// How a crack treats a cell emptied while it shakes.
enum CrackOnEmpty {
  kCrackStops = 0,
  kCrackWaits = 1,  // held where it was, for the block that falls in
};
// One frame of every cell's crack and reinforcement timers.
template <int R, int C>
void StepArmourTimers(const int32_t (&board)[R][C], int32_t (&crack)[R][C], int32_t (&reinforce)[R][C],
                      CrackOnEmpty onEmpty) {
  for (int r = 0; r < R; r++)
    for (int c = 0; c < C; c++) {
      const bool there = board[r][c] >= 1;
      if (there || onEmpty == kCrackStops) StepCrack(crack[r][c], there);
      StepReinforce(reinforce[r][c]);
    }
}

// Swaps a shuffle of a short list takes (SwapShuffle).
constexpr int kSwapShuffles = 100;
void SwapShuffle(int* list, int n, int swaps);

// Zeroes each of an engine's plain arrays and records in one go.
template <typename... T>
void ZeroFill(T&... parts) {
  (std::memset(&parts, 0, sizeof parts), ...);
}

// Cell (r, c) of each of an engine's per-cell grids back at 0.
template <typename... Grid>
void ZeroCell(int r, int c, Grid&... grids) {
  ((grids[r][c] = 0), ...);
}
// Cell (fr, fc) of each grid copied to (tr, tc): a block moving with all it
// carries.
template <typename... Grid>
void CopyCell(int fr, int fc, int tr, int tc, Grid&... grids) {
  ((grids[tr][tc] = grids[fr][fc]), ...);
}

class CPuzzleProcess {
 public:
  virtual ~CPuzzleProcess() = default;
  virtual void Init() = 0;
  virtual void Process() = 0;
  virtual void Draw() = 0;
  virtual void Free() {}
  virtual int SendMess(int msg, int kind, int a, int b) = 0;
  virtual void TouchIn(int, int, int) {}
  virtual void TouchOut(int, int, int) {}
  virtual void TouchMove(int, int, int) {}
  virtual void ProcessEffect() = 0;

  // What an engine does with each match message (DispatchMessage). The
  // defaults do nothing, so an engine overrides only what it takes.
  virtual void OnAction(int) {}
  // An attack arrives (kPuzzleAttack): by default onto the pending damage.
  virtual void OnAttack(int kind, int amount, int from) { ReceiveAttack(kind, amount, from); }
  virtual void OnRiseRows(int, int) {}
  virtual void OnSpecialBlock(int, int) {}
  virtual void OnContinue() {}
  virtual void OnOrientation() {}
  // Answers 1 when the engine takes the cursor key.
  virtual int OnCursorKey(int) { return 0; }
  // One step of a held left (dir 0) or right (dir 1) move; answers whether
  // the piece moved.
  virtual int OnRepeatStep(int) { return 0; }
  // The board has just taken damage into dropAmount (SettleAttack): the
  // engine lays it on the board.
  virtual void OnDamageTaken() {}

  int32_t dropAmount = 0;
  _GAMEVALUE values = {};
  float boardScale = 1.0f;
  int32_t boardOffsetX = 0, boardOffsetY = 0;
  bool keyDown = false, keyLeft = false, keyRight = false;
  int32_t keyRepeat = 0;
  bool compactLayout = false;
  int32_t boardIndex = 0;
  bool isComputer = false;
  int32_t engineState = 0;
  int32_t puzzleType = 0;  // the rule set this engine plays
  // The computer player's level and think interval on this board when the
  // match chooses them (board 0 played by the computer at a level); -1 =
  // the stage's.
  int32_t aiLevel = -1, aiInterval = -1;
  // Moves this board has landed (a piece locked, a pair or piece placed, a
  // throw landed): what a replay steps by. Raised through NoteMoveLanded.
  int32_t movesLanded = 0;

  // The board's hit shake (StepShake) and its resting x offset.
  int shakeCnt = 0, shakeBaseX = 0;
  // The engine's own effects (CreateEffect), drawn by the engine.
  int effect[kEngineEffectSlots][kEffectFields] = {};
  // Grey end sweep while the match has decided against this board.
  int endTimer = 0;
  bool endSweepDone = false;

  // The shared message switch: routes each PuzzleMessage to its hook above
  // and answers 0 to every code but a taken cursor key.
  int DispatchMessage(int msg, int kind, int a, int b);

  // Steps every engine takes the same way.

  // A move has landed on this board: counted and traced.
  void NoteMoveLanded();

  // One frame of the hit shake: `frames` long, swinging the board 2 scaled
  // units either way, then back at rest.
  void StepShake(int frames);
  // A held left or right key repeats once a frame after `delay` frames,
  // through OnRepeatStep; each step is reported to the match as a drag step.
  void RepeatHeldMoves(int delay, RepeatSound sound);
  // One frame of the end sweep: the row it has reached climbs one row per
  // `rowFrames` from `rows`; reaching `topRow` (the stack's top, counted
  // only while the sweep runs) shows the game-over buttons on the player's
  // board. Reset whenever the match has not ended this board.
  template <typename TopRow>
  void StepEndSweep(int rows, int rowFrames, TopRow topRow) {
    if (!RulesEndState()) {
      endTimer = 0;
      endSweepDone = false;
      return;
    }
    if (endSweepDone) return;
    endTimer++;
    if (rows - endTimer / rowFrames <= topRow()) {
      endSweepDone = true;
      if (boardIndex == 0) RulesShowGameover();
    }
  }
  // A continue's first sweep: every block that is neither a stage block nor
  // durable goes, with a clear effect of kind `fx`; `clear(r, c)` empties it.
  template <int R, int C, typename Clear>
  void ClearLooseBlocks(const int32_t (&board)[R][C], const uint8_t (&stage)[R][C],
                        const int32_t (&durable)[R][C], int fx, Clear clear) {
    for (int r = 0; r < R; r++)
      for (int c = 0; c < C; c++) {
        if (board[r][c] < 1 || stage[r][c] || durable[r][c] > 0) continue;
        CreateEffect(fx, c, r, board[r][c], 0, 0, 0);
        clear(r, c);
      }
  }
  // A continue's last sweep: whatever stands in rows 0..lastRow goes, with a
  // clear effect of kind `fx`, so the first new piece cannot end the game
  // again; `clear(r, c)` empties a cell.
  template <int R, int C, typename Clear>
  void ClearTopRows(const int32_t (&board)[R][C], int lastRow, int fx, Clear clear) {
    for (int r = 0; r <= lastRow && r < R; r++)
      for (int c = 0; c < C; c++) {
        if (board[r][c] < 1) continue;
        CreateEffect(fx, c, r, board[r][c], 0, 0, 0);
        clear(r, c);
      }
  }
  // A held soft drop brings the next fall step to 2 frames away, a point
  // each time it does; the computer's only at its drop times.
  void HurrySoftDrop(int& fallTimer);
  // A left or right press starts the held-key repeat afresh.
  void RestartRepeatOnStep(int action) {
    if (action == kActionLeft || action == kActionRight) keyRepeat = 0;
  }
  // Whether the piece in play shows: the board is in `playState` and no
  // window covers it.
  bool PieceShown(int playState) { return engineState == playState && (!RulesWindowOpen() || RulesWindowState() > 3); }
  // What every board starts a match from: keys up, no damage waiting, the
  // shake at rest and no end sweep.
  void StartAtRest() {
    keyDown = keyLeft = keyRight = false;
    keyRepeat = 0;
    dropAmount = 0;
    shakeCnt = 0;
    endTimer = 0;
    endSweepDone = false;
  }
  // A continue that puts the board back in play: `playState` first, so a
  // spawn that still fails leaves the board over again, the engine's state
  // timer at 0, then `spawn` brings the first piece.
  template <typename Spawn>
  int ContinueInPlay(int playState, int& stateTimer, Spawn spawn) {
    return ContinueBoard([&] {
      engineState = playState;
      stateTimer = 0;
      spawn();
    });
  }
  // Hands `take(r, c)` up to `count` of the `n` candidate cells (each
  // r * cols + c), drawn at random by a SwapShuffle.
  template <typename Take>
  void TakeRandomCells(int* cand, int n, int cols, int count, Take take) {
    if (n == 0) return;
    SwapShuffle(cand, n, kSwapShuffles);
    for (int i = 0; i < count && i < n; i++) take(cand[i] / cols, cand[i] % cols);
  }
  // Hands each pre-placed cell of the current stage to `place`; none
  // without a stage or with an empty cell list.
  template <typename Place>
  void PlaceEachStageCell(Place place) {
    const _STAGEDATA* st = RulesStage();
    if (!st || !st->cells || st->cellCount <= 0) return;
    for (int i = 0; i < st->cellCount; i++) place(st->cells[i]);
  }
  // A new effect in the engine's table; its slot, or -1 when all are busy.
  int CreateEffect(int kind, int x, int y, int v1, int v2, int v3, int v4);
  // The board's own attack offsets the damage waiting for it: shown on this
  // board, the attack is lessened by the damage (not below 0).
  void OffsetAttack();
  // The attack built up goes to the opponent on a versus stage; it is spent
  // either way.
  void SendAttack();
  // Takes the damage waiting into dropAmount and starts the shake; false
  // when none waits.
  bool TakeDamage();
  // The board is over: held soft drop released, the match told.
  void EndBoard(int overState);
  // The attack step: after a clear (`landed` false) the attack only offsets
  // the damage waiting; after a landing it goes out and the waiting damage
  // is taken, the board entering `damageState` (OnDamageTaken lays it).
  // Answers whether damage was taken.
  bool SettleAttack(bool landed, int damageState);
  // Waiting damage is dropped (a continue) and the gauge is told.
  void ClearPendingDamage();
  // What a continue resets on every board (damage, combo, shake, held keys)
  // before the match reloads the blocks and closes the result.
  void ResumeAfterGameOver();
  // A whole continue after the engine has cleared its board: the resets
  // above, then `restart` (the engine back in play), then the match timer
  // from 0. Answers 1, the continue taken.
  template <typename Restart>
  int ContinueBoard(Restart restart) {
    ResumeAfterGameOver();
    restart();
    RulesResetTimer();
    return 1;
  }
  // This board's place in `places`: by orientation, player or computer, and
  // the compact layout.
  const BoardPlace& PickPlace(const BoardPlaces& places) const;
  // Whether this board is drawn in the player's full layout (its queue,
  // hold and places): the player's board, and either board side by side.
  bool FullLayout() const { return boardIndex == 0 || SideBySideBoards(); }
  // Scale and offsets from `place`; the shake rests there.
  void PlaceBoard(const BoardPlace& place);
  // The well's top-left for the rule sets that share the 400 x 822 well art,
  // from the board's offsets and layout.
  void SharedWellOrigin(int* x, int* y) const;
  // Clips drawing to that well and gives its top-left.
  void ClipSharedWell(int* x, int* y) const;
  void EndWellClip() const;
  // A board in that well, in drawing order: `cells`, then `piece` while the
  // piece in `playState` shows, clipped to the well; `effects` over it, and
  // the hit flash on the `flashHeight` units from y `flashTop` down.
  template <typename Cells, typename Piece, typename Effects>
  void DrawSharedWell(int playState, float flashTop, int flashHeight, Cells cells, Piece piece,
                      Effects effects) {
    int clipX, clipY;
    ClipSharedWell(&clipX, &clipY);
    cells();
    if (PieceShown(playState)) piece();
    EndWellClip();
    effects();
    DrawHitFlash(clipX, static_cast<int>(flashTop), static_cast<int>(400 * boardScale),
                 static_cast<int>(flashHeight * boardScale));
  }
  // A cell's screen corner in that well: `inset` units in from the well's
  // edge, `pitch` units a cell, `col` columns over / `rows` rows down.
  float WellCellX(float inset, float pitch, int col) const;
  float WellCellY(float inset, float pitch, int rows) const;
  // The white flash over a hit board while it shakes (not on the compact
  // board, too small to see it).
  void DrawHitFlash(int x, int y, int w, int h) const;

  // Calls into the match. Each is safe without a match (tests run engines
  // alone): it then does nothing or answers a neutral value.

  // Messages to the match process (g_Proc->SendMess).
  void Report(int msg, int kind, int a, int b);
  // The current stage, null without match rules.
  const _STAGEDATA* RulesStage();
  int RulesAiLevel();
  int RulesAiInterval();
  bool RulesVersusStage();
  // Versus defaults for the computer board; the match sets the chosen
  // difficulty afterwards, which overrides them.
  void RulesSetVersusAi();
  int RulesGameMode() const;
  bool RulesVersusMode() const { return RulesGameMode() == kGameModeVersus; }
  // The stage chosen for this match (1-based), as the menus set it.
  int RulesSelectedStage() const;
  // Frames of this match so far.
  int RulesGameTimer() const;
  // Where the match display puts this board's well; false when the rule
  // set has no fixed well.
  bool RulesWellRect(float* x, float* y, float* scale) const;
  void RulesResetTimer();
  bool RulesWindowOpen();
  int RulesWindowState();
  // Frames per fall step of this board.
  int RulesSpeed();
  // Whether the computer player may drop now (its think interval).
  bool RulesDropTime();
  void RulesAddDrop();
  // Whether this board's counters meet the stage's missions.
  bool RulesMissionMet();
  // A match-rules effect (score popups, combos, attacks) for this board.
  void RulesEffect(int kind, int x, int y, int v1, int v2, int v3, int v4);
  void RulesDamageAction();
  void RulesOpen(int window);
  void RulesStartValue();
  void RulesGameOver();
  // Continue after a game over: reload this board's blocks and close the result.
  void RulesContinue();
  bool RulesEndState();
  void RulesShowGameover();
  // Saves the item counts (an engine spent an item).
  void RulesSaveItems();
  // Plays effect sound `slot`; only the player's board sounds.
  void PlayBoardSound(int slot);
  // A stage the engine makes itself: the current stage becomes an empty
  // record of this rule set with `stageNo` and one mission in slot 0.
  void RulesMakeStage(int stageNo, int missionKind, int missionA);
  // A mission target that grows during play.
  void RulesSetMissionTarget(int slot, int missionA);
  // An attack arrives on board `kind` (kPuzzleAttack): `amount` more pending
  // damage, or that much less when it is the board's own attack (`from` ==
  // `kind`) used as a shield; bounded both ways. Reports the change to the
  // match (kMatchDamage).
  void ReceiveAttack(int kind, int amount, int from);

  // What a versus level leaves to the computer beyond its strength and think
  // interval: the chance in percent that a piece is placed worse on
  // purpose, and the frames a new plan waits before its first step. Both 0
  // outside versus levels.
  int32_t aiMistake = 0, aiReaction = 0;
  int32_t aiReactionLeft = 0;
  // Asked once where a plan is committed: whether this piece is the
  // deliberate mistake. Draws a random number only while a chance is set.
  bool RulesAiMistake();
  // A plan was committed: its first step waits the reaction delay.
  void StartAiReaction() { aiReactionLeft = aiReaction; }
  // True, counting down, while the reaction delay runs.
  bool AiReacting() {
    if (aiReactionLeft <= 0) return false;
    --aiReactionLeft;
    return true;
  }
};

constexpr int kMaxPendingDamage = 999;

// Takes the first free slot of an engine's effect table for a new effect:
// kind, two counters at 0, the position and four values. Its index, or -1
// when every slot is busy.
int AddEngineEffect(int (*table)[kEffectFields], int kind, int x, int y, int v1, int v2, int v3,
                    int v4);
// Mixes `list` by `swaps` swaps of two entries drawn with rand(), first
// one then the other (the order the seeded runs depend on). n must be 1 or
// more.
void SwapShuffle(int* list, int n, int swaps);
// Lists in `out` each cell (r * cols + c) of a rows x cols grid holding a
// block, in row order; answers how many.
int ListFilledCells(const int32_t* cells, int rows, int cols, int* out);
// The first row of a rows x cols grid holding a block (a code of 1 or
// more), or `rows` when the grid is empty.
int FirstFilledRow(const int32_t* cells, int rows, int cols);
