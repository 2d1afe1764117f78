// Sound: slot bookkeeping on top of engine::Audio(). Looping plays go to the
// music channel (that is how the gauge effect loops), single plays are
// effects whose ids are kept per slot.
#include "media/sound.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "media/engine/engine.h"
#include "util/game_options.h"

Sound::Sound() {
  if (engine::AudioBackend* a = engine::Audio()) {
    a->SetEffectVolume(0.9f);
    a->SetMusicVolume(0.6f);
  }
  for (int i = 0; i < kSoundSlots; ++i) {
    paths_[i][0] = '\0';
    effectIds_[i] = -1;
  }
}

void Sound::Load(int slot, const char* name) {
  if (slot < 0 || slot >= kSoundSlots || !name) return;
  paths_[slot][0] = '\0';
  char rel[kSoundPathMax + 1];
  if (std::snprintf(rel, sizeof rel, "sound/%s.mp3", name) >= static_cast<int>(sizeof rel)) return;
  // A missing file, or a path too long to keep whole, leaves the slot empty.
  if (!engine::AssetExists(rel)) return;
  const std::string full = engine::FullPathForAsset(rel);
  if (full.empty() || full.size() > static_cast<size_t>(kSoundPathMax)) return;
  std::memcpy(paths_[slot], full.c_str(), full.size() + 1);
  engine::AudioBackend* a = engine::Audio();
  if (!a) return;
  if (slot == 0)
    a->PreloadMusic(paths_[slot]);
  else
    a->PreloadEffect(paths_[slot]);
}

void Sound::Play(int slot, bool loop) {
  if (slot < 0 || slot >= kSoundSlots || paths_[slot][0] == '\0') return;
  // Byte 0 switches the music, byte 1 every other slot (looping ones too).
  if (slot == 0 ? !g_GameOption[0] : !g_GameOption[1]) return;
  engine::AudioBackend* a = engine::Audio();
  if (!a) return;
  if (loop)
    a->PlayMusic(paths_[slot], true);
  else
    effectIds_[slot] = a->PlayEffect(paths_[slot]);
}

void Sound::Stop(int slot) {
  if (engine::AudioBackend* a = engine::Audio()) a->StopMusic();
}

void Sound::PauseMusic() {
  if (engine::AudioBackend* a = engine::Audio()) a->PauseMusic();
}

const char* Sound::GetPath(int slot) const {
  return slot >= 0 && slot < kSoundSlots ? paths_[slot] : "";
}

int Sound::GetEffectId(int slot) const {
  return slot >= 0 && slot < kSoundSlots ? effectIds_[slot] : -1;
}
