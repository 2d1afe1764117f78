// The host services of the desktop and headless hosts: the surface size as
// the device size, advertising codes traced instead of shown, and the game
// service kept locally (always signed in).
#pragma once
#include <string>

#include "bridge/host_services.h"

class LocalHostServices : public HostServices {
 public:
  int surfaceW = 720, surfaceH = 1280;
  std::string PhoneSize() override;
  void SetAdMob(int code) override;
  int ReadyGoogle() override { return 1; }
};
