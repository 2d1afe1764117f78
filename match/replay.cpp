// Replays: the compact file format (varints, one header, inputs by frame
// delta), the recorder the match and the host API feed, the files kept in
// the data directory, and the playback the command line arms.
#include "match/replay.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/process.h"
#include "match/game.h"
#include "match/match_globals.h"
#include "media/engine/engine.h"
#include "puzzles/registry.h"
#include "util/frame_values.h"
#include "util/trace.h"

namespace {

constexpr char kMagic[4] = {'S', 'X', 'R', 'P'};
// 3: the frame timer at the start, the player's level, experience and
// skins, and the setup's two players and who plays board 1. Older formats
// are refused: they cannot be played back in step from a running game.
constexpr uint8_t kFormat = 3;
constexpr int kMaxProcTimer = 65535;  // as the frame loop wraps it
constexpr int kMaxReplayLevel = kMaxUserLv;
constexpr int kMaxReplaySkin = kSkinRecordSize;
constexpr size_t kMaxName = 32;
constexpr int kMaxTouchId = 1023;
constexpr size_t kMaxKeyNames = 64;
constexpr float kMaxCoord = 1 << 16;
constexpr const char* kDir = "replays";

// ---- writing ---------------------------------------------------------------

struct Writer {
  std::vector<uint8_t> out;
  std::vector<std::string> keys;  // key names so far: a repeat is its index
  void U(uint64_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  void S(int64_t v) { U((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Byte(uint8_t b) { out.push_back(b); }
  void Str(const std::string& s) {
    const size_t n = std::min(s.size(), kMaxName);
    U(n);
    out.insert(out.end(), s.begin(), s.begin() + n);
  }
  // Whole numbers (what scripts and most hosts give) take a varint; any
  // other float keeps its exact bits, so the match sees the same pixel.
  void Coord(float f) {
    if (f == std::floor(f) && std::fabs(f) < kMaxCoord) {
      S(static_cast<int64_t>(f) * 2);
    } else {
      uint32_t bits;
      memcpy(&bits, &f, 4);
      S(static_cast<int64_t>(bits) * 2 + 1);
    }
  }
};

// ---- reading: every read bounded, the first failure sticks -----------------

struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  std::string why;
  std::vector<std::string> keys;
  bool ok() const { return why.empty(); }
  void Fail(const char* w) {
    if (why.empty()) why = w;
  }
  uint64_t U() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (p >= end) {
        Fail("the file ends early");
        return 0;
      }
      const uint8_t b = *p++;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail("a number is too long");
    return 0;
  }
  int64_t S() {
    const uint64_t u = U();
    return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  }
  // A value that must fit [lo, hi].
  int64_t In(int64_t lo, int64_t hi, const char* what) {
    const int64_t v = S();
    if (v < lo || v > hi) {
      Fail(what);
      return lo;
    }
    return v;
  }
  uint8_t Byte() {
    if (p >= end) {
      Fail("the file ends early");
      return 0;
    }
    return *p++;
  }
  std::string Str() {
    const uint64_t n = U();
    if (n > kMaxName || n > static_cast<uint64_t>(end - p)) {
      Fail("a name is too long");
      return {};
    }
    std::string s(reinterpret_cast<const char*>(p), n);
    p += n;
    for (char c : s)
      if (c < 0x20 || c > 0x7e) Fail("a name holds a character that is not printable");
    return s;
  }
  float Coord() {
    const int64_t v = S();
    float f;
    if ((v & 1) == 0) {
      f = static_cast<float>(v / 2);
    } else {
      const uint32_t bits = static_cast<uint32_t>((v - 1) / 2);
      memcpy(&f, &bits, 4);
    }
    if (!std::isfinite(f) || std::fabs(f) > kMaxCoord) {
      Fail("a coordinate is out of range");
      return 0;
    }
    return f;
  }
};

void WriteSetup(Writer& w, const MatchSetup& s) {
  w.S(s.mode), w.S(s.type), w.S(s.oppType), w.S(s.level), w.S(s.stage);
  w.S(s.storyPosition), w.S(s.opponent), w.S(s.board0);
  w.S(s.moveMissionToSlot1 ? 1 : 0), w.S(s.chapterType);
  w.S(s.twoPlayers ? 1 : 0), w.S(s.board1);
}

void ReadSetup(Reader& r, MatchSetup* s) {
  s->mode = static_cast<int>(r.In(kModeStory, kModeVersus, "no such match mode"));
  s->type = static_cast<int>(r.In(1, kPuzzleTypes, "no such rule set"));
  s->oppType = static_cast<int>(r.In(0, kPuzzleTypes, "no such opponent rule set"));
  s->level = static_cast<int>(r.In(0, kVersusLevels, "no such versus level"));
  s->stage = static_cast<int>(r.In(0, kStageModeBlock, "the stage is out of range"));
  s->storyPosition = static_cast<int>(r.In(0, kStoryPositions, "the story position is out of range"));
  s->opponent = static_cast<int>(r.In(-1, kPartners - 1, "no such opponent"));
  s->board0 = static_cast<int>(r.In(kBoardPlayer, kMaxComputerLevel, "no such player on board 0"));
  s->moveMissionToSlot1 = r.In(0, 1, "a flag is out of range") != 0;
  s->chapterType = static_cast<int>(r.In(0, kPuzzleTypes, "no such chapter rule set"));
  s->twoPlayers = r.In(0, 1, "a flag is out of range") != 0;
  s->board1 = static_cast<int>(r.In(kBoardPlayer, kVersusLevels, "no such player on board 1"));
}

void WriteEvent(Writer& w, const ReplayEvent& e) {
  w.Byte(e.kind);
  switch (e.kind) {
    case kReplayTouchBegan:
    case kReplayTouchMoved:
    case kReplayTouchEnded:
      w.U(static_cast<uint64_t>(std::min(std::max(e.id, 0), kMaxTouchId)));
      w.Coord(e.x), w.Coord(e.y);
      break;
    case kReplayKey: {
      w.Byte(e.down ? 1 : 0);
      const auto seen = std::find(w.keys.begin(), w.keys.end(), e.key);
      if (seen != w.keys.end()) {
        w.U(static_cast<uint64_t>(seen - w.keys.begin()) + 1);
        break;
      }
      w.U(0);
      w.Str(e.key);
      if (w.keys.size() < kMaxKeyNames) w.keys.push_back(e.key);
      break;
    }
    case kReplayResize:
      w.S(static_cast<int64_t>(e.x)), w.S(static_cast<int64_t>(e.y));
      break;
    default: break;
  }
}

bool ReadEvent(Reader& r, ReplayEvent* e) {
  e->kind = r.Byte();
  switch (e->kind) {
    case kReplayTouchBegan:
    case kReplayTouchMoved:
    case kReplayTouchEnded:
      {
        const uint64_t id = r.U();
        if (id > kMaxTouchId) r.Fail("a touch id is out of range");
        e->id = static_cast<int>(id > kMaxTouchId ? 0 : id);
      }
      e->x = r.Coord();
      e->y = r.Coord();
      break;
    case kReplayKey: {
      const uint8_t d = r.Byte();
      if (d > 1) r.Fail("a key state is out of range");
      e->down = d == 1;
      const uint64_t seen = r.U();
      if (seen > r.keys.size()) {
        r.Fail("a key names no key before it");
        break;
      }
      if (seen > 0) {
        e->key = r.keys[seen - 1];
        break;
      }
      e->key = r.Str();
      if (r.ok() && e->key.empty()) r.Fail("a key has no name");
      if (r.ok() && r.keys.size() < kMaxKeyNames) r.keys.push_back(e->key);
      break;
    }
    case kReplayResize:
      e->x = static_cast<float>(r.In(1, 16384, "a surface size is out of range"));
      e->y = static_cast<float>(r.In(1, 16384, "a surface size is out of range"));
      break;
    case kReplayBack:
    case kReplayBackground:
    case kReplayForeground:
    case kReplayFocusLost: break;
    default: r.Fail("an input of an unknown kind"); break;
  }
  return r.ok();
}

// ---- the recorder and the player -------------------------------------------

bool s_recording = false;
Replay s_rec;
int s_surfaceW = 0, s_surfaceH = 0;
uint32_t s_frames = 0;  // of the current match

bool s_armed = false;    // a replay to play
bool s_playing = false;  // its match runs
bool s_over = false;
Replay s_play;
size_t s_next = 0;
void (*s_frameStep)() = nullptr;
// Watched from a running game: when its match ends the title comes back.
bool s_watched = false;
bool s_watchDone = false;
// The replayed match is being started again (a step back): its end is not
// the replay's.
bool s_restarting = false;
std::string s_playPath;   // the armed replay's file
std::string s_lastKept;   // the newest recording kept

ReplayProfile ProfileNow(int type) {
  ReplayProfile p;
  for (int i = 0; i < kItemIds; ++i) p.items[i] = ItemCount(static_cast<ItemId>(i));
  p.gems = g_Profile.gems;
  memcpy(p.options, g_Profile.settings.options, sizeof p.options);
  for (int o = 0; o < 2; ++o)
    for (int b = 0; b < kControlButtons; ++b) {
      const int from = o * kControlsPerOrientation + (type - 1) * kControlButtons + b;
      const int to = o * kControlButtons + b;
      p.moveX[to] = g_Profile.settings.moveX[from];
      p.moveY[to] = g_Profile.settings.moveY[from];
      p.sizeX[to] = g_Profile.settings.sizeX[from];
      p.sizeY[to] = g_Profile.settings.sizeY[from];
    }
  const PuzzleRuleSet* row = FindRuleSet(type);
  p.controlsSeen = !row || ControlsSeen(row->controlSet);
  p.level = g_Profile.level.level;
  p.exp = g_Profile.level.exp;
  memcpy(p.skins, g_Profile.skins.chosen, sizeof p.skins);
  return p;
}

// Into the held record only: it is put back when the playback ends.
void ApplyProfile(const ReplayProfile& p, int type) {
  g_Profile.items.hexa = p.items[kItemHexa];
  g_Profile.items.pairs = p.items[kItemPairs];
  for (int i = 0; i < kEightItems; ++i) g_Profile.items.eight[i] = p.items[kItemEightTurn + i];
  g_Profile.gems = p.gems;
  memcpy(g_Profile.settings.options, p.options, sizeof p.options);
  for (int o = 0; o < 2; ++o)
    for (int b = 0; b < kControlButtons; ++b) {
      const int to = o * kControlsPerOrientation + (type - 1) * kControlButtons + b;
      const int from = o * kControlButtons + b;
      g_Profile.settings.moveX[to] = p.moveX[from];
      g_Profile.settings.moveY[to] = p.moveY[from];
      g_Profile.settings.sizeX[to] = p.sizeX[from];
      g_Profile.settings.sizeY[to] = p.sizeY[from];
    }
  const PuzzleRuleSet* row = FindRuleSet(type);
  if (row && row->controlSet >= 1 && row->controlSet <= kControlPuzzleTypes)
    g_Profile.settings.controlsSeen[row->controlSet - 1] = p.controlsSeen ? 1 : 0;
  g_Profile.level.level = p.level;
  g_Profile.level.exp = p.exp;
  memcpy(g_Profile.skins.chosen, p.skins, sizeof p.skins);
}

std::string PathIn(const std::string& name) { return ReplayDirectory() + name; }

std::string StageBestName(int type, int stage) {
  char name[48];
  snprintf(name, sizeof name, "best-stage-%d-%03d.rpl", type, stage);
  return name;
}

// A kept best is replaced by a better match: stars first, then the score.
bool Better(const Replay& a, const Replay& b) {
  if (a.result.stars != b.result.stars) return a.result.stars > b.result.stars;
  return a.result.score > b.result.score;
}

void KeepBest(const Replay& r, const std::vector<uint8_t>& bytes) {
  char name[64];
  if (r.setup.mode == kModeStage && r.result.stars > 0)
    snprintf(name, sizeof name, "%s", StageBestName(r.setup.type, r.setup.stage).c_str());
  else if (r.setup.mode == kModeClassic)
    snprintf(name, sizeof name, "best-classic-%d.rpl", r.setup.type);
  else
    return;
  Replay old;
  std::string why;
  // An unreadable best (another version, damaged) gives way to this one.
  if (LoadReplayFile(PathIn(name), &old, &why) == 0 && !Better(r, old)) return;
  if (!engine::WriteFileAtomic(PathIn(name), bytes.data(), bytes.size(), &why))
    Trace("error", "\"what\": \"cannot write the replay %s: %s\"", name, why.c_str());
}

void KeepRecent(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> recent;
  if (DIR* d = opendir(ReplayDirectory().c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() == 17 && n.compare(0, 7, "recent-") == 0 && n.compare(13, 4, ".rpl") == 0)
        recent.push_back(n);
    }
    closedir(d);
  }
  std::sort(recent.begin(), recent.end());
  const long last = recent.empty() ? 0 : atol(recent.back().c_str() + 7);
  char name[32];
  snprintf(name, sizeof name, "recent-%06ld.rpl", (last + 1) % 1000000);
  std::string why;
  if (!engine::WriteFileAtomic(PathIn(name), bytes.data(), bytes.size(), &why)) {
    Trace("error", "\"what\": \"cannot write the replay %s: %s\"", name, why.c_str());
    return;
  }
  s_lastKept = PathIn(name);
  Trace("replay", "\"kept\": \"%s\", \"bytes\": %zu, \"frames\": %u, \"inputs\": %zu", name,
        bytes.size(), s_rec.result.frames, s_rec.events.size());
  // The oldest go once there are more than the kept number.
  recent.push_back(name);
  for (size_t i = 0; i + kRecentReplays < recent.size(); ++i) engine::RemoveFile(PathIn(recent[i]));
}

// After the logo's switch the replayed match starts from the launcher.
void StartReplayedMatch() { StartMatch(s_play.setup); }

IProcess* LaunchFactory(int state) {
  SetProcessFactory(nullptr);
  if (state == kProcTitle && s_armed) return NewMatchLauncher(&StartReplayedMatch);
  return CreateProcessFor(state);
}

}  // namespace

std::vector<std::string> CurrentRuleSetNames() {
  int count = 0;
  const PuzzleRuleSet* rows = RuleSets(&count);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(rows[i].name ? rows[i].name : "");
  return names;
}

std::vector<uint8_t> EncodeReplay(const Replay& r) {
  Writer w;
  w.out.assign(kMagic, kMagic + 4);
  w.Byte(kFormat);
  w.Str(r.version);
  w.U(r.ruleSets.size());
  for (const std::string& n : r.ruleSets) w.Str(n);
  WriteSetup(w, r.setup);
  w.U(r.seed);
  w.U(static_cast<uint64_t>(std::max(r.surfaceW, 0))), w.U(static_cast<uint64_t>(std::max(r.surfaceH, 0)));
  w.U(static_cast<uint64_t>(std::min(std::max(r.procTimer, 0), kMaxProcTimer)));
  for (int32_t n : r.profile.items) w.S(n);
  w.S(r.profile.gems);
  for (uint8_t o : r.profile.options) w.Byte(o);
  for (int i = 0; i < kReplayLayoutEntries; ++i)
    w.S(r.profile.moveX[i]), w.S(r.profile.moveY[i]), w.S(r.profile.sizeX[i]), w.S(r.profile.sizeY[i]);
  w.Byte(r.profile.controlsSeen ? 1 : 0);
  w.S(r.profile.level), w.S(r.profile.exp);
  for (uint8_t k : r.profile.skins) w.Byte(k);
  w.S(r.result.score), w.S(r.result.stars), w.S(r.result.winner), w.S(r.result.window);
  w.U(r.result.frames);
  w.U(r.events.size());
  uint32_t at = 0;
  for (const ReplayEvent& e : r.events) {
    w.U(e.frame >= at ? e.frame - at : 0);
    at = std::max(at, e.frame);
    WriteEvent(w, e);
  }
  return w.out;
}

int DecodeReplay(const uint8_t* data, size_t size, Replay* out, std::string* error) {
  auto refuse = [error](const std::string& why) {
    *error = "not a replay this game can read: " + why;
    return 2;
  };
  if (!data || size < 5 || memcmp(data, kMagic, 4) != 0) return refuse("no replay header");
  if (size > kMaxReplayBytes) return refuse("the file is too large");
  const uint8_t format = data[4];
  if (format >= 1 && format < kFormat) return refuse("it was recorded by an older version of the game");
  if (format != kFormat)
    return refuse("replay format " + std::to_string(format) + " is not known");
  Reader r{data + 5, data + size, {}, {}};
  Replay rp;
  rp.version = r.Str();
  const uint64_t rules = r.U();
  if (rules > 64) r.Fail("too many rule sets");
  for (uint64_t i = 0; r.ok() && i < rules; ++i) rp.ruleSets.push_back(r.Str());
  ReadSetup(r, &rp.setup);
  const uint64_t seed = r.U();
  if (seed > UINT32_MAX) r.Fail("the seed is out of range");
  rp.seed = static_cast<uint32_t>(seed);
  for (int* side : {&rp.surfaceW, &rp.surfaceH}) {
    const uint64_t v = r.U();
    if (v > 16384) r.Fail("the surface size is out of range");
    *side = static_cast<int>(v > 16384 ? 0 : v);
  }
  {
    const uint64_t t = r.U();
    if (t > static_cast<uint64_t>(kMaxProcTimer)) r.Fail("the frame timer is out of range");
    rp.procTimer = static_cast<int>(t > static_cast<uint64_t>(kMaxProcTimer) ? 0 : t);
  }
  for (int32_t& n : rp.profile.items) n = static_cast<int32_t>(r.In(0, INT32_MAX, "an item count is out of range"));
  rp.profile.gems = r.In(0, INT64_MAX / 2, "the gems are out of range");
  for (uint8_t& o : rp.profile.options) {
    o = r.Byte();
    if (o > 1) r.Fail("an option is out of range");
  }
  for (int i = 0; i < kReplayLayoutEntries; ++i) {
    rp.profile.moveX[i] = static_cast<int16_t>(r.In(INT16_MIN, INT16_MAX, "a layout value is out of range"));
    rp.profile.moveY[i] = static_cast<int16_t>(r.In(INT16_MIN, INT16_MAX, "a layout value is out of range"));
    rp.profile.sizeX[i] = static_cast<int16_t>(r.In(INT16_MIN, INT16_MAX, "a layout value is out of range"));
    rp.profile.sizeY[i] = static_cast<int16_t>(r.In(INT16_MIN, INT16_MAX, "a layout value is out of range"));
  }
  {
    const uint8_t seen = r.Byte();
    if (seen > 1) r.Fail("the controls page flag is out of range");
    rp.profile.controlsSeen = seen == 1;
  }
  rp.profile.level = static_cast<int32_t>(r.In(1, kMaxReplayLevel, "the level is out of range"));
  rp.profile.exp = static_cast<int32_t>(r.In(0, INT32_MAX, "the experience is out of range"));
  for (uint8_t& k : rp.profile.skins) {
    k = r.Byte();
    if (k >= kMaxReplaySkin) r.Fail("a skin is out of range");
  }
  rp.result.score = r.S();
  rp.result.stars = static_cast<int>(r.In(0, 3, "the stars are out of range"));
  rp.result.winner = static_cast<int>(r.In(-1, 1, "the winner is out of range"));
  rp.result.window = static_cast<int>(r.In(0, 255, "the window is out of range"));
  const uint64_t frames = r.U();
  if (frames > UINT32_MAX) r.Fail("the match is too long");
  rp.result.frames = static_cast<uint32_t>(frames);
  const uint64_t count = r.U();
  // Every input takes two bytes at least: a count past that is a lie.
  if (count > kMaxReplayEvents || count > size) r.Fail("too many inputs");
  uint64_t at = 0;
  for (uint64_t i = 0; r.ok() && i < count; ++i) {
    at += r.U();
    if (at > rp.result.frames) r.Fail("an input comes after the match's end");
    ReplayEvent e;
    e.frame = static_cast<uint32_t>(at);
    if (ReadEvent(r, &e)) rp.events.push_back(e);
  }
  if (r.ok() && r.p != r.end) r.Fail("bytes follow the last input");
  if (!r.ok()) return refuse(r.why);
  *out = std::move(rp);
  return 0;
}

int CheckReplayFits(const Replay& r, std::string* error) {
  if (r.version != SIXFOLD_VERSION) {
    *error = "the replay was recorded by version " + r.version + " of the game, this is " +
             SIXFOLD_VERSION;
    return 2;
  }
  if (r.ruleSets != CurrentRuleSetNames()) {
    *error = "the replay was recorded with another list of rule sets";
    return 2;
  }
  return 0;
}

int LoadReplayFile(const std::string& path, Replay* out, std::string* error) {
  std::vector<uint8_t> buf(kMaxReplayBytes);
  size_t size = 0;
  bool longer = false;
  std::string why;
  const engine::ReadStatus st = engine::ReadFileUpTo(path, buf.data(), buf.size(), &size, &longer, &why);
  if (st != engine::ReadStatus::kRead) {
    *error = st == engine::ReadStatus::kMissing ? "no such file" : "cannot read it: " + why;
    return 2;
  }
  if (longer) {
    *error = "the file is too large for a replay";
    return 2;
  }
  Replay r;
  if (DecodeReplay(buf.data(), size, &r, error) != 0) return 2;
  if (CheckReplayFits(r, error) != 0) return 2;
  *out = std::move(r);
  return 0;
}

bool WriteReplayFile(const std::string& path, const Replay& replay, std::string* why) {
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  return engine::WriteFileAtomic(path, bytes.data(), bytes.size(), why);
}

std::string ReplayDirectory() { return engine::WritablePath() + kDir + "/"; }

std::string BestStageReplayPath(int type, int stage) { return PathIn(StageBestName(type, stage)); }

void BestStageReplaysKept(int type, bool* kept, int count) {
  for (int i = 0; i <= count; ++i) kept[i] = false;
  DIR* d = opendir(ReplayDirectory().c_str());
  if (!d) return;
  char prefix[32];
  const int n = snprintf(prefix, sizeof prefix, "best-stage-%d-", type);
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != static_cast<size_t>(n) + 7 || name.compare(0, n, prefix) != 0 ||
        name.compare(n + 3, 4, ".rpl") != 0)
      continue;
    const std::string digits = name.substr(n, 3);
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const int stage = atoi(digits.c_str());
    if (stage >= 1 && stage <= count) kept[stage] = true;
  }
  closedir(d);
}

