// Shared by the bridge tests: a host that records what the library asks of
// it, a process that records its messages, and a fixture that gives each
// test a fresh CJniCtrl with that host installed.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/process.h"
#include "bridge/host_events.h"
#include "bridge/host_services.h"
#include "bridge/jni_ctrl.h"
#include "tests/support/headless.h"

namespace bridgetest {

class RecordingHost : public HostServices {
 public:
  std::vector<std::string> calls;
  std::string phoneSize = "720;1280;";
  int ready = 1;
  // Called inside SetAdMob(5), as a host failing at once would.
  void (*onReload)() = nullptr;

  std::string PhoneSize() override { return calls.push_back("PhoneSize"), phoneSize; }
  void SetAdMob(int code) override {
    calls.push_back("SetAdMob " + std::to_string(code));
    if (code == 5 && onReload) onReload();
  }
  void PlayRewardVideo() override { calls.push_back("PlayRewardVideo"); }
  void ShowToast(const char* b, int n) override { calls.push_back("ShowToast " + std::string(b, n)); }
  void EventLog(int kind, const char* b, int n) override {
    calls.push_back("EventLog " + std::to_string(kind) + " " + std::string(b, n));
  }
  void OpenSite(const char* b, int n) override { calls.push_back("OpenSite " + std::string(b, n)); }
  void GoogleConnect() override { calls.push_back("googleConnect"); }
  int ReadyGoogle() override { return ready; }
  void SendShowAchievement() override { calls.push_back("SendShowAchievement"); }
  void SendUpdateAchieve(int i, int v) override {
    calls.push_back("SendUpdateAchieve " + std::to_string(i) + " " + std::to_string(v));
  }
  void SendShowLeaderBoard() override { calls.push_back("SendShowLeaderBoard"); }
  void SendUpdateLeaderBoard(int64_t v) override {
    calls.push_back("SendUpdateLeaderBoard " + std::to_string(v));
  }
  void Vibrate(int board, const int* ms, int count) override {
    std::string c = "Vibrate " + std::to_string(board);
    for (int i = 0; i < count; ++i) c += (i ? "," : " ") + std::to_string(ms[i]);
    calls.push_back(c);
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

class RecordingProcess : public testsupport::NullProcess {
 public:
  std::vector<int> messages;
  int backKeys = 0;
  int BackKey() override { return ++backKeys; }
  int SendMess(int code, int, int, int) override {
    messages.push_back(code);
    return 0;
  }
};

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartGameOnce("/tmp/sixfold_bridge_test_XXXXXX");
    ASSERT_FALSE(HasFatalFailure());
    saved_ = *g_JniCtrl;
    *g_JniCtrl = CJniCtrl();
    SetHostServices(&host);
    HostEvents().Clear();
    proc = new RecordingProcess();
    ReplaceProcessNow(proc, kProcTitle);
    g_AdType = 0;
  }
  void TearDown() override {
    SetHostServices(nullptr);
    *g_JniCtrl = saved_;
    HostEvents().Clear();
    ReplaceProcessNow(new testsupport::NullProcess(), kProcLogo);
  }
  // Frames of the queue alone, as the frame loop runs it; how many were busy.
  int RunQueue(int frames) {
    int busy = 0;
    for (int i = 0; i < frames; ++i) busy += g_JniCtrl->Process();
    return busy;
  }

  RecordingHost host;
  RecordingProcess* proc = nullptr;

 private:
  CJniCtrl saved_;
};

}  // namespace bridgetest
