// Local host services: what the bridge asks of a host with no phone behind
// it. Every method returns at once; answers (startAD, endAD, UploadAchieve,
// connectError) are posted for the next frame. Drawing is in
// local_host_overlays.cpp.
#include "platform/host/local_host_services.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

#include "app/application.h"
#include "platform/host/gamepad.h"
#include "util/trace.h"

extern char** environ;

LocalHostServices::~LocalHostServices() {
  if (VideoRunning()) AppHoldInput(false);
  ReapChildren();
}

void LocalHostServices::SetDataDir(const std::string& dir) { service_.Open(dir); }

std::string LocalHostServices::PhoneSize() {
  return std::to_string(surfaceW) + ";" + std::to_string(surfaceH) + ";";
}

void LocalHostServices::SetAdMob(int code) {
  // No advertising here: the code is only kept. No ad ever loads, so the
  // game never asks to show one.
  lastAdCode_ = code;
}

void LocalHostServices::PlayRewardVideo() {
  // A second request while one plays is the same video.
  if (VideoRunning()) return;
  videoState_ = kVideoStarting;
  videoLeft_ = kVideoFrames;
}

void LocalHostServices::ShowToast(const char* bytes, int length) {
  toast_.assign(bytes ? bytes : "", bytes && length > 0 ? static_cast<size_t>(length) : 0);
  toastLeft_ = kToastFrames;
  fprintf(stderr, "sixfold: %s\n", toast_.c_str());
}

void LocalHostServices::EventLog(int kind, const char* bytes, int length) {
  if (eventLines_.size() >= kMaxRecorded) eventLines_.erase(eventLines_.begin());
  eventLines_.push_back(std::to_string(kind) + " " +
                        std::string(bytes ? bytes : "", bytes && length > 0 ? length : 0));
}

bool LocalHostServices::SiteAllowed(const std::string& url) {
  if (url.compare(0, 8, "https://") != 0 || url.size() <= 8) return false;
  // No spaces or control bytes: xdg-open hands the address on to other
  // programs, and a real address never needs them.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void LocalHostServices::OpenSite(const char* bytes, int length) {
  const std::string url(bytes ? bytes : "", bytes && length > 0 ? static_cast<size_t>(length) : 0);
  if (!SiteAllowed(url)) {
    ++refusedSites_;
    Trace("error", "\"what\": \"store address refused (https only)\"");
    // The press did something: the player hears why nothing opened.
    const char kText[] = "The store page address is not safe to open";
    ShowToast(kText, static_cast<int>(sizeof kText - 1));
    return;
  }
  if (sites_.size() >= kMaxRecorded) sites_.erase(sites_.begin());
  sites_.push_back(url);
  if (!openSites) return;
  ReapChildren();
  // Spawned with its arguments, never through a shell, its output away
  // from ours (stdout may carry the trace).
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char program[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {program, &arg[0], nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc == 0) {
    children_.push_back(pid);
  } else {
    Trace("error", "\"what\": \"xdg-open could not start\"");
    const char kText[] = "Could not open the store page";
    ShowToast(kText, static_cast<int>(sizeof kText - 1));
  }
}

void LocalHostServices::ReapChildren() {
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    if (waitpid(children_[i], &status, WNOHANG) != 0) children_.erase(children_.begin() + i);
    else ++i;
  }
}

void LocalHostServices::GoogleConnect() {
  // Answered at once either way: a sign-in left pending freezes the game.
  if (serviceEnabled_) signedIn_ = true;
  else AppPostHostEvent(kHostConnectError);
}

void LocalHostServices::SendShowAchievement() {
  panel_ = kPanelAchievements;
  panelLeft_ = kPanelFrames;
}

void LocalHostServices::SendUpdateAchieve(int index, int value) {
  service_.Update(index, value);
  // The confirmation turns the game's "unlocked" into "uploaded", so the
  // same achievement is not sent again on every visit.
  AppPostHostEvent(kHostUploadAchieve, index);
}

void LocalHostServices::SendShowLeaderBoard() {
  panel_ = kPanelLeaderboard;
  panelLeft_ = kPanelFrames;
}

void LocalHostServices::SendUpdateLeaderBoard(int64_t value) { service_.Submit(value); }
void LocalHostServices::Vibrate(int board, const int* ms, int count) { HostVibrate(board, ms, count); }

void LocalHostServices::Tick() {
  if (videoState_ == kVideoStarting) {
    videoState_ = kVideoPlaying;
    AppPostHostEvent(kHostStartAD);
    // Touches would still reach the paused game and could start another video.
    AppHoldInput(true);
  } else if (videoState_ == kVideoPlaying && !minimised_ && --videoLeft_ <= 0) {
    // There is no way to skip it, so the end always comes.
    videoState_ = kVideoIdle;
    videoLeft_ = 0;
    AppHoldInput(false);
    AppPostHostEvent(kHostEndAD);
  }
  if (toastLeft_ > 0 && --toastLeft_ == 0) toast_.clear();
  if (panelLeft_ > 0 && --panelLeft_ == 0) panel_ = kPanelNone;
  if (!children_.empty()) ReapChildren();
}
