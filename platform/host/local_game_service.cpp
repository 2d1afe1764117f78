// The local game service's progress and its file: one "a INDEX STEPS" line
// per achievement with steps and a "best SCORE" line, written whole to a
// temporary file and renamed over the old one.
#include "platform/host/local_game_service.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "app/application.h"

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
  FILE* f = fopen(Path().c_str(), "r");
  if (!f) return;
  char line[128];
  bool header = false;
  while (fgets(line, sizeof line, f)) {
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
  fclose(f);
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
  const std::string path = Path();
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "w");
  saveOk_ = false;
  if (!f) return;
  bool ok = fprintf(f, "%s\nbest %" PRId64 "\n", kHeader, best_) > 0;
  for (int i = 1; i < kSlots; ++i)
    if (Exists(i) && steps_[i] > 0) ok = ok && fprintf(f, "a %d %d\n", i, steps_[i]) > 0;
  ok = fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = fclose(f) == 0 && ok;
  // The old file stays whole until the new one is complete.
  if (ok && rename(tmp.c_str(), path.c_str()) == 0) {
    saveOk_ = true;
  } else {
    unlink(tmp.c_str());
  }
}
