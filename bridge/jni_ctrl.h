// CJniCtrl: the library's side of the host boundary. It asks the host for the
// screen size, paces full-screen ads and keeps the game-service request queue
// that freezes the current process while it drains. Reached through g_JniCtrl.
// Running the queued requests comes with the host-bridge work.
#pragma once
#include <cstdint>

#include "util/frame_values.h"

class CJniCtrl {
 public:
  static constexpr int kQueueSize = 50;
  static constexpr int64_t kFullAdCooldown = int64_t(FIXFRAME) * 180;  // 3 minutes
  static constexpr int kLoadRetryFrames = FIXFRAME * 30;

  struct Request {
    int type;      // 1 sign in, 2 show achievements, 3 update one, 4 board, 5 submit, 6 wait
    int argument;
    int state;     // 1 waiting, 2 running
    int64_t second;
  };

  CJniCtrl();
  // Stores the host's screen size in g_ScreenCX/g_SCreenCY (short, long side)
  // and recomputes the margins; a missing or nonsense answer keeps the old size.
  void GetPhoneScreenInfo();
  // Once a frame; 1 while requests are queued (the process is frozen then).
  int Process();
  // Once a frame: asks the host to load a full-screen ad every 30 seconds
  // while none is loaded.
  void CheckLoadFullBanner();
  // Once a frame: the full-screen-ad cooldown counts up to its limit.
  void CountFullAdCooldown();
  int GetPendingCount() const { return requestCount; }

  uint8_t suppressPause = 0;
  uint8_t fullAdLoaded = 0;
  int loadRetryTimer = 0;
  int64_t fullAdCooldown = kFullAdCooldown;  // the first ad may show at once
  Request queue[kQueueSize] = {};
  int requestCount = 0;
  int requestIndex = 0;
  int waitCount = 0;
};

extern CJniCtrl* g_JniCtrl;