std::string ReplayShareName(const Replay& r, long long when) {
  // The rule set's name as the file spells it, held to plain characters:
  // a shared name must carry no path parts whatever the file holds.
  std::string rules;
  const int t = r.setup.type;
  if (t >= 1 && static_cast<size_t>(t) <= r.ruleSets.size())
    for (char c : r.ruleSets[t - 1]) {
      if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) rules += c;
      else if (c >= 'A' && c <= 'Z') rules += static_cast<char>(c - 'A' + 'a');
      if (rules.size() >= 16) break;
    }
  if (rules.empty()) rules = "rules " + std::to_string(std::max(t, 0));
  static const char* const kModes[] = {"story", "stage", "classic", "versus"};
  const int m = r.setup.mode;
  std::string name = "Sixfold " + rules + " " + (m >= kModeStory && m <= kModeVersus ? kModes[m - 1] : "match");
  if (m == kModeStage) name += " " + std::to_string(r.setup.stage);
  else if (m == kModeStory) name += " " + std::to_string(r.setup.storyPosition);
  const time_t tt = static_cast<time_t>(when);
  struct tm tmv;
  char date[32] = "";
  if (gmtime_r(&tt, &tmv)) strftime(date, sizeof date, " %Y-%m-%d %H%M", &tmv);
  return name + date + ".rpl";
}

