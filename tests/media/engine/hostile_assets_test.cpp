// The whole game started on an asset root with one hostile file: a FIFO or
// an empty font must neither hang nor crash the start, and the run goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;

TEST(HostileAssets, FifoOrEmptyFontNeitherHangsNorCrashesTheStart) {
  struct Case {
    const char* what;
    const char* file;  // replaced in the asset root
    bool fifo;         // else an empty file
    const char* traced;
  };
  const Case cases[] = {
      {"a FIFO as an image", "logo.png", true, nullptr},
      {"a FIFO as a frame table", "joker.ani", true, nullptr},
      {"a FIFO as the font", "fonts/DejaVuSans.ttf", true, "font: "},
      {"an empty font", "fonts/DejaVuSans.ttf", false, "font: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = testsupport::MakeTempDir("/tmp/sixfold_assets_XXXXXX");
    ASSERT_FALSE(root.empty());
    // Every asset linked in, the fonts directory copied so one can change.
    for (const auto& e : fs::directory_iterator(SIXFOLD_ASSETS)) {
      const std::string name = e.path().filename().string();
      if (name == "fonts") {
        fs::copy(e.path(), root + "/fonts", fs::copy_options::recursive);
      } else if (name != c.file) {
        fs::create_symlink(e.path(), root + "/" + name);
      }
    }
    const std::string target = root + "/" + c.file;
    fs::remove(target);
    if (c.fifo) {
      ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
    } else {
      std::ofstream(target).close();
    }
    const std::string trace = root + "/trace.jsonl";
    // A start that hangs is stopped by the timeout and fails the case.
    const std::string cmd = "timeout 60 '" + std::string(SIXFOLD_BINARY) + "' --headless --assets '" + root +
                            "' --data-dir '" + root + "/data' --frames 200 --trace '" + trace +
                            "' > /dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "exit status " << rc;
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"event\": \"start\""), std::string::npos);
    if (c.traced) {
      EXPECT_NE(text.find(c.traced), std::string::npos) << text.substr(0, 2000);
    }
    testsupport::RemoveTempDir(root);
  }
}

}  // namespace
