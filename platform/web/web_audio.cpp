// The browser's audio backend: Web Audio through the page's script
// (web_library.js). The browser decodes the mp3 files; nothing sounds until
// the player's first tap or key, as browsers require, and what was asked
// before that (the title music) starts then.
#include "platform/web/web_audio.h"

extern "C" {
// web_library.js
void sixfold_audio_preload(const char* path, int music);
void sixfold_audio_play_music(const char* path, int loop);
void sixfold_audio_stop_music();
void sixfold_audio_pause_music(int pause);
int sixfold_audio_play_effect(const char* path);
void sixfold_audio_stop_effect(int id);
void sixfold_audio_set_volume(int music, double volume);
int sixfold_audio_music_playing();
}

namespace {

double Clamp01(float v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : double(v); }

class WebAudio : public engine::AudioBackend {
 public:
  void PreloadMusic(const char* path) override {
    if (path && *path) sixfold_audio_preload(path, 1);
  }
  void PreloadEffect(const char* path) override {
    if (path && *path) sixfold_audio_preload(path, 0);
  }
  void PlayMusic(const char* path, bool loop) override {
    if (path && *path) sixfold_audio_play_music(path, loop ? 1 : 0);
  }
  void StopMusic() override { sixfold_audio_stop_music(); }
  void PauseMusic() override { sixfold_audio_pause_music(1); }
  void ResumeMusic() override { sixfold_audio_pause_music(0); }
  int PlayEffect(const char* path) override {
    return path && *path ? sixfold_audio_play_effect(path) : -1;
  }
  void StopEffect(int id) override {
    if (id >= 0) sixfold_audio_stop_effect(id);
  }
  void SetMusicVolume(float v) override { sixfold_audio_set_volume(1, Clamp01(v)); }
  void SetEffectVolume(float v) override { sixfold_audio_set_volume(0, Clamp01(v)); }
  bool IsMusicPlaying() const override { return sixfold_audio_music_playing() != 0; }
};

}  // namespace

engine::AudioBackend* CreateWebAudio() { return new WebAudio(); }
