// The host policy: a watched reward video counts towards achievements 7 to
// 10 and, for the daily reward video, pays the day's gems again; an upload
// the game service confirmed is noted in the record. The record's
// operations save what they change.
#include "app/host_policy.h"

#include "app/application.h"
#include "app/process.h"
#include "bridge/jni_ctrl.h"
#include "match/game_main_ui.h"
#include "profile/profile.h"

namespace {

// The achievements a watched video advances.
constexpr int kVideoAchievements[] = {7, 8, 9, 10};

void VideoEnded(bool requested, int adType) {
  SaveRecord(kRecordClears);
  if (!requested) return;
  if (g_MainGameUICtrl)
    for (int index : kVideoAchievements) g_MainGameUICtrl->AchieveSet(index);
  // The reward day comes from a file: outside 1..7 there is no bonus to add.
  if (adType == kAdTypeDaily && g_CurDay >= 1 && g_CurDay <= kRewardDays) {
    SetRewardDay(g_CurDay);
    AddGems(GetRewardGem(g_CurDay));
  }
  if (g_Proc) g_Proc->SendMess(kMsgVideoEnd, 0, 0, 0);
}

int64_t LeaderboardScore() { return g_UserExp; }

}  // namespace

void InstallHostPolicy() {
  HostPolicy policy;
  policy.videoEnded = VideoEnded;
  policy.achievementUploaded = MarkAchievementUploaded;
  policy.achievementPending = AchievementPending;
  policy.leaderboardScore = LeaderboardScore;
  SetHostPolicy(policy);
}

const char* AppAchievementTitle(int index) {
  if (index < 1 || index > kAchievements) return "";
  return g_AchieveTitle[index - 1];
}
