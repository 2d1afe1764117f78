// Fuzzes the ".mot" motion reader: the input is loaded as a motion, which is
// then played and drawn for a bounded number of frames over a loaded sheet
// (slot 59, the first motion sheet) so that parts reach the sprite members.
#include "media/animation.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CAnimation* anim = [] {
    fuzz::UseScratchAssets();
    fuzz::StartRenderer();
    fuzz::WriteSolidPng("parts.png", 32, 32);
    const uint8_t table[] = {0, 2,                              // two frames
                             0, 0, 0, 0, 0, 0, 16, 0, 16, 0, 8, 0, 8,  // 16 x 16
                             1, 0, 16, 0, 16, 0, 16, 0, 16, 0, 8, 0, 8, 0, 1, 0, 2, 0, 3, 0, 4};
    fuzz::WriteFile(fuzz::ScratchDir() + "/parts.ani", table, sizeof table);
    g_Grp->LoadSprite(59, "parts");
    return new CAnimation();
  }();
  fuzz::WriteFile(fuzz::ScratchDir() + "/motion.mot", data, size);

  // Motion 2 is the one played without the extra frames per block.
  const int motion = size ? data[0] % 3 : 0;
  anim->Load(motion, "motion");
  anim->StartAni(motion, 360, 640);
  engine::Renderer::BeginFrame();
  for (int frame = 0; frame < 400; ++frame) {
    anim->Draw();
    if (anim->Process()) break;
  }
  engine::Renderer::EndFrame();
  return 0;
}
