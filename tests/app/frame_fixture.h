// Shared set-up for the frame tests: the game started once on the null
// renderer with a simulated clock and an empty data directory, and fake
// processes that log what the frame asks of them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/process.h"
#include "media/engine/engine.h"
#include "bridge/jni_ctrl.h"
#include "tests/support/headless.h"
#include "util/util.h"

struct FakeLog {
  std::vector<std::string> calls;
  void Add(const std::string& s) { calls.push_back(s); }
  void Clear() { calls.clear(); }
};

inline FakeLog g_FakeLog;

class FakeProcess : public IProcess {
 public:
  explicit FakeProcess(std::string name) : name_(std::move(name)) {}
  ~FakeProcess() override { g_FakeLog.Add(name_ + ".delete"); }
  void Draw() override { g_FakeLog.Add(name_ + ".Draw"); }
  void Process() override {
    g_FakeLog.Add(name_ + ".Process");
    for (int s : requests) SetProcessFromFake(s);
    requests.clear();
  }
  void Init() override { g_FakeLog.Add(name_ + ".Init"); }
  void Free() override { g_FakeLog.Add(name_ + ".Free"); }
  int BackKey() override {
    g_FakeLog.Add(name_ + ".BackKey");
    return 1;
  }
  void TouchIn(int x, int y, int id) override { Touch("TouchIn", x, y, id); }
  void TouchOut(int x, int y, int id) override { Touch("TouchOut", x, y, id); }
  void TouchMove(int x, int y, int id) override { Touch("TouchMove", x, y, id); }
  int SendMess(int code, int a, int b, int c) override {
    g_FakeLog.Add(name_ + ".SendMess " + std::to_string(code) + " " + std::to_string(a));
    return 0;
  }
  // States to request with SetProcess during the next Process.
  std::vector<int> requests;

 private:
  static void SetProcessFromFake(int state) { SetProcess(state); }
  void Touch(const char* what, int x, int y, int id) {
    g_FakeLog.Add(name_ + "." + what + " " + std::to_string(x) + "," + std::to_string(y) + " #" +
                  std::to_string(id));
  }
  std::string name_;
};

// Each test starts with a fresh fake "p0" as process 0, portrait 720 x 1280,
// nothing paused or busy, no banner, and a factory that makes fakes named
// "p<state>".
inline IProcess* MakeFake(int state) {
  g_FakeLog.Add("create " + std::to_string(state));
  return new FakeProcess("p" + std::to_string(state));
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartGameOnce("/tmp/sixfold_app_test_XXXXXX");
    MainFrame::SetProcessFactory(MakeFake);
    ChangeMode(720, 1280);
    current = new FakeProcess("p0");
    ReplaceProcessNow(current, 0);
    g_OldProcState = -1;
    g_ProcTimer = 0;
    g_bPause = false;
    g_ExitSet = false;
    g_AchievePopupIdx = 0;
    g_AchievePopupProcCnt = 0;
    g_JniCtrl->requestCount = 0;
    g_FakeLog.Clear();
  }
  void TearDown() override {
    MainFrame::SetProcessFactory(nullptr);
    g_JniCtrl->requestCount = 0;
    g_bPause = false;
  }
  static void RunFrame() {
    engine::Renderer::BeginFrame();
    g_MainFrame->draw();
    engine::Renderer::EndFrame();
  }
  static std::vector<std::string> Calls() { return g_FakeLog.calls; }
  FakeProcess* current = nullptr;
};
