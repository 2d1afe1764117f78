// The local game service's progress and its file: one "a INDEX STEPS" line
// per achievement with steps and a "best SCORE" line, written through the
// save layer's atomic writer.
#include "platform/host/local_game_service.h"


#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "media/engine/engine.h"

namespace {

constexpr const char* kHeader = "sixfold-game-service 1";

}  // namespace

bool LocalGameService::Exists(int index) {
  return index >= 1 && index < kSlots && AppAchievementTitle(index)[0];
}

// The service's own goals, as a game service console would hold them: the
// steps the game reports for its counting achievements.
int LocalGameService::Goal(int index) {
  switch (index) {
    case 7: case 38: return 10;
    case 8: return 50;
    case 9: case 10: case 39: return 100;
    default: return 1;
  }
}

const char* LocalGameService::Title(int index) { return Exists(index) ? AppAchievementTitle(index) : ""; }

int LocalGameService::Count() {
  int n = 0;
  for (int i = 1; i < kSlots; ++i) n += Exists(i);
  return n;
}

int LocalGameService::Steps(int index) const { return Exists(index) ? steps_[index] : 0; }

bool LocalGameService::Unlocked(int index) const {
  return Exists(index) && steps_[index] >= Goal(index);
}

int LocalGameService::UnlockedCount() const {
  int n = 0;
  for (int i = 1; i < kSlots; ++i) n += Unlocked(i);
  return n;
}

std::string LocalGameService::Path() const { return dir_ + kFileName; }

void LocalGameService::Open(const std::string& dir) {
  dir_ = dir;
  if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
  std::memset(steps_, 0, sizeof steps_);
  best_ = 0;
  // Earlier versions wrote through a fixed ".tmp" name; one left there (or
  // planted as a link) goes, never what it points to.
  if (!dir_.empty()) engine::RemoveStaleTemporaries(dir_, kFileName);
  // Only a regular file is read (a FIFO in its place would block for ever),
  // and no more of it than 50 achievements could fill.
  char text[8192] = {};
  size_t size = 0;
  bool longer = false;
  if (engine::ReadFileUpTo(Path(), reinterpret_cast<uint8_t*>(text), sizeof text - 1, &size, &longer) !=
      engine::ReadStatus::kRead)
    return;
  bool header = false;
  for (char *line = text, *next = text; line < text + size; line = next) {
    char* end = std::strchr(line, '\n');
    if (end) *end = '\0';
    next = end ? end + 1 : text + size;
    if (!header) {
      header = std::strncmp(line, kHeader, std::strlen(kHeader)) == 0;
      if (!header) break;  // not our file: start empty
      continue;
    }
    int index = 0, steps = 0;
    int64_t best = 0;
    // Values out of range are dropped one by one; the rest still loads.
    if (sscanf(line, "a %d %d", &index, &steps) == 2) {
      if (Exists(index) && steps >= 0) steps_[index] = steps > Goal(index) ? Goal(index) : steps;
    } else if (sscanf(line, "best %" SCNd64, &best) == 1 && best >= 0) {
      best_ = best;
    }
  }
}

bool LocalGameService::Update(int index, int value) {
  if (!Exists(index) || (value != -1 && value <= 0)) return false;
  const int goal = Goal(index);
  const int before = steps_[index];
  // A progress report may carry more steps than are left (a counter that
  // completed jumps to its done state): the goal caps it.
  steps_[index] = value == -1 || value >= goal - before ? goal : before + value;
  if (steps_[index] != before) Save();
  return true;
}

void LocalGameService::Submit(int64_t value) {
  if (value <= best_) return;
  best_ = value;
  Save();
}

void LocalGameService::Save() {
  if (dir_.empty()) return;
  std::string text = std::string(kHeader) + "\nbest " + std::to_string(best_) + "\n";
  for (int i = 1; i < kSlots; ++i)
    if (Exists(i) && steps_[i] > 0) text += "a " + std::to_string(i) + " " + std::to_string(steps_[i]) + "\n";
  // Never through a link, and the old file stays whole until the new one is.
  saveOk_ = engine::WriteFileAtomic(Path(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
