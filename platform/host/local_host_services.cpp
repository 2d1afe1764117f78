// Local host services: what the bridge asks of a host with no phone behind it.
#include "platform/host/local_host_services.h"

#include "util/trace.h"

std::string LocalHostServices::PhoneSize() {
  return std::to_string(surfaceW) + ";" + std::to_string(surfaceH) + ";";
}

void LocalHostServices::SetAdMob(int code) {
  // No advertising on the desktop: the request is only recorded.
  Trace("host", "\"call\": \"SetAdMob\", \"arg\": %d", code);
}
