// Fuzzes the host API as a hostile host would call it: random sequences of
// touches (any float, NaN and infinity included), keys, back keys, resizes
// and queued host events, with frames between them, on the game started
// headless. The sanitizers watch every call.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/application.h"
#include "media/engine/engine.h"
#include "tests/fuzz/fuzz_support.h"
#include "util/util.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t left;
  uint8_t Byte() { return left ? (--left, *p++) : 0; }
  int Int() {
    int v = 0;
    for (int i = 0; i < 4; i++) v = static_cast<int>(static_cast<unsigned>(v) << 8 | Byte());
    return v;
  }
  float Float() {
    const int bits = Int();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
};

const char* const kKeys[] = {"Left", "Right", "Up", "Down", "Space", "Z", "X", "C", "Return", "Escape", "F11", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2048) return 0;
  static const bool started = [] {
    fuzz::UseScratchAssets();
    engine::SetAssetRoot(SIXFOLD_ASSETS);
    engine::SetWritablePath(fuzz::ScratchDir() + "/data");
    engine::SetAudio(engine::CreateSilentAudio());
    engine::Renderer::Init(new engine::NullRenderDevice());
    CUtil::UseSimulatedClock(true);
    return AppStart(720, 1280);
  }();
  if (!started) abort();
  Reader r{data, size};
  for (int calls = 0; r.left && calls < 64; calls++) {
    const uint8_t op = r.Byte();
    const int id = r.Byte() % 12;
    switch (op % 9) {
      case 0: AppTouchBegan(id, r.Float(), r.Float()); break;
      case 1: AppTouchMoved(id, r.Float(), r.Float()); break;
      case 2: AppTouchEnded(id, r.Float(), r.Float()); break;
      case 3: AppKey(kKeys[id % 12], r.Byte() & 1); break;
      case 4: AppBackKey(); break;
      case 5: AppResize(r.Int() % 20000, r.Int() % 20000); break;
      case 6: {
        const HostEventKind kinds[] = {kHostTouchBegan, kHostTouchMoved, kHostTouchEnded, kHostOrientation};
        AppPostHostEvent(kinds[id % 4], r.Int(), r.Int(), r.Float(), r.Float());
        break;
      }
      default: {
        const int frames = 1 + r.Byte() % 8;
        for (int f = 0; f < frames; f++) AppFrame();
      }
    }
  }
  AppFrame();
  return 0;
}
