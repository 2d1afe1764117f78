// The sounds soundgen makes: a table of effect recipes and the music
// sequencer with its scores. Each entry renders one finished, normalised buffer.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace sg {

struct Recipe {
  std::string name;
  bool music = false;
  // Fills `out`; false with `err` set when the recipe's data is bad.
  bool (*make)(const std::string& name, Buf& out, std::string& err) = nullptr;
};

std::vector<Recipe> EffectRecipes();
std::vector<Recipe> MusicRecipes();

// Scores: one song of the sequencer (songs.cpp holds the data).
struct Section {
  const char* chords;   // one chord a bar; "F,G" splits a bar in halves
  const char* melody;   // one token a step: note (c5, f#4, bb3), "-" hold, "." rest, "|" bar line
  int groove;           // drum pattern
  int bass;             // bass pattern
  unsigned parts;       // kPad | kArp | kHarmony
};
constexpr unsigned kPad = 1, kArp = 2, kHarmony = 4;

struct Song {
  const char* name;
  double bpm;
  float swing;          // delay of the off-beat eighth, as a fraction of a sixteenth
  int lead;             // lead patch
  int melodySteps;      // melody steps per bar
  int arpMode;          // 0 up, 1 up-down, 2 broken
  bool clap;            // clap doubles the snare
  std::vector<Section> sections;
};
const std::vector<Song>& Songs();

// Renders a song to a normalised, loop-ready buffer.
bool RenderSong(const Song& song, Buf& out, std::string& err);
// Parsers, exposed for the data checks.
int ParseNote(const std::string& tok);
bool ParseChord(const std::string& sym, int& root, std::vector<int>& intervals);

}  // namespace sg