// ---- hooks -------------------------------------------------------------------

void ReplayMatchBegins(const MatchSetup& setup) {
  s_frames = 0;
  if (s_armed) {
    // The replayed match, or its restart: the held record gets what the
    // recorded match read.
    s_playing = true;
    s_over = false;
    s_next = 0;
    s_recording = false;
    s_restarting = false;
    srand(s_play.seed);
    // The computer players think on the frame timer's multiples: the match
    // and every restart of it start from the timer the recording started on.
    g_ProcTimer = s_play.procTimer;
    HoldRecordForReplay(true);
    ApplyProfile(s_play.profile, s_play.setup.type);
    Trace("replay", "\"playing\": %zu, \"frames\": %u", s_play.events.size(), s_play.result.frames);
    return;
  }
  // Every match starts from a seed of its own, so its recording alone
  // reproduces it.
  const uint32_t seed = static_cast<uint32_t>(rand());
  srand(seed);
  s_rec = Replay();
  s_rec.version = SIXFOLD_VERSION;
  s_rec.ruleSets = CurrentRuleSetNames();
  s_rec.setup = setup;
  s_rec.seed = seed;
  s_rec.surfaceW = s_surfaceW;
  s_rec.surfaceH = s_surfaceH;
  s_rec.procTimer = g_ProcTimer;
  s_rec.profile = ProfileNow(setup.type >= 1 && setup.type <= kPuzzleTypes ? setup.type : 1);
  s_recording = setup.type >= 1 && setup.type <= kPuzzleTypes;
}

