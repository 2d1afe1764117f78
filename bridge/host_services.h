// HostServices: the static methods of the host activity that the library
// calls (device size, advertising, reward videos, toasts, the event log, the
// store page, the game service and, optionally, vibration). The Android host (over JNI),
// the desktop host and tests each supply one; with none installed every call
// does nothing. Every method must return at once: they run on the frame's
// thread.
#pragma once
#include <cstdint>
#include <string>

class HostServices {
 public:
  virtual ~HostServices() = default;
  // "PhoneSize" ()[B: the device's width and height as list data ("1080;2160;").
  virtual std::string PhoneSize() = 0;
  // "SetAdMob" (I)V: 0 hide banner, 1 show, 2 show the full-screen ad, 4 load
  // one, 5 load again after a failure, 6 the pause-screen banner.
  virtual void SetAdMob(int code) = 0;
  // "PlayRewardVideo" ()V: the host answers with startAD and always endAD.
  virtual void PlayRewardVideo() = 0;
  // Text arguments are byte arrays: `length` bytes, not terminated, at most 99.
  virtual void ShowToast(const char* bytes, int length) = 0;                // ([B)V
  virtual void EventLog(int kind, const char* bytes, int length) = 0;       // (I[B)V
  virtual void OpenSite(const char* bytes, int length) = 0;                 // ([B)V
  // "googleConnect" ()V: starts a sign-in; the host answers through
  // ReadyGoogle turning 1, or with connectError.
  virtual void GoogleConnect() = 0;
  // "ReadyGoogle" ()I: 1 while the game service is signed in. Asked every
  // frame while requests are queued, so it must be cheap.
  virtual int ReadyGoogle() = 0;
  virtual void SendShowAchievement() = 0;                     // ()V
  // (II)V: value -1 unlocks, n > 0 adds n steps. The host confirms with
  // UploadAchieve(index).
  virtual void SendUpdateAchieve(int index, int value) = 0;
  virtual void SendShowLeaderBoard() = 0;                     // ()V
  virtual void SendUpdateLeaderBoard(int64_t value) = 0;      // (J)V
  // Optional "Vibrate" ([I)V: a short pattern of milliseconds, on, off, on...
  // (at most four values, 200 ms in all) for board `board`'s player. A host
  // without a motor or a pad leaves it as it is; a host class without the
  // method is skipped silently.
  virtual void Vibrate(int /*board*/, const int* /*ms*/, int /*count*/) {}
};

// Not owned; null removes the host.
void SetHostServices(HostServices* host);
HostServices* Host();
