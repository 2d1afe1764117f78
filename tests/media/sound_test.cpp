// Sound: the option switches, looping plays on the music channel, Stop and
// slot limits against the silent backend, and the mixer backend on SDL's
// dummy audio driver when it opens.
#include "media/sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <string>

#include "media/engine/engine.h"
#include "media_fixture.h"
#include "ui/ui_globals.h"

namespace mediatest {
namespace {

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = engine::CreateSilentAudio();
    engine::SetAudio(audio);
    for (const char* name : {"0_title", "1_click", "5_drop", "15_gauge"})
      assets.Write(std::string("sound/") + name + ".mp3", {1, 2, 3});
    g_GameOption[0] = g_GameOption[1] = 1;
    sound = new Sound();
    sound->Load(0, "0_title");
    sound->Load(1, "1_click");
    sound->Load(5, "5_drop");
    sound->Load(15, "15_gauge");
  }
  void TearDown() override {
    delete sound;
    g_GameOption[0] = g_GameOption[1] = 1;
  }
  ScratchAssets assets;
  engine::AudioBackend* audio = nullptr;  // owned by the engine
  Sound* sound = nullptr;
};

TEST_F(SoundTest, SlotsHoldFullPathsAndMissingFilesStayEmpty) {
  EXPECT_EQ(std::string(sound->GetPath(5)), engine::FullPathForAsset("sound/5_drop.mp3"));
  EXPECT_EQ(sound->GetEffectId(5), -1);
  sound->Load(7, "7_useitem");  // not shipped
  EXPECT_STREQ(sound->GetPath(7), "");
  sound->Play(7, false);
  EXPECT_EQ(sound->GetEffectId(7), -1);
  sound->Load(5, "absent");  // loading over a slot replaces it
  EXPECT_STREQ(sound->GetPath(5), "");
  sound->Load(-1, "1_click");
  sound->Load(kSoundSlots, "1_click");
  EXPECT_STREQ(sound->GetPath(kSoundSlots), "");
}

TEST_F(SoundTest, EffectSwitch) {
  sound->Play(5, false);
  const int first = sound->GetEffectId(5);
  EXPECT_GE(first, 0);
  sound->Play(5, false);
  EXPECT_NE(sound->GetEffectId(5), first);
  const int kept = sound->GetEffectId(5);
  g_GameOption[1] = 0;
  sound->Play(5, false);
  EXPECT_EQ(sound->GetEffectId(5), kept);
  // Effects off also silences a looping effect, but not the music.
  sound->Play(15, true);
  EXPECT_FALSE(audio->IsMusicPlaying());
  sound->Play(0, true);
  EXPECT_TRUE(audio->IsMusicPlaying());
}

TEST_F(SoundTest, MusicSwitchAndTheMusicChannel) {
  g_GameOption[0] = 0;
  sound->Play(0, true);
  EXPECT_FALSE(audio->IsMusicPlaying());
  // The looping gauge sound goes by the effect switch.
  sound->Play(15, true);
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_EQ(sound->GetEffectId(15), -1);  // not an effect play
  sound->Stop(3);  // any slot stops the music channel
  EXPECT_FALSE(audio->IsMusicPlaying());
  g_GameOption[0] = 1;
  sound->Play(0, true);
  sound->PauseMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());
  sound->Play(0, true);  // no resume: the next looping play starts it again
  EXPECT_TRUE(audio->IsMusicPlaying());
}

TEST_F(SoundTest, SlotsOutsideTheRangeAreIgnored) {
  for (int slot : {50, 51, -1, 1000}) {
    sound->Play(slot, false);
    sound->Play(slot, true);
    EXPECT_EQ(sound->GetEffectId(slot), -1);
  }
  EXPECT_FALSE(audio->IsMusicPlaying());
}

// A 0.1 s silent mono WAV, which SDL_mixer decodes as music and as an effect.
std::vector<uint8_t> SilentWav() {
  const uint32_t rate = 8000, samples = 800, bytes = samples * 2;
  std::vector<uint8_t> w;
  auto u32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back((v >> (8 * i)) & 0xFF); };
  auto u16 = [&w](uint16_t v) { w.push_back(v & 0xFF), w.push_back(v >> 8); };
  for (char c : std::string("RIFF")) w.push_back(c);
  u32(36 + bytes);
  for (char c : std::string("WAVEfmt ")) w.push_back(c);
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  for (char c : std::string("data")) w.push_back(c);
  u32(bytes);
  w.resize(w.size() + bytes, 0);
  return w;
}

TEST(MixerAudio, PlaysAndStopsOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::AudioBackend* mixer = engine::CreateMixerAudio();
  if (!mixer) GTEST_SKIP() << "no audio device could be opened";
  ScratchAssets assets;
  assets.Write("tone.wav", SilentWav());
  const std::string path = assets.Path("tone.wav");
  mixer->SetMusicVolume(0.6f);
  mixer->PlayMusic(path.c_str(), true);
  EXPECT_TRUE(mixer->IsMusicPlaying());
  mixer->PauseMusic();
  EXPECT_FALSE(mixer->IsMusicPlaying());
  mixer->ResumeMusic();
  EXPECT_TRUE(mixer->IsMusicPlaying());
  mixer->StopMusic();
  EXPECT_FALSE(mixer->IsMusicPlaying());
  const int a = mixer->PlayEffect(path.c_str());
  const int b = mixer->PlayEffect(path.c_str());
  EXPECT_GE(a, 0);
  EXPECT_NE(a, b);
  mixer->StopEffect(a);
  EXPECT_EQ(mixer->PlayEffect(assets.Path("absent.wav").c_str()), -1);
  mixer->PlayMusic(assets.Path("absent.wav").c_str(), true);
  EXPECT_FALSE(mixer->IsMusicPlaying());
  delete mixer;
}

TEST(MixerAudio, SoundFilesPastTheAssetCapAreRefusedWithAMessage) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::AudioBackend* mixer = engine::CreateMixerAudio();
  if (!mixer) GTEST_SKIP() << "no audio device could be opened";
  ScratchAssets assets;
  // A valid sound whose data runs past the cap, sparse so it costs no disk.
  std::vector<uint8_t> wav = SilentWav();
  const uint32_t bytes = static_cast<uint32_t>(engine::kMaxAssetBytes);
  for (int i = 0; i < 4; i++) wav[4 + i] = static_cast<uint8_t>((36 + bytes) >> (8 * i));
  for (int i = 0; i < 4; i++) wav[40 + i] = static_cast<uint8_t>(bytes >> (8 * i));
  assets.Write("huge.wav", wav);
  const std::string path = assets.Path("huge.wav");
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(44 + uint64_t(bytes))), 0);
  testing::internal::CaptureStderr();
  mixer->PlayMusic(path.c_str(), true);
  EXPECT_FALSE(mixer->IsMusicPlaying());
  EXPECT_EQ(mixer->PlayEffect(path.c_str()), -1);
  EXPECT_EQ(mixer->PlayEffect(path.c_str()), -1);  // refused once, remembered
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot load music " + path + ": larger than 64 MiB"), std::string::npos) << err;
  EXPECT_NE(err.find("cannot load effect " + path + ": larger than 64 MiB"), std::string::npos) << err;
  EXPECT_EQ(err.find("effect", err.find("effect") + 1), std::string::npos) << err;
  delete mixer;
}

}  // namespace
}  // namespace mediatest
