// The save files: fixed layouts written byte by byte in little-endian order,
// replaced atomically (temporary file, fsync, rename, fsync of the directory),
// and read back with every value that later indexes an array checked first.
#include "save/file_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "util/trace.h"
#include "match/match_globals.h"
#include "media/engine/engine.h"
#include "title/title_globals.h"
#include "ui/ui_globals.h"

CFileManager* g_FileManager = nullptr;

namespace {

constexpr int kOldControlsPerOrientation = 50;  // five puzzle types x 10 buttons
constexpr int kOldControlEntries = 100;
constexpr int kStoryLastStage = 300;
constexpr int kStageModeLastStage = 100;
// Item counts, gems and experience only grow by rewards and prices and never
// go below zero; a file value near the type's limit would overflow at the
// next reward, so only values with half the range to spare are taken.
constexpr long long kMaxCount32 = INT32_MAX / 2;
constexpr long long kMaxCount64 = INT64_MAX / 2;

void TraceError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void TraceError(const char* fmt, ...) {
  char what[256];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(what, sizeof what, fmt, ap);
  va_end(ap);
  char escaped[512];
  TraceEscape(what, escaped, sizeof escaped);
  Trace("error", "\"what\": \"%s\"", escaped);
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

bool WriteFully(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Creates `dir` and its missing parents.
void MakeDirs(const std::string& dir) {
  std::string part;
  for (size_t i = 0; i < dir.size(); ++i) {
    part += dir[i];
    if ((dir[i] == '/' && i > 0) || i + 1 == dir.size()) mkdir(part.c_str(), 0755);
  }
}

}  // namespace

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
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + name;
}

// A crash at any point leaves either the old file or the new one whole: the
// data reaches the disk under a temporary name first and only a rename, which
// is atomic, puts it in place. On failure the old file is left untouched.
bool CFileManager::WriteAtomic(const char* name, const uint8_t* data, size_t size) {
  std::string dir = Directory();
  if (dir.empty()) dir = "./";
  if (dir.back() != '/') dir += '/';
  MakeDirs(dir);
  const std::string path = dir + name;
  const std::string tmp = path + ".tmp";

  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    TraceError("cannot write %s: %s", name, strerror(errno));
    m_lastSaveOk = false;
    return false;
  }
  bool ok = WriteFully(fd, data, size) && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    TraceError("cannot write %s: %s", name, strerror(err));
    m_lastSaveOk = false;
    return false;
  }
  // The rename itself lives in the directory; sync it so it survives power loss.
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  Trace("save", "\"file\": \"%s\"", name);
  m_lastSaveOk = true;
  return true;
}

int CFileManager::ReadAll(const char* name, uint8_t* buf, size_t cap, size_t* size, bool* longer) const {
  *size = 0;
  *longer = false;
  const std::string path = PathOf(name);
  // Non-blocking so that a FIFO planted under the name cannot hang the start.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    TraceError("cannot read %s: %s", name, strerror(errno));
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    TraceError("cannot read %s: not a regular file", name);
    return -1;
  }
  size_t got = 0;
  while (got < cap) {
    ssize_t n = read(fd, buf + got, cap - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      TraceError("cannot read %s: %s", name, strerror(errno));
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got == cap) {
    uint8_t extra;
    ssize_t n;
    do {
      n = read(fd, &extra, 1);
    } while (n < 0 && errno == EINTR);
    *longer = n > 0;
  }
  close(fd);
  *size = got;
  return 1;
}

// ---- "pvspt_f" -------------------------------------------------------------

void CFileManager::SaveData() {
  uint8_t buf[kSaveDataSize];
  Writer w(buf, sizeof buf);
  for (uint8_t v : g_ClearAdventureStage) w.U8(v);
  for (int16_t v : g_ClearAdventureScore) w.I16(v);
  for (uint8_t v : g_ClearStageModeStage) w.U8(v);
  for (int16_t v : g_ClearStageModeScore) w.I16(v);
  for (int64_t v : g_ClassicHigheScore) w.I64(v);
  WriteAtomic(kSaveDataFile, buf, w.Size());
}

