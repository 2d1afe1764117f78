// HostServices: what the library asks of the host application (device size,
// advertising, the game service). The Android host, the desktop host and
// tests each supply one; with none installed every call does nothing.
#pragma once
#include <string>

class HostServices {
 public:
  virtual ~HostServices() = default;
  // The device's width and height as list data ("1080;2160;").
  virtual std::string PhoneSize() = 0;
  // An advertising code (0 hide banner, 1 show, 2 show full-screen, 4 load...).
  virtual void SetAdMob(int code) = 0;
  // 1 while the game service is signed in.
  virtual int ReadyGoogle() = 0;
};

// Not owned; null removes the host.
void SetHostServices(HostServices* host);
HostServices* Host();
