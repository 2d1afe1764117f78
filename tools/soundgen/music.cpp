// The music sequencer: parses a song's chord and melody strings, plays them
// with lead, harmony, arpeggio, pad, bass and drum voices on a sixteenth grid,
// and folds the tails of the last bar onto the first so the piece loops.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "recipes.h"

namespace sg {
namespace {

// Turns a Song into a finished stereo loop. RenderSong first flattens the sections into one chord
// per sixteenth, a list of melody notes and facts about each bar, failing on bad data before any
// sound is made. The voices then render into five separate buffers, with Timeline turning grid
// steps into sample positions. Those buffers are levelled, given echo, summed, folded at the loop
// point and limited, in that order. MusicRecipes wraps each song as a job that finds its score by
// name.
constexpr int kGrid = 16;  // sixteenths a bar

struct Chord {
  int root = 0;  // pitch class
  std::vector<int> iv;
};

struct Note {
  // Step counts sixteenths from the start of the song, not of the bar, and len is in sixteenths
  // too.
  int step, len, midi;
};

// Bass patterns, one bar of sixteenths: R root, O octave, 5 fifth, 3 third, - hold, . rest.
const char* const kBass[] = {
    "R-R-R-R-R-R-O-R-",  // 0 pumping eighths
    "R--.5--.O--.5--.",  // 1 bounce
    "R--R--R-.-R-O-5-",  // 2 syncopated
    "R-------5---O---",  // 3 slow
    "R---5---R---5---",  // 4 march
    "R-OR-OR-R-OR-OR-",  // 5 driving
};

// Drum grooves: kick, snare, closed hat, open hat. x hit, o soft.
struct Groove { const char *k, *s, *h, *o; };
// Each string needs a character for each of the kGrid steps, because the drum loop indexes 0 to 15
// without looking for the end.
const Groove kGrooves[] = {
    {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"},  // 0 pop
    {"x...x...x...x...", "....x.......x...", "x...x...x...x...", "..x...x...x...x."},  // 1 four on the floor
    {"x.........x.....", "........x.......", "x.x.x.x.x.x.x.x.", "................"},  // 2 half time
    {"x.....x...x.....", "....x.......x..o", "x.oxx.oxx.oxx.ox", "................"},  // 3 bounce
    {"x...x...x...x...", "..o.x.o...o.x.oo", "x.x.x.x.x.x.x.x.", "................"},  // 4 march
    {"x...x...x...x.x.", "....x.......x...", "xoxoxoxoxoxoxoxo", "..............x."},  // 5 drive
};
// Replaces the section's groove for a whole bar. The hats stop after step 6, leaving the second
// half to the snare roll.
const Groove kFill = {"x.......x.......", "....x...x.x.xxxx", "x.x.x.x.........", "................"};

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& err, const std::string& what) {
  err = what;
  return false;
}

std::vector<std::string> Tokens(const char* s) {
  std::vector<std::string> out;
  // bar lines need no spaces around them (adjacent literals join as "a5 |g5")
  std::string text;
  // A null string is read as empty and gives no tokens.
  for (const char* c = s ? s : ""; *c; ++c) {
    if (*c == '|') text += " | ";
    else text += *c;
  }
  std::istringstream in(text);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// Splits "a b | c d" into bars; every bar must hold exactly `per` tokens.
bool Bars(const char* s, int per, std::vector<std::string>& flat, int& bars, std::string& err) {
  int inBar = 0;
  bars = 0;
  for (auto& t : Tokens(s)) {
    if (t == "|") {
      // The count is checked at the bar line, so an empty bar between two lines fails as well.
      if (inBar != per) return Fail(err, "bar " + std::to_string(bars + 1) + " has " + std::to_string(inBar) + " steps");
      ++bars;
      inBar = 0;
      continue;
    }
    flat.push_back(t);
    ++inBar;
  }
  // The last bar may end with or without a bar line. After a closing line inBar is 0 and no extra
  // bar is counted.
  if (inBar != 0 && inBar != per) return Fail(err, "last bar has " + std::to_string(inBar) + " steps");
  if (inBar) ++bars;
  return true;
}

// Reads a letter and an optional accidental at i and moves i past them, so the caller can parse
// what follows. Returns 0 to 11, or -1 with i unmoved. For "bb3" the first b gives 11, the second
// is a flat because a character follows it, and the result is 10 with i at the 3.
int PitchClass(const std::string& s, size_t& i) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
  if (i >= s.size()) return -1;
  char c = char(std::tolower(static_cast<unsigned char>(s[i])));
  if (c < 'a' || c > 'g') return -1;
  int pc = base[c - 'a'];
  ++i;
  if (i < s.size() && s[i] == '#') { ++pc; ++i; }
  else if (i < s.size() && s[i] == 'b' && i + 1 < s.size()) { --pc; ++i; }  // "b" alone is the note B
  return (pc + 12) % 12;
}

// Places pitch class pc at or above lo, below lo + 12.
int InRange(int pc, int lo) { return lo + ((pc - lo) % 12 + 12) % 12; }

// Folds the chord into the octave starting at lo, sorted and without repeats, so the result is
// often an inversion. C major from 55 gives 55, 60, 64: G, C, E.
std::vector<int> ChordTones(const Chord& c, int lo) {
  std::vector<int> v;
  for (int iv : c.iv) v.push_back(InRange((c.root + iv) % 12, lo));
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Builds the tone for one melody note; patch numbers outside 0 to 5 get the last sound. RenderSong
// later scales the whole lead buffer to a fixed level, so a patch's gain doesn't change how loud
// the tune is in the mix.
Tone LeadPatch(int patch, int midi, double gate) {
  Tone t;
  t.hz = MidiHz(midi);
  t.gate = gate;
  switch (patch) {
    case 0:  // bright pulse with a sine shimmer
      t.wave = Wave::Pulse; t.duty = 0.25f; t.octaveUp = 0.15f;
      t.env = {0.004f, 0.25f, 0.6f, 0.12f}; t.cutoff = 3500; t.cutoffEnv = 3000; t.cutoffDecay = 0.2f;
      t.vibDepth = 0.15f; t.vibDelay = 0.18f; t.gain = 0.28f;
      break;
    case 1:  // square lead
      t.wave = Wave::Square;
      t.env = {0.003f, 0.2f, 0.55f, 0.1f}; t.cutoff = 3000; t.cutoffEnv = 2500; t.cutoffDecay = 0.15f;
      t.vibDepth = 0.12f; t.vibDelay = 0.2f; t.gain = 0.22f;
      break;
    case 2:  // marimba
      t.wave = Wave::Triangle; t.octaveUp = 0.3f;
      t.env = {0.002f, 0.3f, 0.0f, 0.2f}; t.gain = 0.55f;
      break;
    case 3:  // warm saw lead
      t.wave = Wave::Saw; t.detune = 7;
      t.env = {0.01f, 0.3f, 0.7f, 0.15f}; t.cutoff = 2400; t.cutoffEnv = 3000; t.cutoffDecay = 0.2f;
      t.vibDepth = 0.2f; t.vibDelay = 0.2f; t.gain = 0.26f;
      break;
    case 4:  // soft electric piano
      t.wave = Wave::Sine; t.octaveUp = 0.25f;
      t.env = {0.005f, 0.7f, 0.25f, 0.35f}; t.vibDepth = 0.06f; t.vibRate = 4.5f; t.gain = 0.45f;
      break;
    case 5:  // short chip pulse
      t.wave = Wave::Pulse; t.duty = 0.125f;
      t.env = {0.002f, 0.12f, 0.35f, 0.06f}; t.cutoff = 5000; t.gain = 0.3f;
      break;
    default:  // wide supersaw
      t.wave = Wave::Saw; t.detune = 12; t.sub = 0.2f;
      t.env = {0.008f, 0.3f, 0.7f, 0.15f}; t.cutoff = 3000; t.cutoffEnv = 4000; t.cutoffDecay = 0.2f;
      t.vibDepth = 0.18f; t.vibDelay = 0.22f; t.gain = 0.24f;
      break;
  }
  return t;
}

struct Timeline {
  double sixteenth;  // seconds
  float swing;
  size_t At(int step) const {
    // Only steps 2, 6, 10 and 14 of a bar are delayed. With swing 0.3 at 108 bpm, step 2 starts at
    // 2.3 sixteenths, about 0.319 s. Rounding is done on the absolute position, so errors don't
    // add up over the song.
    double s = step + ((step % 4) == 2 ? swing : 0.0f);
    return size_t(std::llround(s * sixteenth * kRate));
  }
  // Measures between two swung positions, so lengths follow the shuffle: with swing 0.3, two steps
  // from step 0 last 2.3 sixteenths and two from step 2 last 1.7.
  double Len(int step, int len) const { return double(At(step + len) - At(step)) / kRate; }
};

}  // namespace

// Accepts a pitch and exactly one octave digit, and returns -1 for anything else. "a4" gives 12 *
// 5 + 9 = 69, and "c5" gives 72.
int ParseNote(const std::string& tok) {
  size_t i = 0;
  int pc = PitchClass(tok, i);
  if (pc < 0 || i + 1 != tok.size() || !std::isdigit(static_cast<unsigned char>(tok[i]))) return -1;
  return 12 * (tok[i] - '0' + 1) + pc;
}

bool ParseChord(const std::string& sym, int& root, std::vector<int>& iv) {
  static const struct { const char* q; std::vector<int> iv; } kinds[] = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},  {"sus4", {0, 5, 7}},
      {"sus2", {0, 2, 7}},      {"add9", {0, 4, 7, 14}}, {"dim", {0, 3, 6}},
      {"6", {0, 4, 7, 9}},
  };
  // Demanding a capital root keeps melody-style names out of the chord strings.
  if (sym.empty() || !std::isupper(static_cast<unsigned char>(sym[0]))) return false;
  size_t i = 0;
  std::string s = sym;
  // the flat sign after a capital root is "b", never the note B
  if (s.size() > 1 && s[1] == 'b') s[1] = '\x01';
  // The marker put in place of the flat passes through PitchClass untouched and is handled below.
  // "Bb" thus gives 11, then (11 + 11) % 12 = 10, and leaves an empty quality, which means major.
  int pc = PitchClass(s, i);
  if (pc < 0) return false;
  if (i < s.size() && s[i] == '\x01') { pc = (pc + 11) % 12; ++i; }
  // The quality must match a table entry in full. The outputs are written only on a match.
  std::string q = sym.substr(i);
  for (auto& k : kinds)
    if (q == k.q) { root = pc; iv = k.iv; return true; }
  return false;
}

