// The host services over JNI: the static methods of HostActivity, looked up
// once when the library loads and called on whatever thread the bridge runs
// (the GL thread). A method the class lacks is skipped; an exception a
// method throws is cleared, so the next JNI call is legal.
#pragma once
#include <jni.h>

#include <cstdint>
#include <string>

#include "bridge/host_services.h"

class JniHostServices : public HostServices {
 public:
  // Caches the VM, a global reference to the class and its method IDs.
  // False when the class cannot be found (nothing is called then).
  bool Bind(JavaVM* vm, JNIEnv* env, const char* className);

  std::string PhoneSize() override;
  void SetAdMob(int code) override;
  void PlayRewardVideo() override;
  void ShowToast(const char* bytes, int length) override;
  void EventLog(int kind, const char* bytes, int length) override;
  void OpenSite(const char* bytes, int length) override;
  void GoogleConnect() override;
  int ReadyGoogle() override;
  void SendShowAchievement() override;
  void SendUpdateAchieve(int index, int value) override;
  void SendShowLeaderBoard() override;
  void SendUpdateLeaderBoard(int64_t value) override;
  // "Vibrate" ([I)V, optional: a host class without it is never called.
  void Vibrate(int board, const int* ms, int count) override;
  bool HasVibrate() const { return vibrate_ != nullptr; }

 private:
  // The env of the calling thread, attaching it when it is a native one.
  JNIEnv* Env();
  void CallVoid(jmethodID m);
  void CallBytes(jmethodID m, bool withKind, int kind, const char* bytes, int length);

  JavaVM* vm_ = nullptr;
  jclass class_ = nullptr;
  jmethodID phoneSize_ = nullptr, setAdMob_ = nullptr, playRewardVideo_ = nullptr,
            showToast_ = nullptr, eventLog_ = nullptr, openSite_ = nullptr,
            googleConnect_ = nullptr, readyGoogle_ = nullptr, showAchievement_ = nullptr,
            updateAchieve_ = nullptr, showLeaderBoard_ = nullptr, updateLeaderBoard_ = nullptr,
            vibrate_ = nullptr;
};
