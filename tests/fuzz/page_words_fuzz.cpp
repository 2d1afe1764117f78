// Fuzzes the browser's page parameters after the page script: any text is
// split into non-empty words without newlines, holding every other byte in
// order, and the command line made of them parses or is refused with a
// message, never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/options.h"
#include "platform/web/web_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));  // what the page hands over is a C string
  const std::vector<std::string> words = SplitPageWords(text.c_str());
  std::string joined, kept;
  for (const std::string& w : words) {
    if (w.empty() || w.find('\n') != std::string::npos) abort();
    joined += w;
  }
  for (char c : text)
    if (c != '\n') kept += c;
  if (joined != kept) abort();
  if (words.size() > 64) return 0;
  std::vector<const char*> argv = {"sixfold"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  HostOptions o;
  std::string error;
  const int rc = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &o, &error);
  if (rc != 0 && error.empty()) abort();
  return 0;
}