void ReplayMatchFrame() {
  ++s_frames;
}

uint32_t ReplayMatchFrames() { return s_frames; }

void ReplayMatchEnds(const ReplayResult& result) {
  if (s_playing) {
    // What the replayed match changed in the record goes, so nothing of the
    // player's own progress is touched.
    s_over = true;
    s_playing = false;
    HoldRecordForReplay(false);
    if (s_watched && !s_restarting) s_watchDone = true;
    return;
  }
  if (!s_recording) return;
  s_recording = false;
  s_rec.result = result;
  s_rec.result.frames = s_frames;
  // No data directory (a unit test's match): nowhere to keep it.
  if (engine::WritablePath().empty() || engine::WritablePath() == "/") return;
  if (!engine::MakeDirs(ReplayDirectory())) {
    Trace("error", "\"what\": \"cannot create the replay directory\"");
    return;
  }
  const std::vector<uint8_t> bytes = EncodeReplay(s_rec);
  KeepRecent(bytes);
  KeepBest(s_rec, bytes);
}

void ReplayNoteInput(const ReplayEvent& e) {
  if (!s_recording || s_rec.events.size() >= kMaxReplayEvents) return;
  ReplayEvent k = e;
  k.frame = s_frames;
  s_rec.events.push_back(k);
}

