// The save files: fixed layouts written byte by byte in little-endian order,
// replaced atomically through the engine's file layer, and read back with
// every value that later indexes an array or places a control checked first.
// Trouble (a failed write, an unreadable or damaged file) goes to the trace
// and stderr, and the player is told once per run through the trouble hook.
#include "save/file_manager.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "media/engine/engine.h"
#include "profile/profile.h"
#include "util/trace.h"

CFileManager* g_FileManager = nullptr;

namespace {

enum { kData, kItem, kControl, kNewVer, kReward };
constexpr const char* kNames[] = {kSaveDataFile, kSaveItemFile, kControlFile, kNewVersionFile,
                                  kRewardFile};
constexpr int kSizes[] = {kSaveDataSize, kSaveItemSize, kControlSize, kNewVersionSize, kRewardSize};

SaveTroubleHook s_troubleHook = nullptr;

constexpr int kOldControlsPerOrientation = 50;  // five puzzle types x 10 buttons
constexpr int kOldControlEntries = 100;
constexpr int kStoryLastStage = 300;
constexpr int kStageModeLastStage = 100;
// Item counts, gems and experience only grow by rewards and prices and never
// go below zero; a file value near the type's limit would overflow at the
// next reward, so only values with half the range to spare are taken.
constexpr long long kMaxCount32 = INT32_MAX / 2;
constexpr long long kMaxCount64 = INT64_MAX / 2;

// Journal: "SXJ1", a count, then per save its file, size (16 bits) and
// bytes, and an FNV-1a sum of all that.
constexpr uint8_t kJournalMagic[4] = {'S', 'X', 'J', '1'};
constexpr size_t kJournalCap = 16384;

// Laid out to the popup's width: it wraps at any character, not at words.
const char* const kTroubleText[] = {
    "Your progress could not<R>be saved. Check the free<R>space and the folder<R>of the save files.",
    "A save file cannot be<R>read. It is left as it is<R>and nothing is saved<R>over it.",
    "A save file was damaged.<R>What could not be read<R>was reset.",
};

uint32_t Fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// Appends little-endian values to a fixed buffer.
class Writer {
 public:
  Writer(uint8_t* buf, size_t cap) : m_buf(buf), m_cap(cap) {}
  void Put(uint64_t v, int bytes) {
    for (int i = 0; i < bytes && m_pos < m_cap; ++i) m_buf[m_pos++] = static_cast<uint8_t>(v >> (8 * i));
  }
  void U8(uint8_t v) { Put(v, 1); }
  void I16(int16_t v) { Put(static_cast<uint16_t>(v), 2); }
  void I32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
  void I64(int64_t v) { Put(static_cast<uint64_t>(v), 8); }
  size_t Size() const { return m_pos; }

