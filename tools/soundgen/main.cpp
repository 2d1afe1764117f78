// soundgen: renders every effect and music loop of the game and writes them as
// OUT_DIR/<name>.mp3. Usage: soundgen OUT_DIR [NAME...] (names limit the run).
// The output depends only on this program's sources: same bytes every run.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "encode.h"
#include "recipes.h"

namespace {

// Renders the chosen recipes on a small thread pool and writes one mp3 for each that succeeds. The
// job list is built and filtered before the threads start and is only read afterwards. The workers
// share that list and two atomic counters, while buffers and error text are local to each job. A
// failed job is reported and counted without stopping the rest, and turns the exit code into 1.
constexpr int kEffectKbps = 128;
constexpr int kMusicKbps = 160;

bool WriteFile(const std::string& path, const std::vector<unsigned char>& data) {
  // Writing under a temporary name keeps a half-written file from appearing under the final name.
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose writes out what stdio still buffers, so its result counts too. It stands first so the
  // file is closed even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: soundgen OUT_DIR [NAME...]\n"
                         "Writes the game's sound effects and music as OUT_DIR/NAME.mp3.\n");
    return argc < 2 ? 2 : 0;
  }
  std::string dir = argv[1];
  std::vector<std::string> only(argv + 2, argv + argc);

  std::vector<sg::Recipe> jobs = sg::MusicRecipes();  // longest first
  for (auto& r : sg::EffectRecipes()) jobs.push_back(r);
  if (!only.empty()) {
    // Names are checked before rendering, so a mistyped one stops the run with code 2.
    for (auto& n : only)
      if (std::none_of(jobs.begin(), jobs.end(), [&](const sg::Recipe& r) { return r.name == n; })) {
        std::fprintf(stderr, "soundgen: unknown sound %s\n", n.c_str());
        return 2;
      }
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const sg::Recipe& r) {
                 return std::find(only.begin(), only.end(), r.name) == only.end();
               }), jobs.end());
  }

  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  auto worker = [&] {
    // The atomic increment gives each index to one worker, so no lock is needed.
    for (size_t i; (i = next++) < jobs.size();) {
      const sg::Recipe& r = jobs[i];
      sg::Buf buf;
      std::string err;
      std::vector<unsigned char> mp3;
      bool ok = r.make(r.name, buf, err) && buf.Size() > 0 &&
                sg::EncodeMp3(buf, true, r.music ? kMusicKbps : kEffectKbps, mp3, err);
      if (ok && !WriteFile(dir + "/" + r.name + ".mp3", mp3)) { ok = false; err = "cannot write"; }
      if (!ok) {
        std::fprintf(stderr, "soundgen: %s: %s\n", r.name.c_str(), err.c_str());
        ++failures;
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp then gives one thread.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  return failures ? 1 : 0;
}
