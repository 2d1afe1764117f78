// Fuzzes PNG loading through the asset reader: the input is a "png" asset
// handed to engine::Texture::CreateFromFile on a null render device.
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::UseScratchAssets();
    fuzz::StartRenderer();
    return true;
  }();
  (void)ready;
  fuzz::WriteFile(fuzz::ScratchDir() + "/image.png", data, size);
  engine::Texture* t = engine::Texture::CreateFromFile("image.png");
  if (t) {
    if (t->Width() <= 0 || t->Height() <= 0) abort();
    t->Release();
  }
  return 0;
}
