// The silent audio backend for headless runs: it keeps the same bookkeeping
// as the mixer (what music plays, paused or not, effect ids, volumes) and
// makes no sound.
#include <string>

#include "media/engine/engine.h"

namespace engine {
namespace {

class SilentAudio : public AudioBackend {
 public:
  void PreloadMusic(const char*) override {}
  void PreloadEffect(const char*) override {}
  void PlayMusic(const char* path, bool loop) override {
    if (!path || !*path) return;
    music_ = path;
    playing_ = true;
    paused_ = false;
  }
  void StopMusic() override {
    playing_ = false;
    paused_ = false;
  }
  void PauseMusic() override {
    if (playing_) paused_ = true;
  }
  void ResumeMusic() override { paused_ = false; }
  int PlayEffect(const char* path) override {
    if (!path || !*path) return -1;
    return nextId_++;
  }
  void StopEffect(int) override {}
  void SetMusicVolume(float v) override { musicVolume_ = v < 0 ? 0 : v > 1 ? 1 : v; }
  void SetEffectVolume(float v) override { effectVolume_ = v < 0 ? 0 : v > 1 ? 1 : v; }
  bool IsMusicPlaying() const override { return playing_ && !paused_; }

 private:
  std::string music_;
  bool playing_ = false, paused_ = false;
  int nextId_ = 1;
  float musicVolume_ = 1, effectVolume_ = 1;
};

}  // namespace

AudioBackend* CreateSilentAudio() { return new SilentAudio(); }

}  // namespace engine
