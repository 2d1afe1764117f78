// Fuzzes the ".ani" frame-table reader: the input is the table of a sheet
// whose image is a real 64 x 48 PNG, loaded with and without clipping to the
// image, then every frame is queried and drawn.
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::UseScratchAssets();
    fuzz::StartRenderer();
    fuzz::WriteSolidPng("sheet.png", 64, 48);
    fuzz::WriteSolidPng("table.png", 64, 48);
    return true;
  }();
  (void)ready;
  fuzz::WriteFile(fuzz::ScratchDir() + "/table.ani", data, size);

  for (int clip = 0; clip < 2; ++clip) {
    const int slot = 7;
    if (clip) {
      // The one-name form clips frames to the image; sheet and table share it.
      g_Grp->LoadSprite(slot, "table");
    } else {
      g_Grp->LoadSprite(slot, "sheet", "table");
    }
    engine::Renderer::BeginFrame();
    const int frames = g_Grp->GetFrameCount(slot);
    for (int f = -1; f <= frames; ++f) {
      g_Grp->GetSpriteSizeX(slot, f);
      g_Grp->GetSpriteCenterY(slot, f);
      g_Grp->GetSpritePos(slot, f, 100, 100);
      g_Grp->SpriteBlt(slot, f, 360, 640, f & 1);
      g_Grp->SpriteBlt4(slot, f, 10, 10, 2, 3, 40, 30, 200, 0, 0, 0);
    }
    engine::Renderer::EndFrame();
    g_Grp->UnloadSprite(slot);
  }
  return 0;
}