bool RenderSong(const Song& song, Buf& out, std::string& err) {
  // The melody grid must divide 16, so 1, 2, 4, 8 and 16 pass. With 8, each token covers two
  // sixteenths.
  if (song.bpm < 40 || song.bpm > 240 || song.melodySteps <= 0 || kGrid % song.melodySteps)
    return Fail(err, "bad tempo or melody grid");
  const int mStep = kGrid / song.melodySteps;
  Timeline tl{60.0 / song.bpm / 4.0, song.swing};

  // Flatten sections into per-step chords, melody notes and per-bar section info.
  std::vector<Chord> chordAt;
  std::vector<Note> melody;
  std::vector<const Section*> barSection;
  std::vector<bool> barLast, barFirst;
  for (size_t si = 0; si < song.sections.size(); ++si) {
    const Section& sec = song.sections[si];
    std::string where = std::string(song.name) + " section " + std::to_string(si + 1) + ": ";
    // These numbers later index the pattern tables directly, so the range is checked here.
    if (sec.groove < 0 || sec.groove >= int(std::size(kGrooves)) || sec.bass < 0 || sec.bass >= int(std::size(kBass)))
      return Fail(err, where + "bad groove or bass pattern");
    int bars = 0;
    std::vector<std::string> chords;
    for (auto& t : Tokens(sec.chords)) if (t != "|") chords.push_back(t);
    bars = int(chords.size());
    // Must be taken before this section's bars are added: after one eight-bar section it is 128.
    int base = int(barSection.size()) * kGrid;
    for (int b = 0; b < bars; ++b) {
      std::vector<std::string> halves;
      std::stringstream ss(chords[b]);
      std::string h;
      while (std::getline(ss, h, ',')) halves.push_back(h);
      if (halves.empty() || halves.size() > 2) return Fail(err, where + "bad chord bar " + chords[b]);
      for (int s = 0; s < kGrid; ++s) {
        Chord c;
        // A split bar such as "F,G" changes chord at step 8. A single chord fills all 16 steps.
        const std::string& sym = halves[halves.size() == 2 && s >= kGrid / 2 ? 1 : 0];
        if (!ParseChord(sym, c.root, c.iv)) return Fail(err, where + "bad chord " + sym);
        chordAt.push_back(c);
      }
      barSection.push_back(&sec);
      barFirst.push_back(b == 0);
      barLast.push_back(b == bars - 1);
    }
    std::vector<std::string> steps;
    int mbars = 0;
    if (!Bars(sec.melody, song.melodySteps, steps, mbars, err)) return Fail(err, where + "melody " + err);
    // Melody steps look up chords and sections by position, so both strings must cover the same
    // number of bars.
    if (mbars != bars) return Fail(err, where + "melody has " + std::to_string(mbars) + " bars, chords " + std::to_string(bars));
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string& t = steps[i];
      int step = base + int(i) * mStep;
      if (t == "-") {
        // A hold lengthens the last note only if that note ends exactly here, so a hold after a
        // rest adds nothing. The list runs across sections, so a hold at the start of one can
        // extend the last note of the section before.
        if (!melody.empty() && melody.back().step + melody.back().len == step) melody.back().len += mStep;
        continue;
      }
      if (t == ".") continue;
      int m = ParseNote(t);
      if (m < 0) return Fail(err, where + "bad note " + t);
      melody.push_back({step, mStep, m});
    }
  }
  const int total = int(chordAt.size());
  if (total == 0) return Fail(err, std::string(song.name) + ": empty song");
  const size_t loop = tl.At(total);
  // Room past the loop point for releases and echoes, which WrapTail folds back onto the start.
  const size_t tail = Secs(5.0);

  Buf lead(loop + tail), arp(loop + tail), pad(loop + tail), bass(loop + tail), drums(loop + tail);
  // The seed comes from the tempo alone, so runs repeat exactly. Drum hits draw from this one
  // sequence in order; adding or removing a snare, hat, clap or crash changes the noise of the
  // later hits.
  Rng rng(0x51f7u + uint32_t(song.bpm * 10));

  for (const Note& n : melody) {
    const Section* sec = barSection[n.step / kGrid];
    // The tenth left silent lets a repeated pitch be heard as a new note.
    double gate = tl.Len(n.step, n.len) * 0.9;
    Tone t = LeadPatch(song.lead, n.midi, gate);
    t.pan = 0.05f;
    Render(lead, tl.At(n.step), t);
    if (sec->parts & kHarmony) {
      // the highest chord tone at least a minor third below the melody
      std::vector<int> tones = ChordTones(chordAt[n.step], n.midi - 12);
      // The tones rise, so the last one that passes is the highest. For e5 (76) over C the
      // candidates are 64, 67 and 72, the limit is 73, and c5 is taken.
      int h = -1;
      for (int x : tones) if (x <= n.midi - 3) h = x;
      if (h > 0) {
        Tone u = LeadPatch(song.lead, h, gate);
        u.gain *= 0.5f;
        u.pan = -0.35f;
        Render(lead, tl.At(n.step), u);
      }
    }
  }

  for (int bar = 0; bar * kGrid < total; ++bar) {
    const Section* sec = barSection[bar];
    int s0 = bar * kGrid;
    // pad: one sustained voicing per chord change
    if (sec->parts & kPad) {
      int s = s0;
      while (s < s0 + kGrid) {
        // The search for the same chord stops at the bar line, so the pad is struck again in each
        // bar even when the harmony stays.
        int e = s + 1;
        while (e < s0 + kGrid && chordAt[e].root == chordAt[s].root && chordAt[e].iv == chordAt[s].iv) ++e;
        std::vector<int> tones = ChordTones(chordAt[s], 55);
        float pan = -0.5f;
        for (int m : tones) {
          Tone t;
          t.wave = Wave::Saw; t.detune = 10;
          t.hz = MidiHz(m);
          t.gate = tl.Len(s, e - s);
          t.env = {0.08f, 0.6f, 0.75f, 0.25f};
          t.cutoff = 1500.0f;
          t.gain = 0.07f;
          t.pan = pan;
          // Spreads the voices evenly from -0.5 to 0.5: three tones sit at -0.5, 0 and 0.5. The
          // max avoids dividing by zero for a single tone.
          pan += 1.0f / std::max<size_t>(1, tones.size() - 1);
          Render(pad, tl.At(s), t);
        }
        s = e;
      }
    }
    // arpeggio: chord tones on every sixteenth
    if (sec->parts & kArp) {
      for (int s = s0; s < s0 + kGrid; ++s) {
        std::vector<int> tones = ChordTones(chordAt[s], 72);
        // Adding the lowest tone an octave up closes the figure, so a triad gives four notes and a
        // seventh chord five.
        tones.push_back(tones.front() + 12);
        int k = int(tones.size()), i = s % kGrid, idx;
        // With four notes p is 6, and the index runs 0, 1, 2, 3, 2, 1 without repeating either
        // end. Counting from the bar start restarts the figure in each bar.
        if (song.arpMode == 1) { int p = 2 * k - 2; idx = i % p; if (idx >= k) idx = p - idx; }
        else if (song.arpMode == 2) { const int br[4] = {0, 2, 1, 3}; idx = br[i % 4] % k; }
        else idx = i % k;
        Tone t;
        t.wave = Wave::Pulse; t.duty = 0.125f;
        t.hz = MidiHz(tones[idx]);
        t.gate = tl.sixteenth * 0.6;
        t.env = {0.001f, 0.07f, 0.0f, 0.05f};
        t.cutoff = 4500.0f;
        t.gain = 0.1f;
        t.pan = (s % 2) ? 0.45f : -0.45f;
        Render(arp, tl.At(s), t);
      }
    }
    // bass
    const char* bp = kBass[sec->bass];
    for (int i = 0; i < kGrid; ++i) {
      char c = bp[i];
      if (c == '-' || c == '.') continue;
      int len = 1;
      while (i + len < kGrid && bp[i + len] == '-') ++len;
      // The chord is read where the note begins, so in a split bar a note from step 8 on follows
      // the second chord.
      const Chord& ch = chordAt[s0 + i];
      int root = InRange(ch.root, 38);  // D2..C#3: the sub octave stays above 36 Hz
      // R keeps the root. A 3 becomes a minor third when the chord contains interval 3, otherwise
      // a major third.
      int m = root;
      if (c == 'O') m = root + 12;
      else if (c == '5') m = root + 7;
      else if (c == '3') m = root + (std::find(ch.iv.begin(), ch.iv.end(), 3) != ch.iv.end() ? 3 : 4);
      Tone t;
      t.wave = Wave::Pulse; t.duty = 0.5f; t.sub = 0.6f;
      t.hz = MidiHz(m);
      t.gate = tl.Len(s0 + i, len) * 0.85;
      t.env = {0.003f, 0.25f, 0.55f, 0.05f};
      t.cutoff = 650.0f; t.cutoffEnv = 1600.0f; t.cutoffDecay = 0.07f;
      t.gain = 0.3f;
      Render(bass, tl.At(s0 + i), t);
    }
    // drums; the last bar of each section plays a fill, the first a crash
    const Groove& g = barLast[bar] ? kFill : kGrooves[sec->groove];
    for (int i = 0; i < kGrid; ++i) {
      size_t at = tl.At(s0 + i);
      float accent = (i % 4 == 0) ? 1.0f : 0.8f;
      if (g.k[i] == 'x') Kick(drums, at, 0.85f);
      if (g.s[i] != '.') {
        // In a fill the hits after step 8 swell: the factor is 0.85 at step 10 and 0.975 at step
        // 15.
        float v = (g.s[i] == 'x' ? 0.55f : 0.2f) * (barLast[bar] && i > 8 ? 0.6f + 0.05f * i / 2 : 1.0f);
        Snare(drums, at, v, rng.NextU(), 0.05f);
        if (song.clap && g.s[i] == 'x') Clap(drums, at, 0.35f, rng.NextU(), -0.05f);
      }
      if (g.h[i] != '.') Hat(drums, at, (g.h[i] == 'x' ? 0.17f : 0.09f) * accent, false, rng.NextU(), 0.25f);
      if (g.o[i] != '.') Hat(drums, at, 0.13f, true, rng.NextU(), 0.25f);
    }
    if (barFirst[bar]) Crash(drums, tl.At(s0), 0.2f, rng.NextU(), 1.8f);
  }

  // Level each part to its place in the mix, whatever its patch: the tune on
  // top, bass and drums under it, arpeggio and pad as a bed. A calm song
  // leans on the pad and pulls the drums back.
  bool calm = song.bpm < 105;
  // The targets are RMS levels in decibels, with calm meaning a tempo below 105.
  const struct { Buf* bus; float db; } mix[] = {
      {&lead, -17.0f}, {&arp, -26.5f}, {&pad, calm ? -23.0f : -25.5f},
      {&bass, -19.5f}, {&drums, calm ? -21.5f : -18.5f}};
  for (auto& m : mix) {
    double r = Rms(*m.bus);
    // A part the song never uses has an RMS of 0 and is skipped, which avoids a division by zero.
    if (r > 0.0) Scale(*m.bus, float(DbToLin(m.db) / r));
  }
  // Echo comes after levelling, so the repeats don't affect the measured level, and before
  // WrapTail, so repeats past the end carry over to the start.
  Echo(lead, tl.sixteenth * 3.0, 0.3f, 0.22f);
  Echo(arp, tl.sixteenth * 2.0, 0.25f, 0.2f);
  out = Buf(loop + tail);
  out.Mix(lead, 0, 1.0f);
  out.Mix(arp, 0, 1.0f);
  out.Mix(pad, 0, 1.0f);
  out.Mix(bass, 0, 1.0f);
  out.Mix(drums, 0, 1.0f);
  // Folding adds the tail to the opening bars, so it has to precede the final level and the
  // limiter.
  WrapTail(out, loop);

  double rms = Rms(out);
  if (rms <= 0.0) return Fail(err, std::string(song.name) + ": silent");
  Scale(out, float(DbToLin(-16.5f) / rms));
  // Samples up to about 0.50 pass unchanged, and peaks above that bend towards about 0.84.
  SoftLimit(out, DbToLin(-6.0f), DbToLin(-1.5f));
  return true;
}

std::vector<Recipe> MusicRecipes() {
  std::vector<Recipe> out;
  for (const Song& s : Songs())
    out.push_back({s.name, true, [](const std::string& name, Buf& b, std::string& err) {
                     // Recipe::make is a plain function pointer, so the lambda can't capture its
                     // song and looks it up by name. With two equal names the first would be
                     // rendered for both.
                     for (const Song& song : Songs())
                       if (name == song.name) return RenderSong(song, b, err);
                     err = "no song " + name;
                     return false;
                   }});
  return out;
}

}  // namespace sg
