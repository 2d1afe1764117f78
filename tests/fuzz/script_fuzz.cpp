// Fuzzes the --script parser: any text either fails with a line number or
// gives events sorted by frame, each within the bounds the host relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ParseScript(text, &events, &error)) {
    if (error.rfind("line ", 0) != 0 || !events.empty()) abort();
    return 0;
  }
  long last = 0;
  for (const ScriptEvent& e : events) {
    if (e.frame < last || e.frame > 1000000001L) abort();
    last = e.frame;
    switch (e.kind) {
      case ScriptEvent::kDown:
      case ScriptEvent::kMove:
      case ScriptEvent::kUp:
        if (std::abs(e.x) > 10000 || std::abs(e.y) > 10000 || e.id < 0 || e.id > 1000) abort();
        break;
      case ScriptEvent::kResize:
        if (e.x < 1 || e.x > 16384 || e.y < 1 || e.y > 16384) abort();
        break;
      case ScriptEvent::kScreenshot:
        if (e.name.size() < 5 || e.name.compare(e.name.size() - 4, 4, ".png") != 0) abort();
        break;
      case ScriptEvent::kKey:
        if (e.name.empty()) abort();
        break;
      case ScriptEvent::kBack:
        break;
    }
  }
  return 0;
}