bool CFileManager::LoadData() {
  uint8_t buf[kSaveDataSize];
  size_t size;
  bool longer;
  int rc = ReadAll(kSaveDataFile, buf, sizeof buf, &size, &longer);
  if (rc <= 0 || size == 0) return false;
  if (size != sizeof buf || longer)
    TraceError("%s: %s than %d bytes", kSaveDataFile, longer ? "longer" : "shorter", kSaveDataSize);

  Reader r(buf, size);
  int rejected = 0;
  // A state byte picks the star frames drawn and whether a stage opens.
  for (uint8_t& v : g_ClearAdventureStage) ReadChecked(r, &Reader::U8, &v, 0, kMaxStageState, &rejected);
  for (int16_t& v : g_ClearAdventureScore) r.I16(&v);
  for (uint8_t& v : g_ClearStageModeStage) ReadChecked(r, &Reader::U8, &v, 0, kMaxStageState, &rejected);
  for (int16_t& v : g_ClearStageModeScore) r.I16(&v);
  for (int64_t& v : g_ClassicHigheScore) r.I64(&v);
  if (rejected) TraceError("%s: %d values out of range kept their defaults", kSaveDataFile, rejected);
  return true;
}

// ---- "pvitemt_f" -----------------------------------------------------------

void CFileManager::SaveItem() {
  uint8_t buf[kSaveItemSize];
  Writer w(buf, sizeof buf);
  w.I32(g_HexaItemCnt);
  w.I32(g_PuyoItemCnt);
  for (int32_t v : g_EightItemCnt) w.I32(v);
  for (uint8_t v : g_SkinBuyInfo) w.U8(v);
  for (uint8_t v : g_SelectSkin) w.U8(v);
  w.I64(g_Gem);
  w.I32(g_SelectPlayer);
  for (uint8_t v : g_GetGame) w.U8(v);
  w.I32(g_StoryModeStep);
  for (uint8_t v : g_StoryModePuzzleSet) w.U8(v);
  for (uint8_t v : g_GameOption) w.U8(v);
  w.I32(g_UserLv);
  w.I32(g_UserExp);
  for (uint8_t v : g_AchieveState) w.U8(v);
  for (uint8_t v : g_AchieveUpLoadCnt) w.U8(v);
  WriteAtomic(kSaveItemFile, buf, w.Size());
}

void CFileManager::LoadItem() {
  uint8_t buf[kSaveItemSize];
  size_t size;
  bool longer;
  int rc = ReadAll(kSaveItemFile, buf, sizeof buf, &size, &longer);
  if (rc <= 0 || size == 0) return;
  if (size != sizeof buf || longer)
    TraceError("%s: %s than %d bytes", kSaveItemFile, longer ? "longer" : "shorter", kSaveItemSize);

  Reader r(buf, size);
  int rejected = 0;
  ReadChecked(r, &Reader::I32, &g_HexaItemCnt, 0, kMaxCount32, &rejected);
  ReadChecked(r, &Reader::I32, &g_PuyoItemCnt, 0, kMaxCount32, &rejected);
  for (int32_t& v : g_EightItemCnt) ReadChecked(r, &Reader::I32, &v, 0, kMaxCount32, &rejected);
  for (uint8_t& v : g_SkinBuyInfo) r.U8(&v);
  // The chosen skin builds image names; the partner becomes a board's rule
  // set; the story step and chapter puzzles select stage records; options
  // are flags; the level indexes the experience table.
  for (uint8_t& v : g_SelectSkin) ReadChecked(r, &Reader::U8, &v, 0, kSkinsPerPuzzle - 1, &rejected);
  ReadChecked(r, &Reader::I64, &g_Gem, 0, kMaxCount64, &rejected);
  ReadChecked(r, &Reader::I32, &g_SelectPlayer, -1, kPartners - 1, &rejected);
  for (uint8_t& v : g_GetGame) r.U8(&v);
  ReadChecked(r, &Reader::I32, &g_StoryModeStep, 0, kMaxStoryModeStep, &rejected);
  for (uint8_t& v : g_StoryModePuzzleSet) ReadChecked(r, &Reader::U8, &v, 0, kPuzzleTypes, &rejected);
  for (uint8_t& v : g_GameOption) ReadChecked(r, &Reader::U8, &v, 0, 1, &rejected);
  ReadChecked(r, &Reader::I32, &g_UserLv, 1, kMaxUserLv, &rejected);
  ReadChecked(r, &Reader::I32, &g_UserExp, 0, kMaxCount32, &rejected);
  // 100 achieved, 101 achieved and uploaded; nothing above is ever written.
  for (uint8_t& v : g_AchieveState) ReadChecked(r, &Reader::U8, &v, 0, 101, &rejected);
  for (uint8_t& v : g_AchieveUpLoadCnt) ReadChecked(r, &Reader::U8, &v, 0, 101, &rejected);
  if (rejected) TraceError("%s: %d values out of range kept their defaults", kSaveItemFile, rejected);
  g_UserSelectPuzzleIdx = g_SelectPlayer;
}

// ---- "controlt_t1" ---------------------------------------------------------

