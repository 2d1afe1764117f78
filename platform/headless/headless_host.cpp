// The headless loop: a render device without a display, silent audio, and
// the frames paced only when the wall clock is asked for.
#include "platform/headless/headless_host.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "media/engine/engine.h"
#include "platform/host/host_main.h"
#include "platform/host/letterbox.h"

namespace {
constexpr int kLogicalLong = 1280, kLogicalShort = 720;
}  // namespace

int RunHeadless(const HostOptions& o, HostRunner& runner) {
  const int pw = o.width > 0 ? o.width : (o.landscape ? kLogicalLong : kLogicalShort);
  const int ph = o.height > 0 ? o.height : (o.landscape ? kLogicalShort : kLogicalLong);
  // The game draws in the letterbox of the asked size, as in a window, and
  // screenshots show the whole size with its bars.
  const Letterbox box = ComputeLetterbox(pw, ph);
  const int w = box.w, h = box.h;
  runner.SetPictureSize(pw, ph);
  engine::OffscreenContext offscreen;
  if (runner.WantsPixels()) {
    // Real GL for the whole run, so every texture lives on the GPU.
    constexpr int kMax = engine::OffscreenContext::kMaxSide;
    if (w > kMax || h > kMax) {
      fprintf(stderr,
              "sixfold: screenshots of %dx%d are larger than the offscreen target (at most %d a side)\n",
              w, h, kMax);
      return 2;
    }
    if (!offscreen.Create(w, h)) {
      fprintf(stderr, "sixfold: no offscreen GL (EGL surfaceless) target of %dx%d for screenshots\n", w,
              h);
      return 1;
    }
    engine::Renderer::Init(engine::CreateGles2Device());
    // The offscreen target follows the surface, or a turn would draw a
    // landscape frame into a portrait target.
    runner.onScriptResize = [&offscreen, &runner](int rw, int rh) {
      const Letterbox b = ComputeLetterbox(rw, rh);
      if (b.w > 0 && offscreen.Resize(b.w, b.h)) {
        runner.SetPictureSize(rw, rh);
        runner.Resize(b.w, b.h);
      } else {
        fprintf(stderr,
                "sixfold: resize to %dx%d ignored: no offscreen target of that size (at most %d a side)\n",
                rw, rh, engine::OffscreenContext::kMaxSide);
      }
    };
  } else {
    engine::Renderer::Init(engine::CreateNullDevice());
  }
  engine::SetAudio(engine::CreateSilentAudio());
  if (!runner.Start(w, h)) {
    fprintf(stderr, "sixfold: the game could not start\n");
    return 1;
  }
  // With the wall clock the frames are paced like the window's; the
  // simulated clock needs no waiting.
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::nanoseconds(1000000000LL / o.fps);
  auto next = Clock::now() + period;
  while (!runner.Done()) {
    runner.Frame();
    if (!o.realTime) continue;
    auto now = Clock::now();
    if (now < next) std::this_thread::sleep_until(next);
    next = now > next + 5 * period ? now + period : next + period;
  }
  PrintMissedScreenshots(runner);
  return 0;
}
