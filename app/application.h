// The host API: everything a host (the desktop window, the headless run, the
// Android and browser hosts) calls to drive the game. Hosts set up the engine
// (render device, audio, files) themselves and then reach the game only
// through these calls; the frame's own state stays inside app/.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "bridge/host_events.h"

// The engine's frame interval in seconds as start-up sets it. Hosts pace
// their loop themselves (the desktop host runs at 60 frames a second).
extern float g_FrameInterval;

// Surface created: frame size, design resolution, frame interval, then the
// MainFrame with its start-up. False when the frame cannot start (no
// renderer). A host follows it with AppResize for the real surface shape.
bool AppStart(int width, int height);

// One frame: the renderer's frame around the game's loop. `drawn`, when
// given, runs once the frame is rendered and before the frame count moves
// on, so what it reads back and traces (a screenshot) counts under that
// frame. Before start nothing is drawn or counted.
void AppFrame(const std::function<void()>& drawn = nullptr);

// Touches in the engine's coordinates: design pixels, origin bottom left.
// `id` is the same for every event of one finger.
void AppTouchBegan(int id, float x, float y);
void AppTouchMoved(int id, float x, float y);
void AppTouchEnded(int id, float x, float y);

// The back key (Escape, Android back): the current process's back-key
// operation, unless the application is finishing.
void AppBackKey();
// A key (keyboard, gamepad, script) by its SDL name ("Left", "Space", "Z");
// keys go to the match while one runs.
void AppKey(const char* name, bool down);

// A new surface size in pixels: the orientation switch. Sizes that are not
// positive keep the last good size.
void AppResize(int width, int height);

void AppDidEnterBackground();
void AppWillEnterForeground();
// The window lost the focus (the player switched away): a match pauses under
// its pause menu; the menus and their music go on.
void AppFocusLost();
// --stats: frame time, draw calls, quads and fill on the screen and once a
// second in the trace.
void AppSetStats(bool on);

// The host is finishing: the back key no longer reaches the game.
void AppFinish();
// True once the host finished or the game asked to quit (the exit dialog);
// the host then ends its loop.
bool AppExitRequested();

// --- What the hosts with a command line and scripts need ---------------

// Frames run so far (not wrapped).
long long AppFrameCount();
bool AppLandscape();
// Logical pixels (origin top left, y down) to the engine's touch
// coordinates, through the current screen margins.
void AppLogicalToTouch(int x, int y, float* ex, float* ey);

// The game's clock advances by whole milliseconds of frames at `fps`
// instead of following the wall clock; 0 returns to the wall clock.
void AppUseSimulatedClock(int fps);

// A match to start after the logo instead of the title.
struct AppMatchStart {
  int mode = 0;  // 1 story, 2 stage, 3 classic, 4 versus
  int type = 1, oppType = 1, level = 1, stage = 1;
  int chapterType = 0;  // story: the chapter's rule set when none is chosen
  bool twoPlayers = false;  // versus: board 1 is a second player's
};
// Checks the request (its stage file must load) and arms it: 0, or 2 with
// a message in *error and nothing armed.
int AppArmMatchStart(const AppMatchStart& start, std::string* error);
// Board 0 is played by the computer in every match and the start window is
// answered; `level` 1..3 sets that computer's level, 0 keeps the stage's.
void AppSetAutoPlay(bool on, int level = 0);
// Board 1 of every two-player match is played by the computer; `level`
// 1..4 sets it, 0 plays as the match's versus level.
void AppSetSecondAutoPlay(bool on, int level = 0);

// What a process switch is about to load. A host whose files arrive after
// the start (the browser) holds the switch until they are here: `ready`
// answers false to wait, and the current process goes on until a later
// frame's answer is true. Null: switches never wait.
struct AppNextProcess {
  bool match = false;         // a match (else the title or another menu)
  int type = 0, oppType = 0;  // a match's rule sets, 0 for none
};
void AppSetSwitchGate(std::function<bool(const AppNextProcess&)> ready);
// A replay file to play after the logo instead of the title: read, checked
// (its version, its rule sets, its setup) and armed; its inputs then come
// from the file and the host's own do not reach the match. 0 with the
// surface it was recorded on, or 2 with a message and nothing armed.
int AppArmReplay(const std::string& path, std::string* error, int* surfaceW = nullptr,
                 int* surfaceH = nullptr);
// The armed replay's match has ended or reached its last recorded frame.
bool AppReplayOver();
// The replay screen: once the armed replay's match runs it is rebuilt at
// board 0's `move`-th landed move and held there (keys P, 1/2/4 and
// Left/Right go on from it); -1 plays from the start.
void AppSeekReplayMove(int move);
// Board 0's moves landed so far, and the replay's speed (0 while held).
int AppReplayMove();
int AppReplaySpeed();
// Watches a replay file from a running game (a REPLAY button, a file the
// browser was given): read and checked as AppArmReplay does, then the
// current screen gives way to the replay's match; when it ends the title
// comes back. False with a message (also shown on the screen) and nothing
// changed when refused. The record is held while it plays and put back
// after, so nothing of it is saved.
bool AppPlayReplay(const std::string& path, std::string* error);
// How this platform hands a replay file to the player (the replay screen's
// SHARE): true when done, `where` the line the screen shows ("Saved to
// ...") or why it failed. Installed by the host at start; null leaves
// sharing off.
using AppReplayShareFn = bool (*)(const std::string& path, std::string* where);
void AppSetReplayShare(AppReplayShareFn share);
// A readable, safe file name for a replay file ("Sixfold tetrominoes stage
// 12 2027-01-05 0930.rpl"), "" when it cannot be read; `when` a Unix time.
std::string AppReplayShareName(const std::string& path, long long when);
// The largest replay file the game reads: a host refuses bigger ones unread.
size_t AppMaxReplayBytes();
// The host's loop has ended: a match in progress keeps its recording.
void AppEnd();

// --- Callbacks from host threads (the JNI exports, a host's services) ---

// Any thread: queues a host callback (bridge/host_events.h). The next
// AppFrame runs every queued one on its own thread before it draws, so a
// callback never meets a frame half done. Touches carry surface pixels,
// origin top left; surface sizes outside 1..16384 are dropped.
void AppPostHostEvent(HostEventKind kind, int a = 0, int b = 0, float x = 0, float y = 0);

// What a host draws over the game each frame (toasts, a video stand-in),
// in logical pixels after the game's own frame; null for nothing.
void AppSetOverlay(std::function<void()> draw);
// While held, touches, keys and the back key do not reach the game (a
// full-screen video stand-in has the screen).
void AppHoldInput(bool hold);

// --- What a host's own game service needs ------------------------------

// The title of achievement `index` (1..50), "" for an index with none.
const char* AppAchievementTitle(int index);
