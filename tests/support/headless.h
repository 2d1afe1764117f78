// Set-up shared by tests of several subsystems: a process that ignores the
// frame's calls (tests derive from it to record the messages they check),
// scratch directories, and the game started once on the null renderer.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/application.h"
#include "app/process.h"
#include "media/engine/engine.h"
#include "util/util.h"

namespace testsupport {

// Every call a no-op answering 0; a test overrides only what it watches.
class NullProcess : public IProcess {
 public:
  void Draw() override {}
  void Process() override {}
  void Init() override {}
  void Free() override {}
  int BackKey() override { return 0; }
  void TouchIn(int, int, int) override {}
  void TouchOut(int, int, int) override {}
  void TouchMove(int, int, int) override {}
  int SendMess(int, int, int, int) override { return 0; }
};

// A fresh directory from a mkdtemp template ("/tmp/name_XXXXXX"); empty
// when none can be made.
inline std::string MakeTempDir(const char* pattern) {
  std::string dir = pattern;
  return mkdtemp(dir.data()) ? dir : std::string();
}

// Removes a scratch tree; owner rights come back first, since some tests
// lock a directory to see writes fail.
inline void RemoveTempDir(const std::string& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(dir, ec);
}

// The game starts once per test binary, as it does once per run: the build's
// assets, an empty writable directory, silent audio, the null renderer and
// a simulated clock. Callers check HasFatalFailure() after it.
inline void StartGameOnce(const char* writablePattern) {
  static bool started = false;
  if (started) return;
  started = true;
  const std::string dir = MakeTempDir(writablePattern);
  ASSERT_FALSE(dir.empty());
  engine::SetAssetRoot(SIXFOLD_ASSETS);
  engine::SetWritablePath(dir);
  engine::SetAudio(engine::CreateSilentAudio());
  engine::Renderer::Init(engine::CreateNullDevice());
  CUtil::UseSimulatedClock(true);
  ASSERT_TRUE(AppStart(720, 1280));
}

}  // namespace testsupport
