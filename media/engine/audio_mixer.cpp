// The SDL2_mixer audio backend: one music stream (Mix_Music, also used for
// looping effects) and one-shot effects on mixer channels. Decoded files are
// cached by path; effect ids are counted so a stale id never stops the newer
// sound that took its channel.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "media/engine/engine.h"

namespace engine {
namespace {

// Size of the id table and the count given to Mix_AllocateChannels; the two must agree, because
// channel numbers index channelIds_.
constexpr int kChannels = 16;

class MixerAudio : public AudioBackend {
 public:
  ~MixerAudio() override {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& m : music_)
      if (m.second) Mix_FreeMusic(m.second);
    for (auto& c : chunks_)
      if (c.second) Mix_FreeChunk(c.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void PreloadMusic(const char* path) override { Music(path); }
  void PreloadEffect(const char* path) override { Chunk(path); }

  void PlayMusic(const char* path, bool loop) override {
    Mix_Music* m = Music(path);
    if (!m) return;
    // -1 repeats without end, 0 plays once.
    Mix_PlayMusic(m, loop ? -1 : 0);  // replaces what was playing
  }
  void StopMusic() override { Mix_HaltMusic(); }
  void PauseMusic() override { Mix_PauseMusic(); }
  void ResumeMusic() override { Mix_ResumeMusic(); }

  int PlayEffect(const char* path) override {
    Mix_Chunk* c = Chunk(path);
    if (!c) return -1;
    // -1 asks for a free channel; when all 16 are busy the call fails and the effect is dropped.
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0 || channel >= kChannels) return -1;
    const int id = nextId_++;
    // Overwrites the id of the finished sound. If id 5 ended on channel 3 and id 9 took it,
    // StopEffect(5) finds no match.
    channelIds_[channel] = id;
    return id;
  }
  void StopEffect(int id) override {
    // Ignores the -1 that PlayEffect returns on failure.
    if (id < 0) return;
    for (int ch = 0; ch < kChannels; ++ch)
      if (channelIds_[ch] == id && Mix_Playing(ch)) Mix_HaltChannel(ch);
  }

  void SetMusicVolume(float v) override { Mix_VolumeMusic(ToMix(v)); }
  void SetEffectVolume(float v) override { Mix_Volume(-1, ToMix(v)); }
  // Mix_PlayingMusic stays true while paused, hence the second test.
  bool IsMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

 private:
  static int ToMix(float v) {
    const float c = v < 0 ? 0 : v > 1 ? 1 : v;
    return static_cast<int>(c * MIX_MAX_VOLUME + 0.5f);
  }
  static bool Acceptable(const char* path, const char* what) {
    std::string why;
    if (IsRegularFileUpTo(path, kMaxAssetBytes, &why)) return true;
    Log("audio: cannot load %s %s: %s", what, path, why.c_str());
    return false;
  }
  Mix_Music* Music(const char* path) {
    if (!path || !*path) return nullptr;
    auto it = music_.find(path);
    if (it != music_.end()) return it->second;
    // The mixer would take any size (a huge file exhausts memory) and wait
    // on a FIFO for ever; such a file is refused once and stays silent.
    if (!Acceptable(path, "music")) {
      music_.emplace(path, nullptr);
      return nullptr;
    }
    Mix_Music* m = Mix_LoadMUS(path);
    if (!m) {
      Log("audio: cannot load music %s: %s", path, Mix_GetError());
      return nullptr;
    }
    music_.emplace(path, m);
    return m;
  }
  Mix_Chunk* Chunk(const char* path) {
    if (!path || !*path) return nullptr;
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    if (!Acceptable(path, "effect")) {
      chunks_.emplace(path, nullptr);
      return nullptr;
    }
    Mix_Chunk* c = Mix_LoadWAV(path);
    if (!c) {
      Log("audio: cannot load effect %s: %s", path, Mix_GetError());
      return nullptr;
    }
    chunks_.emplace(path, c);
    return c;
  }

  std::unordered_map<std::string, Mix_Music*> music_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  int channelIds_[kChannels] = {};
  // Starts at 1, so the 0 in an unused channelIds_ entry never equals an issued id.
  int nextId_ = 1;
};

}  // namespace

// Returns null on failure after undoing the steps already taken; otherwise the caller owns the
// backend, which SetAudio can take over.
AudioBackend* CreateMixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log("audio: no audio subsystem: %s", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    Log("audio: cannot open the audio device: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return new MixerAudio();
}

}  // namespace engine