void ReplayNoteSurface(int w, int h) {
  s_surfaceW = w;
  s_surfaceH = h;
}

const Replay* ReplayInProgress() { return s_recording ? &s_rec : nullptr; }

namespace {

// Checks `replay` and loads its stage file; on success it is the replay to
// play, not started yet.
int PrepareReplay(const Replay& replay, std::string* error, const std::string& path) {
  if (s_armed) {
    *error = "a replay is playing already";
    return 2;
  }
  if (CheckReplayFits(replay, error) != 0) return 2;
  // The stage file the match reads, loaded as the command line's start does.
  MatchStartRequest req;
  req.mode = replay.setup.mode;
  req.type = replay.setup.type;
  req.oppType = replay.setup.oppType >= 1 ? replay.setup.oppType : 1;
  req.level = std::min(std::max(replay.setup.level, 1), kMaxComputerLevel);
  req.stage = replay.setup.mode == kModeStory ? replay.setup.storyPosition : replay.setup.stage;
  req.chapterType = replay.setup.chapterType;
  req.twoPlayers = replay.setup.twoPlayers;
  MatchSetup unused;
  if (BuildMatchStart(req, &unused, error) != 0) return 2;
  if (ValidateMatchSetup(replay.setup, LoadedStages(), error) != 0) return 2;
  s_play = replay;
  s_armed = true;
  s_playing = false;
  s_over = false;
  s_next = 0;
  s_watched = s_watchDone = s_restarting = false;
  s_playPath = path;
  return 0;
}

void BackToTitle() { SetProcess(kProcTitle); }

// While a watched replay is armed: once its match has ended, whatever the
// replayed inputs asked for last (the title, a retry, the next stage) the
// title comes back, and nothing of the replay stays armed.
IProcess* WatchFactory(int state) {
  if (!s_watchDone) return CreateDefaultProcess(state);
  SetProcessFactory(nullptr);
  s_armed = s_watched = s_watchDone = s_playing = s_over = false;
  s_play = Replay();
  s_playPath.clear();
  Trace("replay", "\"watched\": \"over\"");
  // A match asked for here would start for real; a launcher stands in and
  // asks for the title instead.
  if (state == kProcTitle) return CreateDefaultProcess(kProcTitle);
  return NewMatchLauncher(&BackToTitle);
}

}  // namespace

