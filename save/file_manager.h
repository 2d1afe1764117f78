// The save manager: the player's record (profile/profile.h) as a handful of
// small fixed little-endian files in the writable directory: clear records,
// items, control layout, layout format marker and last daily reward. Every save replaces its file atomically, so a
// crash leaves the old file or the new one, never a torn one; saves that
// belong together go through a journal (BeginGroup). Single-threaded: only
// the game's own thread calls it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "profile/profile.h"

constexpr const char* kSaveDataFile = "pvspt_f";
constexpr const char* kSaveItemFile = "pvitemt_f";
constexpr const char* kControlFile = "controlt_t1";
constexpr const char* kNewVersionFile = "newver";
constexpr const char* kRewardFile = "rewards";
// Saves of a group on their way to their files (see BeginGroup).
constexpr const char* kJournalFile = "journal";

constexpr int kSaveDataSize = 7248;
constexpr int kSaveItemSize = 291;
// The vibration switch lives in "pvitemt_f" in a skin byte no rule set has
// (the last one of the last record), 1 = off: the file keeps its size, an
// older build reads it as an unused skin and writes it back as it was, and
// an older file (0 there) loads with vibration on.
constexpr int kVibrationOffByte = kSkinBuyInfoSize - 1;
static_assert(kVibrationOffByte % kSkinRecordSize >= kSkinsPerPuzzle, "a skin no rule set has");
// The layout file: the current size adds the controls pages seen after the
// layout; the two earlier sizes still load (and are written back at once).
constexpr int kControlLayoutSize = 960;
constexpr int kControlSize = kControlLayoutSize + kControlPuzzleTypes;
constexpr int kControlOldSize = 800;
constexpr int kNewVersionSize = 4;
constexpr int kRewardSize = 6;

// A button of the control layout moves at most a screen's length from its
// default place and grows its hit area by at most this much.
constexpr int kControlMoveLimit = 1280;
constexpr int kControlSizeLimit = 300;

// Id of the popup that tells the player saving has trouble (self-closing).
constexpr int kSaveTroublePopup = -60;

// Tells the player, once per run, that saving has trouble; `text` is laid out
// for the popup. Installed by a layer that can show it; true when shown.
using SaveTroubleHook = bool (*)(const char* text);
void SetSaveTroubleHook(SaveTroubleHook hook);
// The record's saver (SetRecordSaver) writing through g_FileManager.
void InstallRecordSaver();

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

  // Saves write g_Profile as RecordForFile gives it, or the record given;
  // loads fill g_Profile, or the record given.
  void SaveData();   // "pvspt_f": clear records and best scores
  void SaveData(const PlayerRecord& r);
  bool LoadData(PlayerRecord* r = &g_Profile);  // false when missing (a first run) or unreadable
  void SaveItem();   // "pvitemt_f": items, skins, gems, partner, level...
  void SaveItem(const PlayerRecord& r);
  void LoadItem(PlayerRecord* r = &g_Profile);
  void SaveControlData();     // "controlt_t1" in the current format
  void SaveControlData(const PlayerRecord& r);
  bool LoadControlData(PlayerRecord* r = &g_Profile);     // false when missing
  // Converts the earlier format; writes "newver" when missing.
  bool LoadControlDataOld(PlayerRecord* r = &g_Profile);
  void SaveNewVersion();      // once: a marker already there is left as it is
  bool LoadNewVerSion();      // whether "newver" exists
  void SaveReward();          // today's month and day and the reward day
  void SaveReward(const PlayerRecord& r);
  // True when the stored month and day are today's; loads the reward day.
  bool LoadReward(PlayerRecord* r = &g_Profile);

  // kind 1: story position to resume; kind 2: stage-mode stage of `puzzleType`.
  int GetLastPlayStage(int kind, int puzzleType) const;

  // Saves between BeginGroup and EndGroup reach the disk together: they are
  // held, written as one journal, then to their files, and the first use
  // after a crash completes them from the journal. EndGroup returns whether
  // every save of the group is stored. A file kept from saving (Kept) leaves
  // the group without it, or, with `whole`, unsaved altogether.
  void BeginGroup();
  bool EndGroup(bool whole = false);

  // Whether the file exists but could not be read: this run never writes
  // over it, so nothing it holds is lost.
  bool Kept(const char* name);
  // Whether the last save reached the disk (a failed one left the old file).
  bool LastSaveOk() const { return m_lastSaveOk; }

 private:
  enum Trouble { kWriteTrouble, kReadTrouble, kDamageTrouble };
  static constexpr int kFiles = 5;

  std::string PathOf(const char* name) const;
  void Prepare();
  void Store(int file, const uint8_t* data, size_t size);
  bool StoreNow(int file, const uint8_t* data, size_t size);
  bool WriteFile(int file, const uint8_t* data, size_t size);
  bool WriteJournal(const std::vector<uint8_t>* entries, const bool* has);
  void SyncJournal();
  void LoadJournal();
  // Reads at most `cap` bytes; returns 0 missing, 1 read, -1 unreadable.
  // `size` gets the bytes read; `longer` whether the file holds more.
  int Read(int file, uint8_t* buf, size_t cap, size_t* size, bool* longer);
  void ReadControl(const uint8_t* buf, int size, PlayerRecord* r);
  void Today(int* month, int* day) const;
  void Report(Trouble trouble, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

  std::string m_dir;
  int m_todayMonth = -1;
  int m_todayDay = 0;
  bool m_lastSaveOk = true;
  bool m_troubleShown = false;  // the popup comes once per run

  std::string m_preparedDir;  // the directory the state below belongs to
  bool m_prepared = false;
  bool m_kept[kFiles] = {};
  // Saves held by the journal on disk, not yet in their files.
  std::vector<uint8_t> m_pending[kFiles];
  bool m_hasPending[kFiles] = {};
  bool m_journalOnDisk = false;
  bool m_journalKept = false;  // unreadable: neither replayed nor replaced
  // Saves of the open group, in the order first made.
  int m_groupDepth = 0;
  std::vector<uint8_t> m_group[kFiles];
  bool m_inGroup[kFiles] = {};
  int m_groupOrder[kFiles] = {};
  int m_groupCount = 0;
};

extern CFileManager* g_FileManager;
