// Fuzzes the desktop's "window" file: any bytes give no place or a size
// within the window's bounds, and a saved place reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/desktop/desktop_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string dir = fuzz::ScratchDir() + "/";
  fuzz::WriteFile(dir + "window", data, size);
  const WindowPlace p = LoadWindowPlace(dir);
  if (p.w == 0) {
    if (p.h != 0 || p.fullscreen) abort();
    return 0;
  }
  if (p.w < kMinWindow || p.w > kMaxWindow || p.h < kMinWindow || p.h > kMaxWindow) abort();
  if (!SaveWindowPlace(dir, p)) abort();
  const WindowPlace back = LoadWindowPlace(dir);
  if (back.w != p.w || back.h != p.h || back.fullscreen != p.fullscreen) abort();
  return 0;
}
