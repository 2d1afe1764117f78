// Sound: 50 numbered slots over the engine's audio service; slot 0 is the
// music, the others effects; the two option switches (g_GameOption bytes 0
// and 1) decide what is heard. Reached through g_Sound.
#pragma once

constexpr int kSoundSlots = 50;
constexpr int kSoundPathMax = 249;

class Sound {
 public:
  Sound();
  void Load(int slot, const char* name);
  void Play(int slot, bool loop);
  void Stop(int slot);
  void PauseMusic();
  // Slot state: the loaded file ("" = empty) and the id of its last play as
  // an effect (-1 before any).
  const char* GetPath(int slot) const;
  int GetEffectId(int slot) const;

 private:
  char paths_[kSoundSlots][kSoundPathMax + 1];
  int effectIds_[kSoundSlots];
};

extern Sound* g_Sound;
