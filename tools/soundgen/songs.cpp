// The scores: the title theme and the six match pieces. Each is four eight-bar
// sections (A, A with its second ending, B, A) whose last chord leads back to
// the first, so the loop point sounds like the next phrase, not a restart.
#include "recipes.h"

namespace sg {

// Returns one table of scores, built on the first call and shared by later callers. MusicRecipes
// turns each entry into a job in table order, and RenderSong parses the text when that job runs,
// so a wrong token or bar count shows up as a failed render, not as a build error. An entry's name
// is also its output file name and the name accepted on the command line. Sections differ in their
// pattern numbers and part flags as well as their notes: the first section of match 1 has flags 0,
// leaving lead, bass and drums, and later sections add layers.
const std::vector<Song>& Songs() {
  // Values are positional. For the title, 124 is the tempo, 0.0f the swing, the next 0 the lead
  // patch, 8 the melody steps, 1 the arpeggio mode and true the clap. A section ends with groove,
  // bass pattern and part flags. Neighbouring string literals join into one melody, and with 8
  // steps a token lasts two sixteenths. The bar "e5 - g5 - c6 - b5 a5" therefore places e5, g5 and
  // c6 at steps 0, 4 and 8 with length 4, then b5 and a5 at 12 and 14 with length 2. Each bar
  // needs eight tokens, holds and rests included.
  static const std::vector<Song> songs = {
      // Title: sunny C major, mid tempo, a hook that climbs to the high C.
      {"0_title", 124, 0.0f, 0, 8, 1, true, {
          {"C G Am F C G F G",
           "e5 - g5 - c6 - b5 a5 | g5 - - - d5 - g5 - | a5 - c6 - e6 - d6 c6 | c6 - a5 - f5 - g5 a5 |"
           "g5 - e5 - c5 - e5 g5 | b5 - d6 - b5 - g5 - | a5 - c6 - f6 - e6 d6 | d6 - - - b5 - . . |",
           0, 0, kPad},
          {"C G Am F C G F,G C",
           "e5 - g5 - c6 - b5 a5 | g5 - - - d5 - g5 - | a5 - c6 - e6 - d6 c6 | c6 - a5 - f5 - g5 a5 |"
           "g5 - e5 - c5 - e5 g5 | b5 - d6 - b5 - g5 - | a5 - c6 - d6 - b5 - | c6 - - - - - . . |",
           0, 0, kPad | kArp},
          {"F G Em Am Dm Em F G",
           "f5 - a5 - c6 - a5 - | b5 - - - g5 - d5 - | e5 - g5 - b5 - g5 - | a5 - - - . e5 a5 c6 |"
           "d6 - - c6 a5 - f5 - | g5 - - a5 b5 - e5 - | a5 - c6 - f6 - e6 - | d6 - - - g5 a5 b5 d6 |",
           3, 2, kPad | kArp | kHarmony},
          {"C G Am F C G F G",
           "e5 - g5 - c6 - b5 a5 | g5 - - - d5 - g5 - | a5 - c6 - e6 - d6 c6 | c6 - a5 - f5 - g5 a5 |"
           "g5 - e5 - c5 - e5 g5 | b5 - d6 - b5 - g5 - | a5 - c6 - f6 - e6 d6 | d6 - - - b5 - . . |",
           0, 0, kPad | kArp | kHarmony}}},

      // Match 1: bright G major, four-on-the-floor, square lead.
      {"0_ingamebg_1", 140, 0.0f, 1, 8, 0, false, {
          {"G D Em C G D C D",
           "b4 d5 g5 - f#5 - d5 - | a5 - - f#5 d5 - a4 - | b4 - e5 - g5 - b5 - | a5 - g5 - e5 - c5 - |"
           "d5 - g5 - b5 - d6 - | a5 - f#5 - d5 - f#5 a5 | g5 - e5 - c6 - b5 a5 | a5 - - - d5 - . . |",
           1, 5, 0},
          {"G D Em C G D C,D G",
           "b4 d5 g5 - f#5 - d5 - | a5 - - f#5 d5 - a4 - | b4 - e5 - g5 - b5 - | a5 - g5 - e5 - c5 - |"
           "d5 - g5 - b5 - d6 - | a5 - f#5 - d5 - f#5 a5 | g5 - e5 - f#5 - a5 - | g5 - - - . . . . |",
           1, 5, kArp},
          {"Em C G D Em C Am D",
           "e5 - - g5 b5 - - g5 | c6 - - b5 a5 - g5 - | b5 - - a5 g5 - d5 - | f#5 - - - a5 - - - |"
           "e5 - - g5 b5 - e6 - | e6 - d6 - c6 - g5 - | a5 - c6 - e6 - d6 c6 | a5 - - - f#5 - d5 - |",
           5, 0, kPad | kArp | kHarmony},
          {"G D Em C G D C D",
           "b4 d5 g5 - f#5 - d5 - | a5 - - f#5 d5 - a4 - | b4 - e5 - g5 - b5 - | a5 - g5 - e5 - c5 - |"
           "d5 - g5 - b5 - d6 - | a5 - f#5 - d5 - f#5 a5 | g5 - e5 - c6 - b5 a5 | a5 - - - d5 - . . |",
           1, 5, kArp | kHarmony}}},

      // Match 2: easy-going F major shuffle with a marimba.
      {"0_ingamebg_2", 108, 0.3f, 2, 8, 2, false, {
          {"F Dm Gm C F Dm Bb C",
           "c5 - f5 - a5 - g5 f5 | d5 - - - a5 - f5 - | g5 - bb5 - d6 - c6 bb5 | a5 - g5 - e5 - c5 - |"
           "c5 - f5 - a5 - c6 - | d6 - - c6 a5 - f5 - | bb5 - a5 - g5 - f5 - | e5 - - - g5 - . . |",
           3, 1, kPad},
          {"F Dm Gm C F Dm Bb,C F",
           "c5 - f5 - a5 - g5 f5 | d5 - - - a5 - f5 - | g5 - bb5 - d6 - c6 bb5 | a5 - g5 - e5 - c5 - |"
           "c5 - f5 - a5 - c6 - | d6 - - c6 a5 - f5 - | d5 - f5 - e5 - g5 - | f5 - - - . . . . |",
           3, 1, kPad | kArp},
          {"Bb C Am Dm Gm C7 F C",
           "d6 - - c6 bb5 - f5 - | e5 - g5 - c6 - - - | c6 - - a5 e5 - a5 - | f5 - a5 - d6 - - - |"
           "bb5 - - a5 g5 - d5 - | e5 - g5 - bb5 - a5 g5 | a5 - - - c6 - a5 - | g5 - - - e5 - c5 - |",
           2, 2, kPad | kHarmony},
          {"F Dm Gm C F Dm Bb C",
           "c5 - f5 - a5 - g5 f5 | d5 - - - a5 - f5 - | g5 - bb5 - d6 - c6 bb5 | a5 - g5 - e5 - c5 - |"
           "c5 - f5 - a5 - c6 - | d6 - - c6 a5 - f5 - | bb5 - a5 - g5 - f5 - | e5 - - - g5 - . . |",
           3, 1, kPad | kArp | kHarmony}}},

      // Match 3: racing A minor, saw lead, the chorus turns to the major.
      {"0_ingamebg_3", 150, 0.0f, 3, 8, 0, true, {
          {"Am F C G Am F G E",
           "a5 - e5 - a5 - b5 c6 | c6 - - - a5 - f5 - | g5 - - e5 c5 - e5 g5 | b5 - - a5 g5 - d5 - |"
           "a5 - e5 - a5 - b5 c6 | d6 - c6 - a5 - c6 - | b5 - - - d6 - b5 - | g#5 - - - e5 - . . |",
           5, 5, kArp},
          {"Am F C G Am F G Am",
           "a5 - e5 - a5 - b5 c6 | c6 - - - a5 - f5 - | g5 - - e5 c5 - e5 g5 | b5 - - a5 g5 - d5 - |"
           "a5 - e5 - a5 - b5 c6 | d6 - c6 - a5 - c6 - | b5 - d6 - g5 - b5 - | a5 - - - . . . . |",
           5, 5, kArp | kPad},
          {"F G C Am F G E7 E",
           "a5 - - g5 f5 - c5 - | d5 - g5 - b5 - d6 - | e6 - - d6 c6 - g5 - | a5 - - - e5 - a5 - |"
           "c6 - - b5 a5 - f5 - | g5 - b5 - d6 - - - | e6 - - - d6 - b5 - | g#5 - - - b5 - e6 - |",
           0, 0, kPad | kHarmony},
          {"Am F C G Am F G E",
           "a5 - e5 - a5 - b5 c6 | c6 - - - a5 - f5 - | g5 - - e5 c5 - e5 g5 | b5 - - a5 g5 - d5 - |"
           "a5 - e5 - a5 - b5 c6 | d6 - c6 - a5 - c6 - | b5 - - - d6 - b5 - | g#5 - - - e5 - . . |",
           5, 5, kArp | kPad | kHarmony}}},

      // Match 4: dreamy E-flat major, half time, soft electric piano.
      {"0_ingamebg_4", 100, 0.0f, 4, 8, 1, false, {
          {"Ebmaj7 Cm7 Abmaj7 Bb Ebmaj7 Gm7 Abmaj7 Bb",
           "g5 - - - bb5 - g5 f5 | eb5 - - - g5 - - - | c6 - - bb5 g5 - eb5 - | f5 - - - . . bb4 - |"
           "g5 - - - bb5 - eb6 - | d6 - - - bb5 - - - | c6 - - bb5 ab5 - g5 - | f5 - - - - - . . |",
           2, 3, kPad},
          {"Ebmaj7 Cm7 Abmaj7 Bb Ebmaj7 Gm7 Ab,Bb Eb",
           "g5 - - - bb5 - g5 f5 | eb5 - - - g5 - - - | c6 - - bb5 g5 - eb5 - | f5 - - - . . bb4 - |"
           "g5 - - - bb5 - eb6 - | d6 - - - bb5 - - - | c6 - ab5 - bb5 - d6 - | eb6 - - - - - . . |",
           2, 3, kPad | kArp},
          {"Abmaj7 Bb Gm7 Cm7 Fm7 Bb Ebmaj7 Bb",
           "eb6 - - c6 ab5 - - - | bb5 - - - f5 - d5 - | d6 - - bb5 g5 - - - | eb6 - - - g5 - bb5 - |"
           "ab5 - - g5 f5 - c5 - | d5 - f5 - bb5 - - - | g5 - - - eb5 - bb4 - | f5 - - - - - . . |",
           0, 3, kPad | kHarmony},
          {"Ebmaj7 Cm7 Abmaj7 Bb Ebmaj7 Gm7 Abmaj7 Bb",
           "g5 - - - bb5 - g5 f5 | eb5 - - - g5 - - - | c6 - - bb5 g5 - eb5 - | f5 - - - . . bb4 - |"
           "g5 - - - bb5 - eb6 - | d6 - - - bb5 - - - | c6 - - bb5 ab5 - g5 - | f5 - - - - - . . |",
           2, 3, kPad | kArp | kHarmony}}},

      // Match 5: playful D major march with a short chip lead.
      {"0_ingamebg_5", 132, 0.0f, 5, 8, 2, false, {
          {"D A Bm G D A G A",
           "f#5 f#5 a5 - f#5 - d5 - | e5 - c#5 - e5 - a5 - | b5 - a5 - f#5 - d5 - | g5 - b5 - d6 - b5 - |"
           "a5 a5 d6 - a5 - f#5 - | e5 - a5 - c#6 - e6 - | d6 - b5 - g5 - b5 - | a5 - - - e5 - . . |",
           4, 4, kArp},
          {"D A Bm G D A G,A D",
           "f#5 f#5 a5 - f#5 - d5 - | e5 - c#5 - e5 - a5 - | b5 - a5 - f#5 - d5 - | g5 - b5 - d6 - b5 - |"
           "a5 a5 d6 - a5 - f#5 - | e5 - a5 - c#6 - e6 - | d6 - b5 - c#6 - e6 - | d6 - - - . . . . |",
           4, 4, kArp | kPad},
          {"G A F#m Bm G A Bm A",
           "b5 - - a5 g5 - d5 - | c#6 - - b5 a5 - e5 - | f#5 - a5 - c#6 - a5 - | b5 - - - d6 - f#6 - |"
           "g6 - - f#6 e6 - d6 - | c#6 - - - e6 - a5 - | b5 - d6 - f#6 - d6 b5 | c#6 - - - a5 - e5 - |",
           0, 1, kPad | kHarmony},
          {"D A Bm G D A G A",
           "f#5 f#5 a5 - f#5 - d5 - | e5 - c#5 - e5 - a5 - | b5 - a5 - f#5 - d5 - | g5 - b5 - d6 - b5 - |"
           "a5 a5 d6 - a5 - f#5 - | e5 - a5 - c#6 - e6 - | d6 - b5 - g5 - b5 - | a5 - - - e5 - . . |",
           4, 4, kArp | kPad | kHarmony}}},

      // Match 6: the big one, fast E minor with a wide supersaw lead.
      {"0_ingamebg_6", 156, 0.0f, 6, 8, 1, true, {
          {"Em C D Bm Em C Am B",
           "e5 - g5 - b5 - e6 - | e6 - d6 - c6 - g5 - | f#5 - a5 - d6 - c6 b5 | b5 - - - f#5 - d5 - |"
           "e5 - g5 - b5 - e6 - | g6 - f#6 - e6 - c6 - | a5 - c6 - e6 - d6 c6 | b5 - - - d#6 - f#6 - |",
           5, 5, kArp | kPad},
          {"Em C D Bm Em C Am,B Em",
           "e5 - g5 - b5 - e6 - | e6 - d6 - c6 - g5 - | f#5 - a5 - d6 - c6 b5 | b5 - - - f#5 - d5 - |"
           "e5 - g5 - b5 - e6 - | g6 - f#6 - e6 - c6 - | c6 - a5 - b5 - d#6 - | e6 - - - . . . . |",
           5, 5, kArp | kPad | kHarmony},
          {"C D G Em C D B7 B",
           "g5 - - - c6 - e6 - | f#6 - - e6 d6 - a5 - | b5 - - - d6 - g6 - | g6 - f#6 - e6 - b5 - |"
           "c6 - - - e6 - g6 - | f#6 - - - d6 - a5 - | b5 - - - d#6 - f#6 - | f#6 - - - d#6 - b5 - |",
           1, 0, kPad | kArp},
          {"Em C D Bm Em C Am B",
           "e5 - g5 - b5 - e6 - | e6 - d6 - c6 - g5 - | f#5 - a5 - d6 - c6 b5 | b5 - - - f#5 - d5 - |"
           "e5 - g5 - b5 - e6 - | g6 - f#6 - e6 - c6 - | a5 - c6 - e6 - d6 c6 | b5 - - - d#6 - f#6 - |",
           5, 5, kArp | kPad | kHarmony}}},
  };
  // The static table lives until the program ends, so references to songs and pointers to their
  // sections stay valid while worker threads render. It is const, so those threads can read it
  // together without a lock. Changing a tempo does more than change speed: RenderSong also derives
  // the echo time, the noise seed and the choice of calm mix from it. With 32 bars of four beats,
  // the title at 124 bpm loops after about 61.9 s, and match 6 at 156 bpm after about 49.2 s.
  return songs;
}

}  // namespace sg
