// LocalGameService: the game service of a host with no online one behind it.
// Achievements with their steps and the best leaderboard score, kept in a
// text file of the data directory beside (never inside) the game's saves.
#pragma once
#include <cstdint>
#include <string>

class LocalGameService {
 public:
  static constexpr int kSlots = 50;
  static constexpr const char* kFileName = "game_service.txt";

  // Reads the file of `dir` (missing or bad lines give empty progress).
  void Open(const std::string& dir);
  // Steps towards an achievement's goal: -1 unlocks, n > 0 adds n, capped
  // at the goal. False for an index with no achievement. Saves.
  bool Update(int index, int value);
  // The best score so far stays; saves when it rose.
  void Submit(int64_t value);

  // Achievements are the indexes 1..49 that have a title.
  static bool Exists(int index);
  static int Goal(int index);
  static const char* Title(int index);
  int Steps(int index) const;
  bool Unlocked(int index) const;
  int UnlockedCount() const;
  static int Count();
  int64_t Best() const { return best_; }
  bool LastSaveOk() const { return saveOk_; }
  std::string Path() const;

 private:
  void Save();
  std::string dir_;
  int steps_[kSlots] = {};
  int64_t best_ = 0;
  bool saveOk_ = true;
};
