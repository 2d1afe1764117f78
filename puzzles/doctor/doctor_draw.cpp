// Drawing of the capsule bottle: the thrower, the cells with their capsule
// halves, viruses, strength marks and stones, the destroy animation, the
// falling and the flying capsule, spawned viruses in flight, the bomb flash,
// the next capsule and the grey end sweep. Cells sit on the well frame the
// match display draws, in either orientation.
#include <algorithm>

#include "media/animation.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "puzzles/doctor/doctor.h"
#include "util/frame_values.h"

namespace {

constexpr int kFrameLeft = 2;     // half pointing left: its partner is on the right
constexpr int kFrameRight = 8;    // partner on the left
constexpr int kFrameUp = 14;      // partner below
constexpr int kFrameDown = 20;    // partner above
constexpr int kFrameSingle = 26;
constexpr int kFrameVirusA = 32, kFrameVirusB = 38;
constexpr int kFrameSpawner = 44;
constexpr int kFrameStone = 50;
constexpr int kFrameBomb = 51;
constexpr int kFrameStrength = 51;  // + strength 1..3
constexpr int kFrameDestroy = 55;   // four steps
constexpr int kFrameNextBox = 59;
constexpr int kBombFrames = 8;
constexpr float kCell = kDoctorCell;
// The next capsule's box beside the bottle, under the thrower.
constexpr float kNextPortraitX = 620, kNextPortraitY = 420;
constexpr float kNextLandX = 890, kNextLandY = 370;

// Frame of a capsule half of colour `code` whose partner lies at (dr, dc).
int HalfFrame(int code, int dr, int dc) {
  const int colour = std::clamp(code, 1, 6) - 1;
  if (dc == 1) return kFrameLeft + colour;
  if (dc == -1) return kFrameRight + colour;
  if (dr == 1) return kFrameUp + colour;
  if (dr == -1) return kFrameDown + colour;
  return kFrameSingle + colour;
}

void HalfOffsetOf(int orientation, int* dr, int* dc) {
  for (int k = 0; k < 9; k++)
    if (g_DoctorPattern[orientation & 3][k] == 1) {
      *dr = k / 3 - 1;
      *dc = k % 3 - 1;
      return;
    }
  *dr = -1, *dc = 0;
}

// A capsule in `orientation` with its pivot's top-left at (x, y).
void DrawCapsule(const _DOCTORCAPSULE& c, float x, float y, float s, int alpha = 255) {
  if (c.bomb) {
    g_Grp->SpriteBltSize(kSheetDoctor, kFrameBomb, x, y, s, s, alpha, 0, 0);
    return;
  }
  int dr, dc;
  HalfOffsetOf(c.orientation, &dr, &dc);
  g_Grp->SpriteBltSize(kSheetDoctor, HalfFrame(c.code[1], dr, dc), x, y, s, s, alpha, 0, 0);
  g_Grp->SpriteBltSize(kSheetDoctor, HalfFrame(c.code[0], -dr, -dc), x + kCell * s * dc,
                       y + kCell * s * dr, s, s, alpha, 0, 0);
}

}  // namespace

void CDoctor::WellOrigin(float* x, float* y, float* scale) const {
  if (!RulesWellRect(x, y, scale)) {
    *x = 182, *y = 160, *scale = 1;
  }
}

float CDoctor::CellX(float bottleX) const {
  float x, y, s;
  WellOrigin(&x, &y, &s);
  return x + s * (bottleX - GetPosFromNormalX(0));
}

float CDoctor::CellY(float bottleY) const {
  float x, y, s;
  WellOrigin(&x, &y, &s);
  return y + s * (bottleY - GetPosFromNormalY(0));
}

void CDoctor::Draw() {
  if (!g_Grp) return;
  if (boardIndex == 0 && g_AniMation) g_AniMation->Draw();
  float wx, wy, s;
  WellOrigin(&wx, &wy, &s);
  g_Grp->SetClip(static_cast<int>(wx), static_cast<int>(wy), static_cast<int>(kDoctorCols * kCell * s),
                 static_cast<int>(kDoctorRows * kCell * s));
  if (g_bLandsCape) DrawBoardBlock_Land();
  else DrawBoardBlock();
  const bool window = RulesWindowOpen() && RulesWindowState() <= 3;
  if (engineState == kDoctorPlay && moveBlock.live && !window) {
    if (g_bLandsCape) DrawMoveBlock_Land();
    else DrawMoveBlock();
  }
  DrawSpawn();
  g_Grp->EndClip();
  DrawBombFlash();
  DrawThrow();
  DrawNextBlock();
}