 private:
  uint8_t* m_buf;
  size_t m_cap;
  size_t m_pos = 0;
};

// Reads little-endian values; a value the data does not fully hold is not
// read and leaves its destination alone (a shorter file fills what it holds).
class Reader {
 public:
  Reader(const uint8_t* buf, size_t size) : m_buf(buf), m_size(size) {}
  bool Get(uint64_t* v, int bytes) {
    if (m_pos + bytes > m_size) {
      m_pos = m_size;
      return false;
    }
    uint64_t r = 0;
    for (int i = 0; i < bytes; ++i) r |= static_cast<uint64_t>(m_buf[m_pos + i]) << (8 * i);
    m_pos += bytes;
    *v = r;
    return true;
  }
  bool U8(uint8_t* out) {
    uint64_t v;
    if (!Get(&v, 1)) return false;
    *out = static_cast<uint8_t>(v);
    return true;
  }
  bool I16(int16_t* out) {
    uint64_t v;
    if (!Get(&v, 2)) return false;
    *out = static_cast<int16_t>(static_cast<uint16_t>(v));
    return true;
  }
  bool I32(int32_t* out) {
    uint64_t v;
    if (!Get(&v, 4)) return false;
    *out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  bool I64(int64_t* out) {
    uint64_t v;
    if (!Get(&v, 8)) return false;
    *out = static_cast<int64_t>(v);
    return true;
  }
  size_t Left() const { return m_size - m_pos; }
  const uint8_t* At() const { return m_buf + m_pos; }
  void Skip(size_t n) { m_pos = n > Left() ? m_size : m_pos + n; }

 private:
  const uint8_t* m_buf;
  size_t m_size;
  size_t m_pos = 0;
};

// Reads a value into `dst` only when it lies in lo..hi; otherwise `dst`
// keeps what it held before the load (the first-run default at start-up).
// Counts the rejected values so the load can report them.
template <typename T, typename R>
void ReadChecked(Reader& r, bool (Reader::*get)(R*), T* dst, long long lo, long long hi, int* rejected) {
  R v;
  if (!(r.*get)(&v)) return;
  if (v < lo || v > hi) {
    ++*rejected;
    return;
  }
  *dst = static_cast<T>(v);
}

void SaveFile(RecordFile file, const PlayerRecord& r) {
  if (!g_FileManager) return;
  switch (file) {
    case kRecordClears: g_FileManager->SaveData(r); break;
    case kRecordItems: g_FileManager->SaveItem(r); break;
    case kRecordControls: g_FileManager->SaveControlData(r); break;
    case kRecordReward: g_FileManager->SaveReward(r); break;
  }
}

void BeginFiles() {
  if (g_FileManager) g_FileManager->BeginGroup();
}

bool EndFiles(bool whole) { return g_FileManager && g_FileManager->EndGroup(whole); }

}  // namespace

void SetSaveTroubleHook(SaveTroubleHook hook) { s_troubleHook = hook; }

void InstallRecordSaver() {
  RecordSaver saver;
  saver.save = SaveFile;
  saver.beginChange = BeginFiles;
  saver.endChange = EndFiles;
  SetRecordSaver(saver);
}

// Whatever sets g_FileManager (the frame, a tool, a test) has the record
// saved through it, as before the record had its own layer.
static const bool s_saverInstalled = (InstallRecordSaver(), true);

void CFileManager::SetDirectory(const std::string& dir) {
  m_dir = dir;
  if (!m_dir.empty() && m_dir.back() != '/') m_dir += '/';
}

std::string CFileManager::Directory() const {
  if (!m_dir.empty()) return m_dir;
  return engine::WritablePath();
}

void CFileManager::SetToday(int month, int day) {
  m_todayMonth = month;
  m_todayDay = day;
}

void CFileManager::Today(int* month, int* day) const {
  if (m_todayMonth >= 0) {
    *month = m_todayMonth;
    *day = m_todayDay;
    return;
  }
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  *month = local.tm_mon;
  *day = local.tm_mday;
}

std::string CFileManager::PathOf(const char* name) const {
  std::string dir = Directory();
  if (dir.empty()) dir = "./";
  if (dir.back() != '/') dir += '/';
  return dir + name;
}

void CFileManager::Report(Trouble trouble, const char* fmt, ...) {
  char what[320];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(what, sizeof what, fmt, ap);
  va_end(ap);
  char escaped[640];
  TraceEscape(what, escaped, sizeof escaped);
  Trace("error", "\"what\": \"%s\"", escaped);
  engine::Log("%s", what);
  if (m_troubleShown || !s_troubleHook) return;
  m_troubleShown = s_troubleHook(kTroubleText[trouble]);
}

// ---- the directory's first use ---------------------------------------------

// Once per directory, before anything is read or written: temporary files of
// writers that died go, and a journal left by a crash is completed.
void CFileManager::Prepare() {
  const std::string dir = Directory();
  if (m_prepared && dir == m_preparedDir) return;
  m_prepared = true;
  m_preparedDir = dir;
  for (int f = 0; f < kFiles; ++f) {
    m_kept[f] = false;
    m_hasPending[f] = false;
    m_pending[f].clear();
  }
  m_journalOnDisk = m_journalKept = false;
  for (const char* name : kNames) engine::RemoveStaleTemporaries(dir, name);
  engine::RemoveStaleTemporaries(dir, kJournalFile);
  LoadJournal();
  bool stored = false;
  for (int f = 0; f < kFiles; ++f) {
    if (m_hasPending[f] && WriteFile(f, m_pending[f].data(), m_pending[f].size())) {
      m_hasPending[f] = false;
      m_pending[f].clear();
      stored = true;
    }
  }
  if (stored) Trace("save", "\"file\": \"%s\", \"replayed\": true", kJournalFile);
  SyncJournal();
}

void CFileManager::LoadJournal() {
  static uint8_t buf[kJournalCap];
  size_t size;
  bool longer;
  std::string why;
  const engine::ReadStatus rs =
      engine::ReadFileUpTo(PathOf(kJournalFile), buf, sizeof buf, &size, &longer, &why);
  if (rs == engine::ReadStatus::kMissing) return;
  m_journalOnDisk = true;
  if (rs == engine::ReadStatus::kUnreadable) {
    // What it holds may be the newest progress: left for a later run.
    m_journalKept = true;
    Report(kReadTrouble, "cannot read %s: %s; it is kept as it is", kJournalFile, why.c_str());
    return;
  }
  // Written whole by one atomic replace, so anything but a whole journal is
  // foreign or damaged, and none of it is used.
  bool ok = !longer && size >= 9 && memcmp(buf, kJournalMagic, 4) == 0;
  if (ok) {
    uint64_t sum = 0;
    Reader tail(buf + size - 4, 4);
    tail.Get(&sum, 4);
    ok = Fnv1a(buf, size - 4) == static_cast<uint32_t>(sum);
  }
  std::vector<uint8_t> entries[kFiles];
  bool has[kFiles] = {};
  if (ok) {
    Reader r(buf + 4, size - 8);
    uint8_t count = 0;
    ok = r.U8(&count) && count <= kFiles;
    for (int i = 0; ok && i < count; ++i) {
      uint8_t file = 0;
      int16_t bytes = 0;
      ok = r.U8(&file) && r.I16(&bytes) && file < kFiles && !has[file];
      // A journal left by the build before the pages seen holds the shorter layout.
      const size_t n = static_cast<uint16_t>(bytes);
      ok = ok && (n == static_cast<size_t>(kSizes[file]) || (file == kControl && n == kControlLayoutSize)) &&
           r.Left() >= n;
      if (!ok) break;
      entries[file].assign(r.At(), r.At() + n);
      has[file] = true;
      r.Skip(n);
    }
    ok = ok && r.Left() == 0;
  }
  if (!ok) {
    Report(kDamageTrouble, "%s: damaged, ignored", kJournalFile);
    return;  // SyncJournal removes it: nothing pending
  }
  for (int f = 0; f < kFiles; ++f) {
    m_hasPending[f] = has[f];
    m_pending[f] = std::move(entries[f]);
  }
}

bool CFileManager::WriteJournal(const std::vector<uint8_t>* entries, const bool* has) {
  if (m_journalKept) {
    Trace("error", "\"what\": \"%s is kept: not written\"", kJournalFile);
    return false;
  }
  std::vector<uint8_t> out(kJournalMagic, kJournalMagic + 4);
  out.push_back(0);
  for (int f = 0; f < kFiles; ++f) {
    if (!has[f]) continue;
    ++out[4];
    out.push_back(static_cast<uint8_t>(f));
    out.push_back(static_cast<uint8_t>(entries[f].size()));
    out.push_back(static_cast<uint8_t>(entries[f].size() >> 8));
    out.insert(out.end(), entries[f].begin(), entries[f].end());
  }
  const uint32_t sum = Fnv1a(out.data(), out.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(sum >> (8 * i)));
  std::string why;
  if (!engine::WriteFileAtomic(PathOf(kJournalFile), out.data(), out.size(), &why)) {
    Report(kWriteTrouble, "cannot write %s: %s", kJournalFile, why.c_str());
    return false;
  }
  m_journalOnDisk = true;
  return true;
}

// Makes the journal on disk hold exactly the pending saves (none: removed).
void CFileManager::SyncJournal() {
  if (m_journalKept || !m_journalOnDisk) return;
  bool any = false;
  for (bool h : m_hasPending) any |= h;
  if (any) {
    WriteJournal(m_pending, m_hasPending);
    return;
  }
  std::string why;
  if (engine::RemoveFile(PathOf(kJournalFile), &why)) {
    m_journalOnDisk = false;
  } else {
    // Left behind, it would replay old saves at the next start.
    Report(kWriteTrouble, "cannot remove %s: %s", kJournalFile, why.c_str());
  }
}

// ---- writing and reading one file ------------------------------------------

bool CFileManager::WriteFile(int file, const uint8_t* data, size_t size) {
  std::string why;
  if (!engine::WriteFileAtomic(PathOf(kNames[file]), data, size, &why)) {
    Report(kWriteTrouble, "cannot write %s: %s", kNames[file], why.c_str());
    return false;
  }
  Trace("save", "\"file\": \"%s\"", kNames[file]);
  return true;
}

bool CFileManager::StoreNow(int file, const uint8_t* data, size_t size) {
  if (m_kept[file]) {
    Trace("error", "\"what\": \"%s is kept: not saved\"", kNames[file]);
    m_lastSaveOk = false;
    return false;
  }
  m_lastSaveOk = WriteFile(file, data, size);
  if (m_lastSaveOk && m_hasPending[file]) {
    // The file now holds what the journal kept for it, or newer.
    m_hasPending[file] = false;
    m_pending[file].clear();
    SyncJournal();
  }
  return m_lastSaveOk;
}

void CFileManager::Store(int file, const uint8_t* data, size_t size) {
  // The match's own saves (items, layout) would write a replay's record.
  if (RecordHeldForReplay()) return;
  Prepare();
  if (m_groupDepth == 0) {
    StoreNow(file, data, size);
    return;
  }
  if (!m_inGroup[file]) {
    m_inGroup[file] = true;
    m_groupOrder[m_groupCount++] = file;
  }
  m_group[file].assign(data, data + size);  // the last save of a file wins
}

int CFileManager::Read(int file, uint8_t* buf, size_t cap, size_t* size, bool* longer) {
  Prepare();
  *size = 0;
  *longer = false;
  if (m_hasPending[file]) {
    // The journal holds a newer save than the file (its write failed).
    const std::vector<uint8_t>& p = m_pending[file];
    *size = p.size() < cap ? p.size() : cap;
    memcpy(buf, p.data(), *size);
    *longer = p.size() > cap;
    return 1;
  }
  std::string why;
  switch (engine::ReadFileUpTo(PathOf(kNames[file]), buf, cap, size, longer, &why)) {
    case engine::ReadStatus::kMissing:
      return 0;
    case engine::ReadStatus::kUnreadable:
      // Saving over it would replace progress that may still be there.
      m_kept[file] = true;
      Report(kReadTrouble, "cannot read %s: %s; it is kept as it is and nothing is saved over it",
             kNames[file], why.c_str());
      return -1;
    case engine::ReadStatus::kRead:
      break;
  }
  return 1;
}

bool CFileManager::Kept(const char* name) {
  Prepare();
  for (int f = 0; f < kFiles; ++f)
    if (strcmp(kNames[f], name) == 0) return m_kept[f];
  return false;
}

// ---- groups ----------------------------------------------------------------

void CFileManager::BeginGroup() { ++m_groupDepth; }

bool CFileManager::EndGroup(bool whole) {
  if (m_groupDepth == 0) return false;
  if (--m_groupDepth > 0) return true;
  Prepare();
  int order[kFiles];
  int count = 0;
  bool dropped = false;
  for (int i = 0; i < m_groupCount; ++i) {
    const int f = m_groupOrder[i];
    m_inGroup[f] = false;
    if (m_kept[f]) {
      Trace("error", "\"what\": \"%s is kept: not saved\"", kNames[f]);
      dropped = true;
    } else {
      order[count++] = f;
    }
  }
  m_groupCount = 0;
  std::vector<uint8_t> held[kFiles];
  for (int i = 0; i < count; ++i) held[order[i]] = std::move(m_group[order[i]]);
  for (auto& g : m_group) g.clear();
  if (dropped && whole) {
    m_lastSaveOk = false;
    return false;
  }
  if (count == 0) return !dropped;
  if (count == 1) return StoreNow(order[0], held[order[0]].data(), held[order[0]].size()) && !dropped;

  // The journal is the moment the group is stored: from then on a crash is
  // completed at the next start.
  std::vector<uint8_t> entries[kFiles];
  bool has[kFiles];
  for (int f = 0; f < kFiles; ++f) {
    has[f] = m_hasPending[f];
    if (has[f]) entries[f] = m_pending[f];
  }
  for (int i = 0; i < count; ++i) {
    entries[order[i]] = held[order[i]];
    has[order[i]] = true;
  }
  if (!WriteJournal(entries, has)) {
    m_lastSaveOk = false;
    if (whole) return false;
    // Each save on its own is still better than none.
    for (int i = 0; i < count; ++i) StoreNow(order[i], held[order[i]].data(), held[order[i]].size());
    return false;
  }
  for (int f = 0; f < kFiles; ++f) {
    m_hasPending[f] = has[f];
    m_pending[f] = std::move(entries[f]);
  }
  for (int i = 0; i < count; ++i) {
    const int f = order[i];
    if (WriteFile(f, held[f].data(), held[f].size())) {
      m_hasPending[f] = false;
      m_pending[f].clear();
    }
  }
  SyncJournal();
  m_lastSaveOk = true;
  return !dropped;
}

// ---- "pvspt_f" -------------------------------------------------------------

void CFileManager::SaveData() { SaveData(g_Profile); }

void CFileManager::SaveData(const PlayerRecord& rec) {
  const PlayerRecord::Clears& c = rec.clears;
  uint8_t buf[kSaveDataSize];
  Writer w(buf, sizeof buf);
  for (uint8_t v : c.storyState) w.U8(v);
  for (int16_t v : c.storyScore) w.I16(v);
  for (uint8_t v : c.stageState) w.U8(v);
  for (int16_t v : c.stageScore) w.I16(v);
  for (int64_t v : c.classicBest) w.I64(v);
  Store(kData, buf, w.Size());
}

bool CFileManager::LoadData(PlayerRecord* rec) {
  PlayerRecord::Clears& c = rec->clears;
  uint8_t buf[kSaveDataSize];
  size_t size;
  bool longer;
  int rc = Read(kData, buf, sizeof buf, &size, &longer);
  if (rc <= 0) return false;
  if (size == 0) {
    Report(kDamageTrouble, "%s is empty: no clear records were read", kSaveDataFile);
    return false;
  }
  if (size != sizeof buf || longer)
    Report(kDamageTrouble, "%s: %s than %d bytes", kSaveDataFile, longer ? "longer" : "shorter",
           kSaveDataSize);

  Reader r(buf, size);
  int rejected = 0;
  // A state byte picks the star frames drawn and whether a stage opens.
  for (uint8_t& v : c.storyState) ReadChecked(r, &Reader::U8, &v, 0, kMaxStageState, &rejected);
  for (int16_t& v : c.storyScore) r.I16(&v);
  for (uint8_t& v : c.stageState) ReadChecked(r, &Reader::U8, &v, 0, kMaxStageState, &rejected);
  for (int16_t& v : c.stageScore) r.I16(&v);
  for (int64_t& v : c.classicBest) r.I64(&v);
  if (rejected)
    Report(kDamageTrouble, "%s: %d values out of range kept their defaults", kSaveDataFile, rejected);
  return true;
}

// ---- "pvitemt_f" -----------------------------------------------------------

// With the level rewards still owed counted as paid.
void CFileManager::SaveItem() {
  static PlayerRecord paid;
  RecordForFile(kRecordItems, &paid);
  SaveItem(paid);
}

void CFileManager::SaveItem(const PlayerRecord& rec) {
  uint8_t buf[kSaveItemSize];
  Writer w(buf, sizeof buf);
  w.I32(rec.items.hexa);
  w.I32(rec.items.pairs);
  for (int32_t v : rec.items.eight) w.I32(v);
  for (int i = 0; i < kSkinBuyInfoSize; ++i)
    w.U8(i == kVibrationOffByte ? (rec.settings.vibration ? 0 : 1) : rec.skins.owned[i]);
  for (uint8_t v : rec.skins.chosen) w.U8(v);
  w.I64(rec.gems);
  w.I32(rec.story.partner);
  for (uint8_t v : rec.story.unlocked) w.U8(v);
  w.I32(rec.story.step);
  for (uint8_t v : rec.story.chapterPuzzle) w.U8(v);
  for (uint8_t v : rec.settings.options) w.U8(v);
  w.I32(rec.level.level);
  w.I32(rec.level.exp);
  for (uint8_t v : rec.achievements.state) w.U8(v);
  for (uint8_t v : rec.achievements.uploaded) w.U8(v);
  Store(kItem, buf, w.Size());
}

void CFileManager::LoadItem(PlayerRecord* rec) {
  uint8_t buf[kSaveItemSize];
  size_t size;
  bool longer;
  int rc = Read(kItem, buf, sizeof buf, &size, &longer);
  if (rc <= 0) return;
  if (size == 0) {
    Report(kDamageTrouble, "%s is empty: no items were read", kSaveItemFile);
    return;
  }
  if (size != sizeof buf || longer)
    Report(kDamageTrouble, "%s: %s than %d bytes", kSaveItemFile, longer ? "longer" : "shorter",
           kSaveItemSize);

  Reader r(buf, size);
  int rejected = 0;
  ReadChecked(r, &Reader::I32, &rec->items.hexa, 0, kMaxCount32, &rejected);
  ReadChecked(r, &Reader::I32, &rec->items.pairs, 0, kMaxCount32, &rejected);
  for (int32_t& v : rec->items.eight) ReadChecked(r, &Reader::I32, &v, 0, kMaxCount32, &rejected);
  for (int i = 0; i < kSkinBuyInfoSize; ++i) {
    if (i != kVibrationOffByte) {
      r.U8(&rec->skins.owned[i]);
      continue;
    }
    // The vibration switch: 0 (what every older file holds there) is on.
    uint8_t off = 0;
    if (!r.U8(&off)) continue;
    if (off <= 1) rec->settings.vibration = off ? 0 : 1;
    else ++rejected;
  }
  // The chosen skin builds image names; the partner becomes a board's rule
  // set; the story step and chapter puzzles select stage records; options
  // are flags; the level indexes the experience table.
  for (uint8_t& v : rec->skins.chosen) ReadChecked(r, &Reader::U8, &v, 0, kSkinsPerPuzzle - 1, &rejected);
  ReadChecked(r, &Reader::I64, &rec->gems, 0, kMaxCount64, &rejected);
  ReadChecked(r, &Reader::I32, &rec->story.partner, -1, kPartners - 1, &rejected);
  for (uint8_t& v : rec->story.unlocked) r.U8(&v);
  ReadChecked(r, &Reader::I32, &rec->story.step, 0, kMaxStoryModeStep, &rejected);
  for (uint8_t& v : rec->story.chapterPuzzle) ReadChecked(r, &Reader::U8, &v, 0, kPuzzleTypes, &rejected);
  for (uint8_t& v : rec->settings.options) ReadChecked(r, &Reader::U8, &v, 0, 1, &rejected);
  ReadChecked(r, &Reader::I32, &rec->level.level, 1, kMaxUserLv, &rejected);
  ReadChecked(r, &Reader::I32, &rec->level.exp, 0, kMaxCount32, &rejected);
  // Done and uploaded are the highest states; nothing above is ever written.
  for (uint8_t& v : rec->achievements.state) ReadChecked(r, &Reader::U8, &v, 0, kAchieveUploaded, &rejected);
  for (uint8_t& v : rec->achievements.uploaded)
    ReadChecked(r, &Reader::U8, &v, 0, kAchieveUploaded, &rejected);
  if (rejected)
    Report(kDamageTrouble, "%s: %d values out of range kept their defaults", kSaveItemFile, rejected);
}

// ---- "controlt_t1" ---------------------------------------------------------

void CFileManager::SaveControlData() { SaveControlData(g_Profile); }

void CFileManager::SaveControlData(const PlayerRecord& rec) {
  const PlayerRecord::Settings& s = rec.settings;
  uint8_t buf[kControlSize];
  Writer w(buf, sizeof buf);
  for (const int16_t* a : {s.moveX, s.moveY, s.sizeX, s.sizeY})
    for (int i = 0; i < kControlLayoutEntries; ++i) w.I16(a[i]);
  for (uint8_t v : s.controlsSeen) w.U8(v);
  Store(kControl, buf, w.Size());
}

// `size` is kControlSize, kControlLayoutSize (no pages seen yet) or
// kControlOldSize. The oldest format has five
// puzzle types per orientation; its entries move to the same orientation,
// puzzle type and button, and puzzle type 6 keeps what it had. A button
// moved off any screen or grown past the editor's limit keeps its default.
void CFileManager::ReadControl(const uint8_t* buf, int size, PlayerRecord* rec) {
  Reader r(buf, static_cast<size_t>(size));
  const bool old = size == kControlOldSize;
  int rejected = 0;
  PlayerRecord::Settings& s = rec->settings;
  int16_t* const arrays[] = {s.moveX, s.moveY, s.sizeX, s.sizeY};
  for (int k = 0; k < 4; ++k) {
    const long long lo = k < 2 ? -kControlMoveLimit : 0;
    const long long hi = k < 2 ? kControlMoveLimit : kControlSizeLimit;
    const int entries = old ? kOldControlEntries : kControlLayoutEntries;
    for (int i = 0; i < entries; ++i) {
      const int at =
          old ? i / kOldControlsPerOrientation * kControlsPerOrientation + i % kOldControlsPerOrientation : i;
      ReadChecked(r, &Reader::I16, &arrays[k][at], lo, hi, &rejected);
    }
  }
  if (size == kControlSize)
    for (uint8_t& v : s.controlsSeen) ReadChecked(r, &Reader::U8, &v, 0, 1, &rejected);
  if (rejected)
    Report(kDamageTrouble, "%s: %d values out of range kept their defaults", kControlFile, rejected);
}

namespace {
bool KnownControlSize(size_t size) {
  return size == kControlSize || size == kControlLayoutSize || size == kControlOldSize;
}
}  // namespace

// Both loaders tell the formats apart by size: trusting the marker alone
// read an unconverted 800-byte file as the 960-byte one, scrambling the
// layout at every start. A converted layout is written back in the current
// format at once, before the marker goes down.
bool CFileManager::LoadControlData(PlayerRecord* rec) {
  uint8_t buf[kControlSize];
  size_t size;
  bool longer;
  int rc = Read(kControl, buf, sizeof buf, &size, &longer);
  if (rc <= 0) return false;
  if (longer || !KnownControlSize(size)) {
    Report(kDamageTrouble, "%s: unknown layout size, default layout used", kControlFile);
    return false;
  }
  ReadControl(buf, static_cast<int>(size), rec);
  if (size != kControlSize) SaveControlData(*rec);
  return true;
}

bool CFileManager::LoadControlDataOld(PlayerRecord* rec) {
  uint8_t buf[kControlSize];
  size_t size;
  bool longer;
  int rc = Read(kControl, buf, sizeof buf, &size, &longer);
  if (rc > 0 && !longer && KnownControlSize(size)) {
    ReadControl(buf, static_cast<int>(size), rec);
    if (size != kControlSize) SaveControlData(*rec);
    return true;
  }
  if (rc > 0) Report(kDamageTrouble, "%s: unknown layout size, default layout used", kControlFile);
  SaveNewVersion();
  return false;
}

// ---- "newver" --------------------------------------------------------------

void CFileManager::SaveNewVersion() {
  // Only its presence counts, and the first start asks for it twice (the
  // conversion and the frame after it).
  if (LoadNewVerSion()) return;
  uint8_t buf[kNewVersionSize];
  Writer w(buf, sizeof buf);
  w.I32(1);
  Store(kNewVer, buf, w.Size());
}

bool CFileManager::LoadNewVerSion() {
  Prepare();
  if (m_hasPending[kNewVer] || m_inGroup[kNewVer]) return true;
  uint8_t buf[kNewVersionSize];
  size_t size;
  bool longer;
  return engine::ReadFileUpTo(PathOf(kNewVersionFile), buf, sizeof buf, &size, &longer) !=
         engine::ReadStatus::kMissing;
}

// ---- "rewards" -------------------------------------------------------------

void CFileManager::SaveReward() { SaveReward(g_Profile); }

void CFileManager::SaveReward(const PlayerRecord& rec) {
  int month, day;
  Today(&month, &day);
  uint8_t buf[kRewardSize];
  Writer w(buf, sizeof buf);
  w.U8(static_cast<uint8_t>(month));
  w.U8(static_cast<uint8_t>(day));
  w.I32(rec.reward.day);
  Store(kReward, buf, w.Size());
}

// The year is not stored, so a reward taken on a date counts as today on the
// same date a year later. A file that cannot hold a valid date and day is
// treated as "not today": the daily reward is granted afresh and rewritten.
bool CFileManager::LoadReward(PlayerRecord* rec) {
  uint8_t buf[kRewardSize];
  size_t size;
  bool longer;
  int rc = Read(kReward, buf, sizeof buf, &size, &longer);
  if (rc <= 0) return false;
  if (size != sizeof buf || longer) {
    Report(kDamageTrouble, "%s: not %d bytes, ignored", kRewardFile, kRewardSize);
    return false;
  }
  Reader r(buf, size);
  uint8_t month = 0, day = 0;
  int32_t curDay = 0;
  r.U8(&month);
  r.U8(&day);
  r.I32(&curDay);
  // The reward day picks g_RewardCnt[day - 1].
  if (curDay < 1 || curDay > kRewardDays || month > 11 || day < 1 || day > 31) {
    Report(kDamageTrouble, "%s: date or day out of range, ignored", kRewardFile);
    return false;
  }
  rec->reward.day = curDay;
  int todayMonth, todayDay;
  Today(&todayMonth, &todayDay);
  return month == todayMonth && day == todayDay;
}

// ---- queries ---------------------------------------------------------------

int CFileManager::GetLastPlayStage(int kind, int puzzleType) const {
  if (kind == 1) {
    if (g_ClearAdventureStage[kStoryLastStage] >= 2) return kStoryLastStage;
    for (int s = kStoryLastStage; s >= 1; --s)
      if (g_ClearAdventureStage[s] == 1) return s;
    return 0;
  }
  if (kind == 2) {
    if (puzzleType < 1 || puzzleType > kPuzzleTypes) return 0;
    const int base = (puzzleType - 1) * kStageModeBlock;
    for (int s = kStageModeLastStage; s >= 1; --s)
      if (g_ClearStageModeStage[base + s] == 1) return s;
    return 0;
  }
  return 0;
}
