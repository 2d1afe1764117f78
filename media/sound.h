// Sound: 50 numbered slots over the engine's audio service; slot 0 is the
// music, the others effects; the two option switches decide what is heard.
// Reached through g_Sound.
#pragma once

constexpr int kSoundSlots = 50;

class Sound {
 public:
  Sound();
  void Load(int slot, const char* name);
  void Play(int slot, bool loop);
  void Stop(int slot);
  void PauseMusic();
  // (slot state is the media work's)
};

extern Sound* g_Sound;
