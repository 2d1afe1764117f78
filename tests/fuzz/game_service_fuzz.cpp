// Fuzzes the local game service's file: any bytes read as game_service.txt
// give steps within each achievement's goal and a best score of zero or
// more, and what is saved from them reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/host/local_game_service.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const std::string dir = fuzz::ScratchDir() + "/";
  fuzz::WriteFile(dir + LocalGameService::kFileName, data, size);
  LocalGameService s;
  s.Open(dir);
  for (int i = 0; i < LocalGameService::kSlots; i++)
    if (s.Steps(i) < 0 || s.Steps(i) > LocalGameService::Goal(i) || (!LocalGameService::Exists(i) && s.Steps(i)))
      abort();
  if (s.Best() < 0) abort();
  // A save (a new best) and a fresh read agree with what was loaded.
  s.Submit(s.Best() + 1);
  if (!s.LastSaveOk()) abort();
  LocalGameService again;
  again.Open(dir);
  if (again.Best() != s.Best()) abort();
  for (int i = 0; i < LocalGameService::kSlots; i++)
    if (again.Steps(i) != s.Steps(i)) abort();
  return 0;
}
