// The save manager: the player's progress, items, control layout, layout
// format marker and last daily reward, each a small fixed little-endian file
// in the writable directory. Every save replaces its file atomically, so a
// crash leaves the old file or the new one, never a torn one. Single-threaded:
// only the game's own thread calls it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr const char* kSaveDataFile = "pvspt_f";
constexpr const char* kSaveItemFile = "pvitemt_f";
constexpr const char* kControlFile = "controlt_t1";
constexpr const char* kNewVersionFile = "newver";
constexpr const char* kRewardFile = "rewards";

constexpr int kSaveDataSize = 7248;
constexpr int kSaveItemSize = 291;
constexpr int kControlSize = 960;
constexpr int kControlOldSize = 800;
constexpr int kNewVersionSize = 4;
constexpr int kRewardSize = 6;

class CFileManager {
 public:
  CFileManager() = default;

  // The directory the files live in; empty (the default) means the engine's
  // writable directory. Tests point it elsewhere.
  void SetDirectory(const std::string& dir);
  std::string Directory() const;
  // Fixes "today" for the daily-reward date (month 0..11, day 1..31);
  // a negative month goes back to the local clock.
  void SetToday(int month, int day);

  void SaveData();   // "pvspt_f": clear records and best scores
  bool LoadData();   // false when the file is missing (a first run)
  void SaveItem();   // "pvitemt_f": items, skins, gems, partner, level...
  void LoadItem();
  void SaveControlData();     // "controlt_t1" in the current format
  bool LoadControlData();     // false when missing
  bool LoadControlDataOld();  // converts the earlier format; writes "newver" when missing
  void SaveNewVersion();
  bool LoadNewVerSion();      // whether "newver" exists
  void SaveReward();          // today's month and day and g_CurDay
  bool LoadReward();          // true when the stored month and day are today's

  // kind 1: story position to resume; kind 2: stage-mode stage of `puzzleType`.
  int GetLastPlayStage(int kind, int puzzleType);

  // Whether the last save reached the disk (a failed one left the old file).
  bool LastSaveOk() const { return m_lastSaveOk; }

 private:
  std::string PathOf(const char* name) const;
  bool WriteAtomic(const char* name, const uint8_t* data, size_t size);
  // Reads at most `cap` bytes; returns 0 missing, 1 read, -1 unreadable.
  // `size` gets the bytes read; `longer` whether the file holds more.
  int ReadAll(const char* name, uint8_t* buf, size_t cap, size_t* size, bool* longer) const;
  void ReadControl(const uint8_t* buf, int size);
  void Today(int* month, int* day) const;

  std::string m_dir;
  int m_todayMonth = -1;
  int m_todayDay = 0;
  bool m_lastSaveOk = true;
};

extern CFileManager* g_FileManager;