int ArmReplay(const Replay& replay, std::string* error, const std::string& path) {
  if (PrepareReplay(replay, error, path) != 0) return 2;
  SetProcessFactory(LaunchFactory);
  return 0;
}

int WatchReplay(const Replay& replay, std::string* error, const std::string& path) {
  if (PrepareReplay(replay, error, path) != 0) return 2;
  s_watched = true;
  SetProcessFactory(WatchFactory);
  StartMatch(s_play.setup);
  Trace("replay", "\"watched\": \"start\", \"mode\": %d, \"type\": %d, \"stage\": %d",
        s_play.setup.mode, s_play.setup.type, s_play.setup.stage);
  return 0;
}

int WatchReplayFile(const std::string& path, std::string* error) {
  Replay r;
  if (LoadReplayFile(path, &r, error) != 0) return 2;
  return WatchReplay(r, error, path);
}

int WatchMatchJustPlayed(const ReplayResult& result, std::string* error) {
  if (s_armed) {
    *error = "a replay is playing already";
    return 2;
  }
  if (!s_recording) {
    *error = "this match has no recording";
    return 2;
  }
  // Kept as the match's end keeps it; its Free then finds nothing to keep.
  s_lastKept.clear();
  ReplayMatchEnds(result);
  return WatchReplay(s_rec, error, s_lastKept);
}

