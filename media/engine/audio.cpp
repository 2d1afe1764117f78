// The current audio backend. Until the host sets one, a do-nothing backend
// answers, so a sound call made early never meets a null pointer.
#include "media/engine/engine.h"

namespace engine {
namespace {

class Mute : public AudioBackend {
 public:
  void PreloadMusic(const char*) override {}
  void PreloadEffect(const char*) override {}
  void PlayMusic(const char*, bool) override {}
  void StopMusic() override {}
  void PauseMusic() override {}
  void ResumeMusic() override {}
  int PlayEffect(const char*) override { return -1; }
  void StopEffect(int) override {}
  void SetMusicVolume(float) override {}
  void SetEffectVolume(float) override {}
  bool IsMusicPlaying() const override { return false; }
};

AudioBackend* g_audio = nullptr;

}  // namespace

AudioBackend* Audio() {
  static Mute mute;
  return g_audio ? g_audio : &mute;
}

void SetAudio(AudioBackend* a) {
  if (a == g_audio) return;
  delete g_audio;
  g_audio = a;
}

}  // namespace engine
