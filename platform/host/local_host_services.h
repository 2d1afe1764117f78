// The host services of the desktop and headless hosts: the surface size as
// the device size, advertising codes recorded instead of shown, a reward
// video stand-in (a countdown that always ends with endAD), toasts, the local
// game service (signed in, achievements and the leaderboard in a file of the
// data dir, shown in a non-modal panel) and the store page through xdg-open.
// Its answers reach the game through the host-event queue, so they arrive
// between frames like a phone's.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/host_services.h"
#include "platform/host/local_game_service.h"

class LocalHostServices : public HostServices {
 public:
  static constexpr int kVideoFrames = 180;  // the stand-in "video": 3 seconds
  static constexpr int kToastFrames = 120;
  static constexpr int kPanelFrames = 60 * 8;  // the game-service panel
  static constexpr size_t kMaxRecorded = 200;

  enum Panel { kPanelNone, kPanelAchievements, kPanelLeaderboard };

  ~LocalHostServices() override;

  int surfaceW = 720, surfaceH = 1280;
  // The desktop opens store pages; headless runs only record them.
  bool openSites = false;
  // Off: signed out, and a sign-in is answered with connectError (as a
  // phone offline would).
  void SetServiceEnabled(bool on) { serviceEnabled_ = signedIn_ = on; }

  // Where the local game service keeps its file.
  void SetDataDir(const std::string& dir);

  std::string PhoneSize() override;
  void SetAdMob(int code) override;
  void PlayRewardVideo() override;
  void ShowToast(const char* bytes, int length) override;
  void EventLog(int kind, const char* bytes, int length) override;
  void OpenSite(const char* bytes, int length) override;
  void GoogleConnect() override;
  int ReadyGoogle() override { return signedIn_ ? 1 : 0; }
  void SendShowAchievement() override;
  void SendUpdateAchieve(int index, int value) override;
  void SendShowLeaderBoard() override;
  void SendUpdateLeaderBoard(int64_t value) override;
  // Through the host's vibration (platform/host/gamepad.h), if it has one.
  void Vibrate(int board, const int* ms, int count) override;

  // Once a frame, before the game's frame: the video countdown (startAD at
  // its start, endAD at its end), the toast and panel timers.
  void Tick();
  // The window was minimised or came back: the countdown waits meanwhile.
  void SetMinimised(bool minimised) { minimised_ = minimised; }
  // Over the game's frame, in logical pixels.
  void DrawOverlays() const;

  bool VideoRunning() const { return videoState_ != kVideoIdle; }
  int VideoFramesLeft() const { return videoLeft_; }
  const std::string& Toast() const { return toast_; }
  Panel ShownPanel() const { return panelLeft_ > 0 ? panel_ : kPanelNone; }
  const LocalGameService& Service() const { return service_; }
  int LastAdCode() const { return lastAdCode_; }
  // Addresses handed to xdg-open (or that would be, headless), and refused ones.
  const std::vector<std::string>& OpenedSites() const { return sites_; }
  int RefusedSites() const { return refusedSites_; }
  const std::vector<std::string>& EventLines() const { return eventLines_; }

  // Only https:// addresses of printable characters are opened.
  static bool SiteAllowed(const std::string& url);

 private:
  enum VideoState { kVideoIdle, kVideoStarting, kVideoPlaying };
  void ReapChildren();

  LocalGameService service_;
  bool serviceEnabled_ = true;
  bool signedIn_ = true;
  bool minimised_ = false;
  VideoState videoState_ = kVideoIdle;
  int videoLeft_ = 0;
  std::string toast_;
  int toastLeft_ = 0;
  Panel panel_ = kPanelNone;
  int panelLeft_ = 0;
  int lastAdCode_ = -1;
  std::vector<std::string> sites_;
  int refusedSites_ = 0;
  std::vector<std::string> eventLines_;
  std::vector<pid_t> children_;
};
