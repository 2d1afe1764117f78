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
// Sizes of the default window before shrinking. It is never opened larger than this, since the
// scale is capped at 1.
constexpr int kLogicalLong = 1280, kLogicalShort = 720;

// An empty `dir` gives the bare name, so the path is then relative to the working directory.
std::string In(const std::string& dir, const char* name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

WindowPlace LoadWindowPlace(const std::string& dir) {
  WindowPlace p;
  char text[64] = {};
  size_t size = 0;
  bool longer = false;
  // One byte less than the buffer is read, so the zero fill always leaves a terminator for sscanf.
  if (engine::ReadFileUpTo(In(dir, kWindowFile), reinterpret_cast<uint8_t*>(text), sizeof text - 1, &size,
                           &longer) != engine::ReadStatus::kRead)
    return p;
  int w = 0, h = 0, fs = 0;
  // All three numbers must parse and both sides lie in range; "800 600" alone yields two and gives
  // no place.
  if (std::sscanf(text, "%d %d %d", &w, &h, &fs) == 3 && w >= kMinWindow && h >= kMinWindow &&
      w <= kMaxWindow && h <= kMaxWindow) {
    p.w = w, p.h = h, p.fullscreen = fs == 1;
  }
  return p;
}

// Tried in order: an explicit size, the saved size, the default. The first that applies decides.
WindowPlace StartWindowPlace(const WindowAsk& ask, const WindowPlace& saved, int usableW, int usableH) {
  WindowPlace p;
  p.fullscreen = ask.fullscreen;
  // Both sides are needed: a width without a height is ignored.
  if (ask.w > 0 && ask.h > 0) {
    p.w = ask.w, p.h = ask.h;
    return p;
  }
  const bool wideSaved = saved.w > saved.h;
  const bool asksShape = ask.portrait || ask.landscape;
  // A square saved window counts as portrait, because `wideSaved` needs w > h.
  if (saved.w > 0 && (!asksShape || ask.landscape == wideSaved)) {
    p.w = saved.w, p.h = saved.h;
    // Only a run that asks for nothing comes back fullscreen by itself.
    if (!asksShape && !ask.fullscreen) p.fullscreen = saved.fullscreen;
    return p;
  }
  // The logical size, shrunk to fit the desktop.
  const int lw = ask.landscape ? kLogicalLong : kLogicalShort;
  const int lh = ask.landscape ? kLogicalShort : kLogicalLong;
  float scale = 1.0f;
  if (usableW > 0 && usableH > 0) {
    // The tighter side decides. Portrait on a usable 1920x1000: sx = 2.4, sy = 900/1280 = 0.703,
    // so the window becomes 506x900.
    const float sx = 0.9f * usableW / lw, sy = 0.9f * usableH / lh;
    scale = sx < sy ? sx : sy;
    if (scale > 1.0f) scale = 1.0f;
  }
  p.w = int(lw * scale), p.h = int(lh * scale);
  return p;
}

WindowPlace SettledWindow(bool fullscreenFlag, int reportedW, int reportedH, int realW, int realH) {
  WindowPlace p;
  p.w = reportedW, p.h = reportedH, p.fullscreen = fullscreenFlag;
  // With the real size unknown or equal to the reported one, the fullscreen flag stands as given.
  if (realW > 0 && realH > 0 && (realW != reportedW || realH != reportedH)) {
    p.w = realW, p.h = realH;
    p.fullscreen = false;
  }
  return p;
}

bool SaveWindowPlace(const std::string& dir, const WindowPlace& place) {
  // Two ints of at most 11 characters, the flag, two spaces and the newline make 26, so the text
  // is never cut.
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%d %d %d\n", place.w, place.h, place.fullscreen ? 1 : 0);
  // Earlier versions wrote through a fixed "window.tmp"; one left there (or
  // planted as a link) goes, never what it points to.
  engine::RemoveStaleTemporaries(dir, kWindowFile);
  return n > 0 && engine::WriteFileAtomic(In(dir, kWindowFile), reinterpret_cast<const uint8_t*>(text),
                                          static_cast<size_t>(n));
}

int AddPadMappings(const std::string& dir) {
  // A file over the limit is refused whole, as its cut text could end inside a mapping.
  std::vector<uint8_t> text(kMaxPadFile);
  size_t size = 0;
  bool longer = false;
  if (engine::ReadFileUpTo(In(dir, kPadFile), text.data(), text.size(), &size, &longer) !=
          engine::ReadStatus::kRead ||
      longer)
    return -1;
  // SDL reads from `text` without copying it, so the vector must outlive the stream. The 4 MB
  // limit keeps the size within an int.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(size));
  // The 1 has SDL close `rw` itself; closing it here as well would free it twice.
  return rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
}
