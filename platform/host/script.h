// Scripted input for the host (--script): one event a line, keyed by the
// frame it happens on, coordinates in logical pixels.
#pragma once
#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind { kDown, kMove, kUp, kBack, kKey, kPad, kResize, kScreenshot };
  long frame = 0;
  Kind kind = kDown;
  int x = 0, y = 0, id = 0;  // touches; resize uses x, y as W, H; a pad event x as its button, id as its pad
  std::string name;          // key name or screenshot file
  bool down = false;         // key and pad
};

// Parses a whole script; events come out sorted by frame, in file order
// within a frame. A tap becomes a down on its frame and an up on the next.
// False with "line N: ..." in *error on the first bad line.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>* out, std::string* error);
bool LoadScript(const std::string& path, std::vector<ScriptEvent>* out, std::string* error);
