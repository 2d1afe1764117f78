// Fuzzes the replay reader: any bytes are refused or read; what is read
// writes back to bytes that read the same, so a file the game accepted
// never turns into one it refuses.
#include <cstdlib>
#include <string>
#include <vector>

#include "match/replay.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::SetLogEnabled(false);
    return true;
  }();
  (void)ready;
  Replay r;
  std::string why;
  if (DecodeReplay(data, size, &r, &why) != 0) {
    if (why.empty()) abort();  // refused without saying why
    return 0;
  }
  CheckReplayFits(r, &why);
  const std::vector<uint8_t> again = EncodeReplay(r);
  Replay back;
  if (DecodeReplay(again.data(), again.size(), &back, &why) != 0) abort();
  if (EncodeReplay(back) != again) abort();
  return 0;
}
