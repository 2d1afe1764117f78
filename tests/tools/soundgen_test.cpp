// The generated sounds as the game will hear them: decoded through SDL2_mixer
// from the build's asset directory, checked for presence, length, level and
// clean loop seams; and the generator checked for byte-identical reruns.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kSoundDir = std::string(SIXFOLD_ASSETS) + "/sound/";

struct Expect {
  const char* name;
  double minSec, maxSec;
  bool loops;  // played on the music channel, repeating
};

const Expect kSounds[] = {
    {"0_title", 40, 90, true},          {"0_ingamebg_1", 40, 90, true},
    {"0_ingamebg_2", 40, 90, true},     {"0_ingamebg_3", 40, 90, true},
    {"0_ingamebg_4", 40, 90, true},     {"0_ingamebg_5", 40, 90, true},
    {"0_ingamebg_6", 40, 90, true},     {"1_click", 0.05, 3, false},
    {"2_bomb", 0.05, 3, false},         {"3_lineclear", 0.05, 3, false},
    {"4_move", 0.05, 3, false},         {"5_drop", 0.05, 3, false},
    {"6_mission2", 0.05, 3, false},     {"7_useitem", 0.05, 3, false},
    {"8_clear", 0.05, 3, false},        {"9_gameover", 0.05, 3, false},
    {"10_ready", 0.05, 3, false},       {"11_go", 0.05, 3, false},
    {"12_levelup", 0.05, 3, false},     {"13_timer", 0.05, 3, false},
    {"14_attack_face", 0.05, 3, false}, {"15_gauge", 0.05, 3, true},
    {"24_buy", 0.05, 3, false},         {"25_star", 0.05, 3, false},
    {"26_hurry", 0.05, 3, false},
};

// Stereo frames, samples in -1..1.
struct Pcm {
  std::vector<float> s;  // interleaved L R
  size_t Frames() const { return s.size() / 2; }
  double Seconds() const { return double(Frames()) / 44100.0; }
};

class SoundFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    open_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  static void TearDownTestSuite() {
    if (open_) Mix_CloseAudio();
    SDL_Quit();
  }
  static bool Decode(const std::string& name, Pcm& out) {
    Mix_Chunk* c = Mix_LoadWAV((kSoundDir + name + ".mp3").c_str());
    if (!c) return false;
    const int16_t* p = reinterpret_cast<const int16_t*>(c->abuf);
    out.s.assign(p, p + c->alen / 2);
    Mix_FreeChunk(c);
    for (float& v : out.s) v /= 32768.0f;
    return !out.s.empty();
  }
  static bool open_;
};
bool SoundFiles::open_ = false;

double Db(double x) { return 20.0 * std::log10(std::max(x, 1e-9)); }

TEST_F(SoundFiles, EverySoundDecodesWithSensibleLengthAndLevel) {
  ASSERT_TRUE(open_) << SDL_GetError();
  for (const Expect& e : kSounds) {
    SCOPED_TRACE(e.name);
    Pcm pcm;
    ASSERT_TRUE(Decode(e.name, pcm)) << Mix_GetError();
    EXPECT_GE(pcm.Seconds(), e.minSec);
    EXPECT_LE(pcm.Seconds(), e.maxSec);
    double peak = 0.0, sum = 0.0;
    for (float v : pcm.s) { peak = std::max(peak, double(std::fabs(v))); sum += double(v) * v; }
    double rms = std::sqrt(sum / double(pcm.s.size()));
    bool music = e.maxSec > 3;
    // effects keep a decibel of headroom; music only has to stay off full scale
    EXPECT_LE(Db(peak), music ? -0.5 : -1.0);
    EXPECT_GT(Db(rms), -40.0) << "nearly silent";
    if (music) {
      EXPECT_NEAR(Db(rms), -17.0, 1.5);
    }
  }
}

// A loop's last frame must flow into its first: the jump across the seam may
// be no larger than the steps the sound itself makes from sample to sample.
TEST_F(SoundFiles, LoopingSoundsJoinWithoutAJump) {
  ASSERT_TRUE(open_) << SDL_GetError();
  for (const Expect& e : kSounds) {
    if (!e.loops) continue;
    SCOPED_TRACE(e.name);
    Pcm pcm;
    ASSERT_TRUE(Decode(e.name, pcm));
    size_t n = pcm.Frames();
    ASSERT_GT(n, 4u);
    for (int ch = 0; ch < 2; ++ch) {
      std::vector<float> steps;
      for (size_t i = 0; i + 1 < n; ++i) steps.push_back(std::fabs(pcm.s[2 * (i + 1) + ch] - pcm.s[2 * i + ch]));
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      float typical = steps[steps.size() * 99 / 100];
      float seam = std::fabs(pcm.s[ch] - pcm.s[2 * (n - 1) + ch]);
      EXPECT_LE(seam, std::max(typical, 0.01f)) << "channel " << ch;
    }
  }
  // the gauge is sparse: its ends sit at silence
  Pcm gauge;
  ASSERT_TRUE(Decode("15_gauge", gauge));
  EXPECT_LT(std::fabs(gauge.s.front()), 0.01f);
  EXPECT_LT(std::fabs(gauge.s.back()), 0.01f);
}

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The generator lives next to the assets in the build tree.
TEST(Soundgen, RerunsGiveIdenticalBytes) {
  std::string bin = std::string(SIXFOLD_ASSETS) + "/../tools/soundgen/soundgen";
  if (!std::ifstream(bin).good()) GTEST_SKIP() << "no soundgen binary at " << bin;
  const char* names[] = {"2_bomb", "15_gauge", "25_star", "0_ingamebg_3"};
  std::string base = ::testing::TempDir() + "soundgen_rerun_";
  for (const char* run : {"a", "b"}) {
    std::string dir = base + run;
    std::string cmd = "mkdir -p '" + dir + "' && '" + bin + "' '" + dir + "'";
    for (const char* n : names) cmd += std::string(" ") + n;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  for (const char* n : names) {
    SCOPED_TRACE(n);
    std::vector<char> a = ReadAll(base + "a/" + n + ".mp3"), b = ReadAll(base + "b/" + n + ".mp3");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b);
  }
}

TEST(Soundgen, RejectsUnknownNamesAndMissingArguments) {
  std::string bin = std::string(SIXFOLD_ASSETS) + "/../tools/soundgen/soundgen";
  if (!std::ifstream(bin).good()) GTEST_SKIP() << "no soundgen binary at " << bin;
  std::string dir = ::testing::TempDir();
  EXPECT_NE(std::system(("'" + bin + "' '" + dir + "' 99_nosuch 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system(("'" + bin + "' 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system(("'" + bin + "' /nonexistent/dir 1_click 2>/dev/null").c_str()), 0);
}

}  // namespace
