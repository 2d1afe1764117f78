// A FIFO put where a file should be, for tests of readers and writers that
// must refuse it at once. One that blocks on it is let go after a few
// seconds (the trap opens the other end) and the trap says it fired: the
// test fails instead of hanging.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class FifoTrap {
 public:
  explicit FifoTrap(std::string path, int seconds = 3) : path_(std::move(path)) {
    unlink(path_.c_str());
    made_ = mkfifo(path_.c_str(), 0644) == 0;
    watch_ = std::thread([this, seconds] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
      while (!stop_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // Past the grace time only a stuck reader holds the reading end, and
      // only a stuck writer sends anything once the reading end opens.
      while (!stop_) {
        const int w = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) {
          fired_ = true;
          close(w);
        }
        const int r = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (r >= 0) {
          char buf[256];
          for (int i = 0; i < 5; i++, std::this_thread::sleep_for(std::chrono::milliseconds(10)))
            if (read(r, buf, sizeof buf) > 0) fired_ = true;
          close(r);
        }
      }
    });
  }
  ~FifoTrap() {
    stop_ = true;
    watch_.join();
    struct stat st;  // what was saved over the FIFO stays
    if (lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) unlink(path_.c_str());
  }
  bool Made() const { return made_; }
  bool Fired() const { return fired_; }

 private:
  std::string path_;
  bool made_ = false;
  std::atomic<bool> stop_{false}, fired_{false};
  std::thread watch_;
};

}  // namespace testsupport