void CFileManager::SaveControlData() {
  uint8_t buf[kControlSize];
  Writer w(buf, sizeof buf);
  for (const int16_t* a : {g_ControlMoveInfoX, g_ControlMoveInfoY, g_ControlSizeInfoX, g_ControlSizeInfoY})
    for (int i = 0; i < kControlLayoutEntries; ++i) w.I16(a[i]);
  WriteAtomic(kControlFile, buf, w.Size());
}

// `size` is kControlSize or kControlOldSize. The earlier format has five
// puzzle types per orientation; its entries move to the same orientation,
// puzzle type and button, and puzzle type 6 keeps what it had.
void CFileManager::ReadControl(const uint8_t* buf, int size) {
  Reader r(buf, static_cast<size_t>(size));
  const bool old = size == kControlOldSize;
  for (int16_t* a : {g_ControlMoveInfoX, g_ControlMoveInfoY, g_ControlSizeInfoX, g_ControlSizeInfoY}) {
    if (!old) {
      for (int i = 0; i < kControlLayoutEntries; ++i) r.I16(&a[i]);
      continue;
    }
    for (int i = 0; i < kOldControlEntries; ++i) {
      int o = i / kOldControlsPerOrientation;
      r.I16(&a[o * kControlsPerOrientation + i % kOldControlsPerOrientation]);
    }
  }
}

// Both loaders tell the formats apart by size: trusting the marker alone
// read an unconverted 800-byte file as the 960-byte one, scrambling the
// layout at every start. A converted layout is written back in the current
// format at once, before the marker goes down.
bool CFileManager::LoadControlData() {
  uint8_t buf[kControlSize];
  size_t size;
  bool longer;
  int rc = ReadAll(kControlFile, buf, sizeof buf, &size, &longer);
  if (rc <= 0) return false;
  if (longer || (size != kControlSize && size != kControlOldSize)) {
    TraceError("%s: unknown layout size, default layout used", kControlFile);
    return false;
  }
  ReadControl(buf, static_cast<int>(size));
  if (size == kControlOldSize) SaveControlData();
  return true;
}

bool CFileManager::LoadControlDataOld() {
  uint8_t buf[kControlSize];
  size_t size;
  bool longer;
  int rc = ReadAll(kControlFile, buf, sizeof buf, &size, &longer);
  if (rc > 0 && !longer && (size == kControlSize || size == kControlOldSize)) {
    ReadControl(buf, static_cast<int>(size));
    if (size == kControlOldSize) SaveControlData();
    return true;
  }
  if (rc > 0) TraceError("%s: unknown layout size, default layout used", kControlFile);
  SaveNewVersion();
  return false;
}

// ---- "newver" --------------------------------------------------------------

void CFileManager::SaveNewVersion() {
  uint8_t buf[kNewVersionSize];
  Writer w(buf, sizeof buf);
  w.I32(1);
  WriteAtomic(kNewVersionFile, buf, w.Size());
}

bool CFileManager::LoadNewVerSion() {
  struct stat st;
  return stat(PathOf(kNewVersionFile).c_str(), &st) == 0;
}

// ---- "rewards" -------------------------------------------------------------

void CFileManager::SaveReward() {
  int month, day;
  Today(&month, &day);
  uint8_t buf[kRewardSize];
  Writer w(buf, sizeof buf);
  w.U8(static_cast<uint8_t>(month));
  w.U8(static_cast<uint8_t>(day));
  w.I32(g_CurDay);
  WriteAtomic(kRewardFile, buf, w.Size());
}

// The year is not stored, so a reward taken on a date counts as today on the
// same date a year later. A file that cannot hold a valid date and day is
// treated as "not today": the daily reward is granted afresh and rewritten.
bool CFileManager::LoadReward() {
  uint8_t buf[kRewardSize];
  size_t size;
  bool longer;
  int rc = ReadAll(kRewardFile, buf, sizeof buf, &size, &longer);
  if (rc <= 0) return false;
  if (size != sizeof buf || longer) {
    TraceError("%s: not %d bytes, ignored", kRewardFile, kRewardSize);
    return false;
  }
  Reader r(buf, size);
  uint8_t month = 0, day = 0;
  int32_t curDay = 0;
  r.U8(&month);
  r.U8(&day);
  r.I32(&curDay);
  // g_CurDay picks g_RewardCnt[g_CurDay - 1].
  if (curDay < 1 || curDay > kRewardDays || month > 11 || day < 1 || day > 31) {
    TraceError("%s: date or day out of range, ignored", kRewardFile);
    return false;
  }
  g_CurDay = curDay;
  int todayMonth, todayDay;
  Today(&todayMonth, &todayDay);
  return month == todayMonth && day == todayDay;
}

// ---- queries ---------------------------------------------------------------

int CFileManager::GetLastPlayStage(int kind, int puzzleType) {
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