const std::string& ReplayFilePlayed() { return s_playPath; }

bool ReplayWatched() { return s_armed && s_watched; }

void LeaveWatchedReplay() {
  if (!ReplayWatched()) return;
  // The match that has not ended yet ends at the switch; one that has
  // leaves through the factory all the same.
  s_watchDone = !s_playing;
  SetProcess(kProcTitle);
}

bool ReplayPlaying() { return s_playing && !s_over; }

bool ReplayArmed() { return s_armed; }

bool NextReplayInput(ReplayEvent* out) {
  if (!ReplayPlaying() || s_next >= s_play.events.size()) return false;
  if (s_play.events[s_next].frame > s_frames) return false;
  *out = s_play.events[s_next++];
  return true;
}

bool ReplayPlaybackOver() {
  // Past the last recorded frame nothing the player did is known.
  if (s_playing && !s_over && s_next >= s_play.events.size() && s_frames >= s_play.result.frames)
    s_over = true;
  return s_armed && s_over;
}

const Replay* ReplayBeingPlayed() { return s_armed ? &s_play : nullptr; }

void RestartReplayMatch() {
  if (!s_armed) return;
  s_over = false;
  s_restarting = true;
  StartMatch(s_play.setup);
}

int ReplayMovesLanded() {
  const CGame* game = g_ProcState == kProcGame ? CGame::Current() : nullptr;
  return game && game->puzzle[0] ? game->puzzle[0]->movesLanded : 0;
}

