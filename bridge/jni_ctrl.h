// CJniCtrl: the library's side of the host boundary. It asks the host for the
// screen size, paces full-screen ads, starts reward videos, passes toasts,
// event-log lines and the store page on, and keeps the game-service request
// queue that freezes the current process while it drains (one request a
// frame). The host's callbacks reach it through the host-event queue and run
// on the frame's thread (jni_callbacks.cpp). Reached through g_JniCtrl.
#pragma once
#include <cstdint>

#include "util/frame_values.h"

// The last banner code sent through SetAdmobBanner.
extern int32_t g_BannerState;
// Why a reward video runs: 100 the daily reward video, 0 otherwise.
extern int32_t g_AdType;
constexpr int32_t kAdTypeDaily = 100;

// What the game answers to the host, installed by the frame (app/): the
// bridge keeps the queue, the pacing and the calls, the policy lives above.
// Any hook left null does nothing (no pay-out, nothing pending, score 0).
struct HostPolicy {
  // The reward video ended, the game having asked for one or not
  // (`requested`); `adType` says why it ran.
  void (*videoEnded)(bool requested, int adType) = nullptr;
  // The game service confirmed the upload of achievement `index` (from the host).
  void (*achievementUploaded)(int index) = nullptr;
  // Achievement `index` is unlocked and not yet confirmed uploaded.
  bool (*achievementPending)(int index) = nullptr;
  // What the leaderboard is sent.
  int64_t (*leaderboardScore)() = nullptr;
};
void SetHostPolicy(const HostPolicy& policy);
const HostPolicy& Policy();

// Where the title's store-page buttons lead: SIXFOLD_STORE_URL when set,
// else the built-in listing.
const char* StoreUrl();

class CJniCtrl {
 public:
  static constexpr int kQueueSize = 50;
  static constexpr int64_t kFullAdCooldown = int64_t(FIXFRAME) * 180;  // 3 minutes
  static constexpr int kLoadRetryFrames = FIXFRAME * 30;
  static constexpr int kWaitFrames = FIXFRAME * 3;
  // A sign-in the host never finishes is given up after this long.
  static constexpr int kSignInTimeout = FIXFRAME * 30;
  static constexpr int kTextSize = 100;  // text arguments: 99 bytes and a zero
  // Screen sides beyond this are nonsense from the host.
  static constexpr int kMaxScreenSide = 16384;
  static constexpr int kAchieveSlots = 50;  // achievement indexes 0..49

  enum RequestType {
    kSignIn = 1,
    kShowAchieve = 2,
    kUpdateAchieve = 3,
    kShowBoard = 4,
    kUpdateBoard = 5,
    kWait = 6,
  };
  enum RequestState { kWaiting = 1, kRunning = 2 };

  struct Request {
    int type;      // RequestType
    int argument;  // the achievement index of an update
    int state;     // RequestState
    int64_t second;  // an update's value, the leaderboard's score
  };

  CJniCtrl();

  // Stores the host's screen size in g_ScreenCX/g_SCreenCY (short, long side)
  // and recomputes the margins. A missing or nonsense answer gives 720 x 1280.
  void GetPhoneScreenInfo();
  // Title start and title back key: the queue is dropped.
  void InitGooglePlayGameService();

  // Banner codes 0, 1, 6 (g_BannerState keeps the last).
  void SetAdmobBanner(int code);
  // Once a frame: asks the host to load a full-screen ad every 30 seconds
  // while none is loaded.
  void CheckLoadFullBanner();
  // Leaving a match result: shows the loaded full-screen ad when the
  // cooldown has run out, and restarts the cooldown either way.
  void CheckFullBanner();
  // Once a frame: the full-screen-ad cooldown counts up to its limit.
  void CountFullAdCooldown();

  // A reward video for `adType` (kAdTypeDaily or 0). Its end (endAD) goes
  // to the policy, which pays out and tells the current process.
  void AdCtrl(int adType);
  void ShowToast(const char* text);
  void SendEventLog(int kind, const char* text);
  // The store page; false (nothing sent) for an empty address or one longer
  // than a text argument holds.
  bool OpenSite(const char* url);

  // Queues a request, a sign-in first when none is queued. 1 when queued,
  // 0 when the queue has no room (the request is dropped).
  int Insert(int type, int argument, int64_t second);
  // An achievement update (value -1 unlocks, n > 0 adds steps); a second
  // update of an index still waiting replaces the first.
  int UpdateAchieve(int index, int value);
  // Updates for every unlocked achievement not uploaded (nor queued) yet, a
  // wait when any update is queued, then the achievements screen.
  void ShowAchieve();
  void ShowLeaderBoard();
  // Submits the policy's leaderboard score (the experience).
  void UpdateLeaderBoard();
  // A sign-in alone, when the host is not signed in already.
  void SignIn();

  // Once a frame; 1 while requests are queued (the process is frozen then).
  int Process();
  int GetPendingCount() const { return requestCount; }
  // A sign-in is queued and not finished.
  bool SignInPending() const;

  // The host's callbacks, on the frame's thread.
  void OnSetPause();
  void OnStartAD();
  void OnEndAD();
  void OnConnectError();
  void OnSetLoadBanner(int flag);
  void OnUploadAchieve(int index);

  uint8_t suppressPause = 0;
  uint8_t fullAdLoaded = 0;
  int loadRetryTimer = 0;
  int reloadCooldown = 0;  // frames until a failed load may be retried (code 5)
  int64_t fullAdCooldown = kFullAdCooldown;  // the first ad may show at once
  bool videoRequested = false;  // a reward video was asked for and has not ended
  Request queue[kQueueSize] = {};
  int requestCount = 0;
  int requestIndex = 0;
  int waitCount = 0;
  int signInFrames = 0;  // frames the running sign-in has waited

 private:
  void ClearQueue();
  bool Append(int type, int argument, int64_t second);
  bool Queued(int type, int argument) const;
  // The request at requestIndex has run; after the last one the queue empties.
  void Advance();
  // Copies `text` into `buf` (zero-filled) and returns the copied length.
  static int CopyText(const char* text, char (&buf)[kTextSize]);
};

extern CJniCtrl* g_JniCtrl;
