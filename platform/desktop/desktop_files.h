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

// Absent, unreadable or out-of-range values give no place (w == 0).
WindowPlace LoadWindowPlace(const std::string& dir);
// False when it cannot be written; the old file is then kept.
bool SaveWindowPlace(const std::string& dir, const WindowPlace& place);

// Hands the mappings of `dir`/gamecontrollerdb.txt to SDL: how many it took,
// or -1 when there is no such regular file of sane size.
int AddPadMappings(const std::string& dir);