void SetReplayFrameStep(void (*step)()) { s_frameStep = step; }

int SeekReplayMove(int n) {
  if (!s_armed || !s_frameStep) return -1;
  n = std::max(n, 0);
  // The match starts again at once, not at the next frame's process switch,
  // so the frames below run the new one.
  StartMatch(s_play.setup);
  NextState = -1;
  IProcess* old = g_Proc;
  s_restarting = true;
  if (old) old->Free();
  g_ProcState = kProcGame;
  g_Proc = CreateDefaultProcess(kProcGame);
  if (g_Proc != old) delete old;
  if (g_Proc) g_Proc->Init();
  s_over = false;
  // Bounded by the recording: a count it never reaches ends at its last frame.
  while (ReplayPlaying() && ReplayMovesLanded() < n && s_frames < s_play.result.frames &&
         g_ProcState == kProcGame && NextState == -1)
    s_frameStep();
  const int reached = ReplayMovesLanded();
  Trace("replay", "\"seek\": %d, \"reached\": %d, \"frames\": %u", n, reached, s_frames);
  return reached;
}

namespace {
ReplayShareFn s_share = nullptr;
}  // namespace

void SetReplayShare(ReplayShareFn share) { s_share = share; }

bool ReplaySharingAvailable() { return s_share != nullptr; }

bool ShareReplay(const std::string& path, std::string* where) {
  if (!s_share) {
    if (where) *where = "Sharing is not available here";
    return false;
  }
  return s_share(path, where);
}
