// The desktop host's own files in the data directory: where the window was
// ("window": "W H FULLSCREEN") and a player's own gamepad mappings
// ("gamecontrollerdb.txt"). Read only when they are regular files, written
// through the save layer's atomic, no-follow writer.
#pragma once
#include <string>

struct WindowPlace {
  int w = 0, h = 0;
  bool fullscreen = false;
};
constexpr int kMinWindow = 120, kMaxWindow = 16384;

// The window's shape on the command line; zeros and falses ask for nothing.
struct WindowAsk {
  bool portrait = false, landscape = false, fullscreen = false;
  int w = 0, h = 0;
};
// The window to open. A shape on the command line wins over the saved place;
// the saved size still serves an orientation asked for when it has that
// orientation. The default size shrinks to fit the desktop's usable area
// (`usableW`, `usableH`; 0 when unknown).
WindowPlace StartWindowPlace(const WindowAsk& ask, const WindowPlace& saved, int usableW, int usableH);

// The window as it really is. SDL reports the size a fullscreen switch asked
// for even when nothing carried it out (an X server without a window
// manager): a real drawable size (0 when unknown) that differs from the
// reported one wins, and the window is then not fullscreen.
WindowPlace SettledWindow(bool fullscreenFlag, int reportedW, int reportedH, int realW, int realH);

// Absent, unreadable or out-of-range values give no place (w == 0).
WindowPlace LoadWindowPlace(const std::string& dir);
// False when it cannot be written; the old file is then kept.
bool SaveWindowPlace(const std::string& dir, const WindowPlace& place);

// Hands the mappings of `dir`/gamecontrollerdb.txt to SDL: how many it took,
// or -1 when there is no such regular file of sane size.
int AddPadMappings(const std::string& dir);
