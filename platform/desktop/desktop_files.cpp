// The desktop host's files in the data directory; see desktop_files.h.
#include "platform/desktop/desktop_files.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "media/engine/engine.h"

namespace {

constexpr const char* kWindowFile = "window";
constexpr const char* kPadFile = "gamecontrollerdb.txt";
// The community database is about half a megabyte.
constexpr size_t kMaxPadFile = size_t(4) << 20;

std::string In(const std::string& dir, const char* name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

WindowPlace LoadWindowPlace(const std::string& dir) {
  WindowPlace p;
  char text[64] = {};
  size_t size = 0;
  bool longer = false;
  if (engine::ReadFileUpTo(In(dir, kWindowFile), reinterpret_cast<uint8_t*>(text), sizeof text - 1, &size,
                           &longer) != engine::ReadStatus::kRead)
    return p;
  int w = 0, h = 0, fs = 0;
  if (std::sscanf(text, "%d %d %d", &w, &h, &fs) == 3 && w >= kMinWindow && h >= kMinWindow &&
      w <= kMaxWindow && h <= kMaxWindow) {
    p.w = w, p.h = h, p.fullscreen = fs == 1;
  }
  return p;
}

bool SaveWindowPlace(const std::string& dir, const WindowPlace& place) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%d %d %d\n", place.w, place.h, place.fullscreen ? 1 : 0);
  // Earlier versions wrote through a fixed "window.tmp"; one left there (or
  // planted as a link) goes, never what it points to.
  engine::RemoveStaleTemporaries(dir, kWindowFile);
  return n > 0 && engine::WriteFileAtomic(In(dir, kWindowFile), reinterpret_cast<const uint8_t*>(text),
                                          static_cast<size_t>(n));
}

int AddPadMappings(const std::string& dir) {
  std::vector<uint8_t> text(kMaxPadFile);
  size_t size = 0;
  bool longer = false;
  if (engine::ReadFileUpTo(In(dir, kPadFile), text.data(), text.size(), &size, &longer) !=
          engine::ReadStatus::kRead ||
      longer)
    return -1;
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(size));
  return rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
}