void CDoctor::DrawBoardBlock() {
  const float s = boardScale;
  const bool ending = engineState == kDoctorGameOver && RulesEndState();
  const int greyFrom = EndSweepRow();
  for (int r = 0; r < kDoctorRows; r++)
    for (int c = 0; c < kDoctorCols; c++) {
      const _DOCTORCELL& e = board[r][c];
      if (e.code == kDocEmpty) continue;
      const float x = CellX(e.x), y = CellY(e.y);
      const int flags = ending && r >= greyFrom ? kBlitGrey : 0;
      int alpha = 255;
      if (e.phase == kDocPhaseDestroy) {
        // The cell fades while the pop plays over it; a strong virus only
        // flashes, it stays.
        const int t = std::min(e.phaseTimer, FIXFRAME / 2 - 1);
        alpha = e.hits > 0 ? (t / 3 % 2 ? 120 : 255) : std::max(0, 255 - t * 9);
      }
      int frame;
      const int colour = Colour(e.code);
      if (e.code == kDocStone) {
        frame = kFrameStone;
      } else if (e.kind == kDocKindStage && e.code > kDocSpawnBase) {
        frame = kFrameSpawner + colour - 1;
      } else if (e.kind == kDocKindStage) {
        // Viruses wriggle between two poses, each on its own beat.
        const bool poseB = ((g_ProcTimer / 20) + r + c) % 2 != 0;
        frame = (poseB ? kFrameVirusB : kFrameVirusA) + colour - 1;
      } else {
        int dr = 0, dc = 0;
        if (e.link != 0) {
          const int nb[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
          for (const auto& d : nb) {
            const int pr = r + d[0], pc = c + d[1];
            if (pr >= 0 && pr < kDoctorRows && pc >= 0 && pc < kDoctorCols &&
                board[pr][pc].link == e.link && board[pr][pc].code != kDocEmpty) {
              dr = d[0], dc = d[1];
              break;
            }
          }
        }
        frame = HalfFrame(colour, dr, dc);
      }
      g_Grp->SpriteBltSize(kSheetDoctor, frame, x, y, s, s, flags ? 255 : alpha, flags, 0);
      if (e.kind == kDocKindStage && e.shown >= 1 && e.shown <= 3)
        g_Grp->SpriteBltSize(kSheetDoctor, kFrameStrength + e.shown, x, y, s, s, 255, flags, 0);
      if (e.phase == kDocPhaseDestroy) {
        const int step = std::min(3, e.phaseTimer * 4 / (FIXFRAME / 2));
        g_Grp->SpriteBltSize(kSheetDoctor, kFrameDestroy + step, x, y, s, s, 255, 0, 0);
      }
    }
}

void CDoctor::DrawMoveBlock() {
  const float s = boardScale;
  const float x = CellX(GetPosFromNormalX(moveBlock.col[1]));
  const float y = CellY(moveBlock.y[1]);
  DrawCapsule(moveBlock, x, y, s);
}

// The capsule on its way from the thrower's hand, turning as it flies.
void CDoctor::DrawThrow() {
  if (!throwing || throwFrame < 1 || throwFrame >= kDoctorThrowFrames) return;
  const float s = boardScale;
  const Point2D p = throwPath[throwFrame];
  int dr, dc;
  HalfOffsetOf(nextBlock.orientation, &dr, &dc);
  // Centred on the path point: the pivot sits half a capsule off it.
  const float x = p.x - kCell * s / 2 - kCell * s * dc / 2.0f;
  const float y = p.y - kCell * s / 2 - kCell * s * dr / 2.0f;
  DrawCapsule(nextBlock, x, y, s);
}

void CDoctor::DrawNextBlock() {
  if (!FullLayout()) return;
  const float s = boardScale;
  const float cx = g_bLandsCape ? kNextLandX : kNextPortraitX;
  const float cy = g_bLandsCape ? kNextLandY : kNextPortraitY;
  g_Grp->SpriteBlt3(kSheetDoctor, kFrameNextBox, cx, cy, s, s, 255, 0, 0, 0);
  // The box is empty while that capsule is in the air.
  if (throwing) return;
  _DOCTORCAPSULE shown = nextBlock;
  shown.orientation = 3;  // as it arrives: lying, half 1 on the left
  const float y = cy - kCell * s / 2 + 8 * s;
  if (shown.bomb) DrawCapsule(shown, cx - kCell * s / 2, y, s);
  else DrawCapsule(shown, cx, y, s);
}

void CDoctor::DrawSpawn() {
  if (engineState != kDoctorSpawn) return;
  const float s = boardScale;
  for (int i = 0; i < spawnCount; i++) {
    const _DOCTORSPAWN& v = spawn[i];
    if (v.colour < 1 || v.colour > 6) continue;
    g_Grp->SpriteBltSize(kSheetDoctor, kFrameVirusA + v.colour - 1, CellX(v.x), CellY(v.y), s, s,
                         200, 0, 0);
  }
}

void CDoctor::DrawBombFlash() {
  if (bombFlash <= 0) return;
  const float s = boardScale;
  const int frame = std::min(kBombFrames - 1, (bombFlash - 1) * kBombFrames / 28);
  const float x = CellX(GetPosFromNormalX(bombCol)) + kCell * s / 2;
  const float y = CellY(GetPosFromNormalY(bombRow)) + kCell * s / 2;
  g_Grp->SpriteBlt3(kSheetBombEffect, frame, x, y, s * 1.2f, s * 1.2f, 255, 0, 0, 0);
}
