// Fuzzes the command line: the input split at NUL bytes is argv. Parsing
// either refuses with a message (code 2) or gives options within the bounds
// the host relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::vector<std::string> words = {"sixfold"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  if (words.size() > 64) return 0;
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  HostOptions o;
  std::string error;
  const int rc = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &o, &error);
  if (rc == 2) {
    if (error.empty()) abort();
    return 0;
  }
  if (rc != 0) abort();
  if (o.fps < 1 || o.fps > 1000 || o.frames < -1 || (o.portrait && o.landscape)) abort();
  if (o.width < 0 || o.width > 16384 || o.height < 0 || o.height > 16384) abort();
  if (o.start.mode < 0 || o.start.mode > 4 || o.start.type < 1 || o.start.type > 6) abort();
  for (const ScreenshotRequest& s : o.screenshots)
    if (s.frame < 0 || s.file.size() < 5) abort();
  return 0;
}
