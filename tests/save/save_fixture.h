// Shared fixture of the save tests: a fresh directory per test, the
// player's record reset to its first-run values, and helpers for raw file bytes
// and the trace.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/record_hooks.h"
#include "util/trace.h"
#include "match/match_globals.h"
#include "save/file_manager.h"
#include "tests/support/headless.h"
#include "tests/support/saved_globals.h"
#include "title/title_globals.h"
#include "ui/ui_globals.h"

// Lowers the file size limit for its scope, so that writes past it fail
// with EFBIG (root included) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    struct rlimit lower = old_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  struct rlimit old_;
};

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::MakeTempDir("/tmp/sixfold_save_XXXXXX");
    ASSERT_FALSE(dir.empty());
    fm.SetDirectory(dir);
    InstallRecordHooks();
    ResetSavedGlobals();
  }
  void TearDown() override {
    StopTrace();
    testsupport::RemoveTempDir(dir);
  }

  std::string Path(const char* name) const { return dir + "/" + name; }
  bool Exists(const char* name) const { return std::filesystem::exists(Path(name)); }
  std::vector<uint8_t> Bytes(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // The trace goes to a temporary file that TraceText reads back.
  void StartTrace() {
    traceFile = tmpfile();
    TraceOpen(traceFile);
  }
  std::string TraceText() {
    if (!traceFile) return {};
    fflush(traceFile);
    rewind(traceFile);
    std::string text;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, traceFile)) > 0) text.append(buf, n);
    return text;
  }
  void StopTrace() {
    if (traceFile) TraceOpen(nullptr);
    traceFile = nullptr;
  }

  std::string dir;
  CFileManager fm;
  FILE* traceFile = nullptr;
};
