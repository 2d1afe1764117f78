// Effect recipes: one short function per game sound, each built from the
// synth's tones, noise and drum voices and normalised to its own peak level
// (frequent sounds like the move blip sit well below the big moments).
#include <algorithm>
#include <cmath>

#include "recipes.h"

namespace sg {
namespace {

// Each recipe sizes its buffer, mixes layers into it at chosen start times, runs Echo over the mix
// if it wants repeats, and sets the level last, since anything added later would shift the peak.
// Pluck and Brass only hand back a Tone, which a recipe can reshape before rendering it, while
// Bell and Wood render straight into the buffer. Gauge does its own scaling so that its two ends
// still join as a loop. Make gives the recipes one shared signature, and EffectRecipes pairs them
// with their output names.
double N(double midi) { return MidiHz(midi); }

// Notes by name keep the recipes readable (C5 = 72).
constexpr int C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83;
// The values are semitone numbers, so recipes reach other notes by arithmetic: C7 + 12 is an
// octave higher, A5 + 7 a fifth higher.
constexpr int C6 = 84, D6 = 86, E6 = 88, G6 = 91, A6 = 93, C7 = 96, D7 = 98, E7 = 100;

// Several callers pass 0 for midi and then set hz themselves. Leaving out that second step would
// keep the pitch of note 0, about 8 Hz.
Tone Pluck(Wave w, double midi, double gate, float gain) {
  Tone t;
  t.wave = w;
  t.hz = N(midi);
  t.gate = gate;
  t.env = {0.002f, 0.12f, 0.0f, 0.08f};
  t.gain = gain;
  return t;
}

// A struck bell: a fundamental and two inharmonic partials that die faster.
void Bell(Buf& b, double at, double midi, float gain, float pan = 0.0f, double len = 0.6) {
  // The levels and decay times shrink along with the rising ratios. With len 0.6 the decays are
  // 0.27, 0.12 and 0.048 s, so the ring soon thins to the fundamental.
  const double ratio[3] = {1.0, 2.76, 5.4};
  const float level[3] = {1.0f, 0.4f, 0.18f};
  const float decay[3] = {float(len * 0.45), float(len * 0.2), float(len * 0.08)};
  for (int i = 0; i < 3; ++i) {
    Tone t;
    t.hz = N(midi) * ratio[i];
    // High bells lose their upper partials here. Note 108 is about 4186 Hz: its second partial,
    // near 11550 Hz, stays, but the third would be near 22600 Hz and is skipped.
    if (t.hz > 16000.0) continue;
    t.gate = len * 0.5;
    t.env = {0.0015f, decay[i], 0.0f, float(len * 0.5)};
    t.gain = gain * level[i];
    t.pan = pan;
    Render(b, Secs(at), t);
  }
}

// Callers adjust the result before rendering: Clear adds vibrato to its long note, and Go replaces
// the envelope and filter settings for a harder stab.
Tone Brass(double midi, double gate, float gain) {
  Tone t;
  t.wave = Wave::Saw;
  t.hz = N(midi);
  t.gate = gate;
  t.detune = 9.0f;
  t.env = {0.012f, 0.25f, 0.7f, 0.18f};
  t.cutoff = 1400.0f;
  t.cutoffEnv = 4500.0f;
  t.cutoffDecay = 0.12f;
  t.gain = gain;
  return t;
}

// Scales to the wanted peak and makes the last few milliseconds reach zero.
void Finish(Buf& b, float peakDb, double fadeMs = 8.0) {
  // Capping the fade at the buffer length keeps n - 1 - i from wrapping below zero in a short
  // buffer. An empty buffer gives f = 0 and skips the loop, so there is no division by zero
  // either.
  size_t n = b.Size(), f = std::min(n, Secs(fadeMs / 1000.0));
  for (size_t i = 0; i < f; ++i) {
    // The loop walks backwards from the end, so i = 0 silences the very last sample and the gain
    // climbs towards 1 further in.
    float g = float(i) / float(f);
    b.l[n - 1 - i] *= g;
    b.r[n - 1 - i] *= g;
  }
  // The peak is taken after the fade, so a loud tail that was just faded cannot hold the level
  // down. A silent buffer has no peak to divide by and is left as it is.
  float p = Peak(b);
  if (p > 0.0f) Scale(b, DbToLin(peakDb) / p);
}

// Recipes get the full length up front; Render ignores writes past the end.
void Click(Buf& b) {
  b.Resize(Secs(0.08));
  Tone t = Pluck(Wave::Sine, 0, 0.03, 0.8f);
  // The pitch glides from 1250 up to 1900 Hz within 25 ms, which gives the tick its upward snap.
  t.hz = 1250.0; t.hzEnd = 1900.0; t.sweep = 0.025;
  t.env = {0.0008f, 0.014f, 0.0f, 0.03f};
  Render(b, 0, t);
  Tone body = Pluck(Wave::Triangle, 0, 0.02, 0.25f);
  body.hz = 620.0;
  body.env = {0.0008f, 0.01f, 0.0f, 0.02f};
  Render(b, 0, body);
  Finish(b, -9.0f);
}

void Bomb(Buf& b) {
  b.Resize(Secs(1.5));
  Kick(b, 0, 1.0f, 0.0f, 110.0f);
  Tone rumble;
  rumble.hz = 72.0; rumble.hzEnd = 30.0; rumble.sweep = 0.7;
  rumble.gate = 0.45;
  rumble.env = {0.003f, 0.35f, 0.0f, 0.5f};
  rumble.gain = 0.8f;
  Render(b, 0, rumble);
  Tone burst;
  burst.wave = Wave::Noise;
  burst.gate = 0.35;
  burst.env = {0.001f, 0.22f, 0.0f, 0.6f};
  burst.cutoff = 260.0f; burst.cutoffEnv = 7500.0f; burst.cutoffDecay = 0.1f;
  burst.gain = 1.2f;
  burst.seed = 11;
  Render(b, 0, burst);
  Crash(b, Secs(0.01), 0.18f, 5, 1.3f);
  // debris: a few crackles scattered after the blast
  Rng rng(23);
  // The draws from rng come in a fixed order: time, pitch, pan, seed. Adding or moving one changes
  // every crackle after it.
  for (int i = 0; i < 9; ++i) {
    double at = 0.06 + 0.5 * rng.Unit();
    Tone c;
    c.wave = Wave::ChipNoise;
    c.hz = 3000.0 + 3000.0 * rng.Unit();
    c.gate = 0.01;
    c.env = {0.0005f, 0.01f, 0.0f, 0.015f};
    // Later crackles are quieter: one at 0.06 s gets a gain of 0.188, one at 0.5 s gets 0.1.
    c.gain = 0.2f * (1.0f - float(at));
    c.pan = rng.Bipolar() * 0.6f;
    c.seed = rng.NextU();
    Render(b, Secs(at), c);
  }
  // Echo has to follow the last layer so that the debris is repeated too, and precede Finish so
  // that the repeats count towards the peak.
  Echo(b, 0.085, 0.3f, 0.22f);
  Finish(b, -2.0f, 40.0);
}

void LineClear(Buf& b) {
  b.Resize(Secs(0.85));
  const int notes[] = {C6, E6, G6, C7, E7};
  for (int i = 0; i < 5; ++i) {
    Tone t = Pluck(Wave::Square, notes[i], 0.06, 0.22f);
    t.octaveUp = 0.4f;
    t.cutoff = 7000.0f;
    t.env = {0.001f, 0.1f, 0.2f, 0.12f};
    // The plucks travel from pan -0.4 to 0.4 while the bells an octave above them travel the
    // opposite way, crossing in the middle at i = 2.
    t.pan = -0.4f + 0.2f * i;
    Render(b, Secs(0.038 * i), t);
    Bell(b, 0.038 * i + 0.01, notes[i] + 12, 0.12f, 0.4f - 0.2f * i, 0.4);
  }
  NoiseSweep(b, 0, 0.45, 2500.0f, 12000.0f, 2.0f, 0.35f, 3);
  Echo(b, 0.11, 0.35f, 0.3f);
  Finish(b, -2.0f, 30.0);
}

void Move(Buf& b) {
  b.Resize(Secs(0.07));
  Tone t = Pluck(Wave::Pulse, C6, 0.025, 0.5f);
  t.duty = 0.25f;
  // These values replace the C6 pitch given to Pluck, so the blip falls from 1150 to 980 Hz.
  t.hz = 1150.0; t.hzEnd = 980.0; t.sweep = 0.03;
  t.env = {0.001f, 0.025f, 0.25f, 0.03f};
  t.cutoff = 4500.0f;
  Render(b, 0, t);
  Finish(b, -10.0f);
}

void Drop(Buf& b) {
  b.Resize(Secs(0.36));
  Kick(b, 0, 0.9f, 0.0f, 125.0f);
  Tone knock = Pluck(Wave::Triangle, 0, 0.02, 0.4f);
  knock.hz = 260.0; knock.hzEnd = 120.0; knock.sweep = 0.05;
  knock.env = {0.001f, 0.04f, 0.0f, 0.05f};
  Render(b, 0, knock);
  NoiseSweep(b, 0, 0.05, 1200.0f, 300.0f, 0.8f, 0.5f, 9);
  Finish(b, -3.0f, 20.0);
}

void Mission(Buf& b) {
  b.Resize(Secs(1.15));
  Bell(b, 0.0, G5, 0.5f, -0.2f, 0.7);
  Bell(b, 0.17, C6, 0.55f, 0.2f, 0.95);
  Tone pad = Pluck(Wave::Triangle, C5, 0.3, 0.12f);
  pad.env = {0.01f, 0.3f, 0.3f, 0.5f};
  Render(b, Secs(0.17), pad);
  Echo(b, 0.12, 0.3f, 0.2f);
  Finish(b, -2.5f, 30.0);
}

void UseItem(Buf& b) {
  b.Resize(Secs(1.15));
  NoiseSweep(b, 0, 0.8, 350.0f, 7000.0f, 1.4f, 0.9f, 31);
  Tone gliss;
  gliss.wave = Wave::Triangle;
  // Note 69 to note 93 is two octaves, 440 to 1760 Hz. The glide lasts 0.6 s against a gate of
  // 0.55 s, so it is still rising when the gate ends.
  gliss.hz = N(A5 - 12); gliss.hzEnd = N(A6); gliss.sweep = 0.6;
  gliss.gate = 0.55;
  gliss.env = {0.05f, 0.3f, 0.6f, 0.3f};
  gliss.vibDepth = 0.5f; gliss.vibRate = 11.0f;
  gliss.gain = 0.3f;
  Render(b, 0, gliss);
  const int sparkle[] = {C7, E7, G6, D7, A6, C7 + 12};
  Rng rng(41);
  for (int i = 0; i < 6; ++i)
    Bell(b, 0.3 + 0.09 * i, sparkle[i], 0.14f, rng.Bipolar() * 0.7f, 0.35);
  Echo(b, 0.08, 0.4f, 0.3f);
  Finish(b, -2.5f, 40.0);
}

void Clear(Buf& b) {
  b.Resize(Secs(2.3));
  const struct { double at, gate; int midi; } line[] = {
      {0.00, 0.09, C5}, {0.12, 0.09, E5}, {0.24, 0.09, G5}, {0.38, 0.22, C6},
      {0.66, 0.10, G5}, {0.84, 0.95, C6}};
  for (auto& n : line) {
    Tone t = Brass(n.midi, n.gate, 0.3f);
    // Only the final held note, with its gate of 0.95 s, passes this test; the short notes stay
    // straight.
    if (n.gate > 0.5) { t.vibDepth = 0.18f; t.vibDelay = 0.25f; }
    Render(b, Secs(n.at), t);
    Snare(b, Secs(n.at), 0.25f, 17);
  }
  // These notes fill in a C major chord below the held C6, and the kick and crash land at the same
  // 0.84 s.
  for (int m : {E5, G5, C5 - 12}) Render(b, Secs(0.84), Brass(m, 0.95, 0.2f));
  Render(b, Secs(0.38), Brass(C5 - 24, 0.22, 0.22f));
  Kick(b, Secs(0.84), 0.8f);
  Crash(b, Secs(0.84), 0.25f, 8, 1.4f);
  // The pitch alternates root and fifth, rising an octave every two bells: i = 0 to 4 gives notes
  // 84, 91, 96, 103 and 108.
  for (int i = 0; i < 5; ++i) Bell(b, 0.9 + 0.08 * i, C7 + (i % 2 ? 7 : 0) + (i / 2) * 12 - 12, 0.08f, i % 2 ? 0.5f : -0.5f, 0.4);
  Echo(b, 0.13, 0.25f, 0.18f);
  Finish(b, -2.0f, 60.0);
}

void GameOver(Buf& b) {
  b.Resize(Secs(2.7));
  // The line falls by semitones, 67, 66, 65, 64, and the last note then sags about one semitone
  // further through hzEnd.
  const int line[] = {G5 - 12, G5 - 13, G5 - 14, E5 - 12};
  for (int i = 0; i < 4; ++i) {
    bool last = i == 3;
    Tone t;
    t.wave = Wave::Square;
    t.hz = N(line[i]);
    if (last) { t.hzEnd = t.hz * 0.94; t.sweep = 1.3; }
    t.gate = last ? 1.0 : 0.28;
    t.env = {0.01f, 0.3f, 0.6f, last ? 0.5f : 0.06f};
    t.cutoff = 1800.0f;
    t.vibDepth = last ? 0.35f : 0.0f; t.vibRate = 5.0f; t.vibDelay = 0.3f;
    t.gain = 0.3f;
    Render(b, Secs(0.36 * i), t);
    Tone bass = t;
    bass.wave = Wave::Triangle;
    // Nineteen semitones is an octave and a fifth, so the bass under note 67 is note 48.
    bass.hz = N(line[i] - 19);
    // The copy brought the lead's end pitch along, so it must be worked out again from the bass.
    // On the last note the bass would otherwise slide from 110 Hz up towards 310 Hz instead of
    // down to about 103 Hz.
    bass.hzEnd = last ? bass.hz * 0.94 : 0.0;
    bass.cutoff = 0.0f;
    bass.vibDepth = 0.0f;
    bass.gain = 0.35f;
    Render(b, Secs(0.36 * i), bass);
  }
  Echo(b, 0.18, 0.3f, 0.18f);
  Finish(b, -5.0f, 80.0);
}

void Ready(Buf& b) {
  b.Resize(Secs(0.95));
  const struct { double at, gate; int midi; } line[] = {{0.0, 0.2, E5}, {0.32, 0.34, A5}};
  for (auto& n : line) {
    Tone t = Brass(n.midi, n.gate, 0.3f);
    t.sub = 0.4f;
    t.vibDepth = 0.12f; t.vibDelay = 0.12f;
    Render(b, Secs(n.at), t);
    Tone top = Pluck(Wave::Pulse, n.midi + 12, n.gate, 0.08f);
    top.duty = 0.25f;
    top.env = {0.01f, 0.2f, 0.6f, 0.2f};
    top.cutoff = 5000.0f;
    Render(b, Secs(n.at), top);
  }
  Echo(b, 0.1, 0.25f, 0.15f);
  Finish(b, -4.0f, 40.0);
}

void Go(Buf& b) {
  b.Resize(Secs(0.95));
  // Notes 69, 81, 85 and 88 make an A major chord, built on the A that Ready ends on.
  for (int m : {A5 - 12, A5, A5 + 4, A5 + 7}) {
    Tone t = Brass(m, 0.12, 0.22f);
    t.env = {0.003f, 0.18f, 0.35f, 0.45f};
    t.cutoff = 2500.0f; t.cutoffEnv = 7000.0f;
    Render(b, 0, t);
  }
  Kick(b, 0, 0.9f, 0.0f, 170.0f);
  Clap(b, 0, 0.6f, 13);
  Crash(b, 0, 0.28f, 21, 0.9f);
  Echo(b, 0.1, 0.25f, 0.18f);
  Finish(b, -2.0f, 40.0);
}

void LevelUp(Buf& b) {
  b.Resize(Secs(1.1));
  const int notes[] = {C5, E5, G5, C6, E6, G6, C7};
  for (int i = 0; i < 7; ++i) {
    // The seventh note starts at 6 * 0.055 = 0.33 s, the same moment as the bell below. Changing
    // the spacing means moving the bell too.
    bool last = i == 6;
    Tone t = Pluck(Wave::Pulse, notes[i], last ? 0.3 : 0.05, 0.25f);
    t.duty = 0.25f;
    t.env = {0.002f, 0.1f, 0.5f, last ? 0.35f : 0.06f};
    t.cutoff = 6000.0f;
    if (last) { t.vibDepth = 0.2f; t.vibRate = 7.0f; t.vibDelay = 0.08f; }
    t.pan = -0.3f + 0.1f * i;
    Render(b, Secs(0.055 * i), t);
  }
  Bell(b, 0.33, C7 + 12, 0.12f, 0.0f, 0.6);
  NoiseSweep(b, 0, 0.4, 3000.0f, 11000.0f, 2.5f, 0.2f, 7);
  Echo(b, 0.09, 0.35f, 0.25f);
  Finish(b, -2.5f, 40.0);
}

// A woodblock: a short sine knock and a bright click.
void Wood(Buf& b, double at, double hz, float gain) {
  Tone t;
  t.hz = hz;
  t.gate = 0.005;
  t.env = {0.0005f, 0.035f, 0.0f, 0.05f};
  t.gain = gain;
  Render(b, Secs(at), t);
  // The click copies the knock and so keeps its gate; a 1500 Hz knock gets a click at 3450 Hz.
  Tone h = t;
  h.wave = Wave::Triangle;
  h.hz = hz * 2.3;
  h.env = {0.0005f, 0.01f, 0.0f, 0.02f};
  h.gain = gain * 0.4f;
  Render(b, Secs(at), h);
}

void Timer(Buf& b) {
  b.Resize(Secs(0.5));
  Wood(b, 0.0, 1500.0, 0.6f);
  // The lower knock sits halfway through the 0.5 s buffer, so the two stay evenly spaced if the
  // sound is repeated back to back.
  Wood(b, 0.25, 1000.0, 0.6f);
  Finish(b, -4.0f, 20.0);
}

void AttackFace(Buf& b) {
  b.Resize(Secs(0.65));
  Kick(b, 0, 1.0f, 0.0f, 220.0f);
  Snare(b, 0, 0.7f, 29);
  Clap(b, Secs(0.005), 0.5f, 31);
  Tone zap;
  zap.wave = Wave::Saw;
  zap.hz = 950.0; zap.hzEnd = 85.0; zap.sweep = 0.25;
  zap.gate = 0.18;
  zap.env = {0.002f, 0.15f, 0.4f, 0.15f};
  zap.cutoff = 3500.0f;
  zap.gain = 0.35f;
  Render(b, 0, zap);
  NoiseSweep(b, 0, 0.2, 3500.0f, 500.0f, 0.9f, 0.5f, 37);
  Finish(b, -2.0f, 40.0);
}

// The experience bar's loop: eight rising ticks over a pulsing hum. Every
// step's envelope starts and ends at exactly zero, so the loop joins without
// a click even if the decoder adds a little silence at the ends.
void Gauge(Buf& b) {
  // This is an integer division, so kRate must be a multiple of 10 for a step to be exactly 0.1 s
  // and hold whole periods of the hum.
  constexpr size_t kStep = kRate / 10;  // 0.1 s
  const int notes[8] = {C6, D6, E6, G6, A6, C7, D7, E7};
  b.Resize(kStep * 8);
  for (int s = 0; s < 8; ++s) {
    size_t at = kStep * s;
    Tone t = Pluck(Wave::Sine, notes[s], 0.03, 0.35f);
    t.octaveUp = 0.2f;
    t.env = {0.002f, 0.03f, 0.2f, 0.05f};
    Render(b, at + 1, t);  // starts one sample in: the envelope is zero at its first sample
    for (size_t i = 0; i < kStep; ++i) {
      double x = double(i) / kStep;
      // The phase counts from the start of the buffer, not of the step, so the hum runs on
      // unbroken from one step to the next.
      double ph = 2.0 * kPi * 220.0 * double(at + i) / kRate;  // 22 whole periods a step
      // The squared sine is a window over the step: zero at x = 0, full at x = 0.5, and back
      // towards zero at the end.
      float hum = float((std::sin(ph) + 0.3 * std::sin(2.0 * ph)) * std::pow(std::sin(kPi * x), 2.0));
      b.Add(at + i, 0.12f * hum, 0.0f);
    }
  }
  // Finish is not used because its fade would cut into the end of the loop. The hum guarantees a
  // peak above zero, so the division needs no check.
  float p = Peak(b);
  Scale(b, DbToLin(-7.0f) / p);
}

void Buy(Buf& b) {
  b.Resize(Secs(0.8));
  Tone a = Pluck(Wave::Square, B5, 0.07, 0.25f);
  // The first note is cut short on purpose: its 0.07 s gate ends just before the second note
  // enters at 0.075 s.
  a.env = {0.001f, 0.2f, 0.8f, 0.01f};
  a.cutoff = 7000.0f;
  Render(b, 0, a);
  // The copy keeps the wave, gain and filter of the first note; only pitch, length and envelope
  // change.
  Tone c = a;
  c.hz = N(E6);
  c.gate = 0.3;
  c.env = {0.001f, 0.25f, 0.35f, 0.35f};
  Render(b, Secs(0.075), c);
  Bell(b, 0.08, E7, 0.1f, 0.4f, 0.5);
  Bell(b, 0.16, B5 + 24, 0.08f, -0.4f, 0.4);
  Finish(b, -4.5f, 30.0);
}

void Star(Buf& b) {
  b.Resize(Secs(1.3));
  const int notes[] = {E7, C7 + 12 - 5, C7, A6 + 12, E7, G6 + 12, C7 + 12};
  Rng rng(53);
  for (int i = 0; i < 7; ++i)
    Bell(b, 0.07 * i + 0.02 * rng.Unit(), notes[i], 0.2f, rng.Bipolar() * 0.8f, 0.45);
  Tone rise;
  rise.hz = N(C6); rise.hzEnd = N(C7); rise.sweep = 0.4;
  rise.gate = 0.35;
  rise.env = {0.08f, 0.2f, 0.5f, 0.3f};
  rise.vibDepth = 0.3f; rise.vibRate = 9.0f;
  rise.gain = 0.12f;
  Render(b, 0, rise);
  Echo(b, 0.13, 0.45f, 0.35f);
  Finish(b, -2.5f, 60.0);
}

void Hurry(Buf& b) {
  b.Resize(Secs(1.15));
  for (int i = 0; i < 8; ++i) {
    // The eight beeps form two groups of four: i = 3 starts at 0.36 s, i = 4 at 0.6 s and i = 5 at
    // 0.72 s.
    double at = 0.12 * (i % 4) + (i / 4) * 0.6;
    Tone t = Pluck(Wave::Square, i % 2 ? E6 : B5, 0.07, 0.3f);
    t.env = {0.002f, 0.1f, 0.8f, 0.02f};
    t.cutoff = 6000.0f;
    Render(b, Secs(at), t);
  }
  Finish(b, -7.0f, 20.0);  // bare squares are loud for their peak
}

// The recipe is a template argument, so each one gets its own plain function with the signature
// the table needs. The two strings go unused, and the result is always true because recipes report
// no errors.
template <void (*F)(Buf&)>
bool Make(const std::string&, Buf& out, std::string&) {
  F(out);
  return true;
}

}  // namespace

// The recipes are local to this file and can be reached only through this table, so a new effect
// needs a row here as well as its function.
std::vector<Recipe> EffectRecipes() {
  return {
      {"1_click", false, Make<Click>},        {"2_bomb", false, Make<Bomb>},
      {"3_lineclear", false, Make<LineClear>}, {"4_move", false, Make<Move>},
      {"5_drop", false, Make<Drop>},          {"6_mission2", false, Make<Mission>},
      {"7_useitem", false, Make<UseItem>},    {"8_clear", false, Make<Clear>},
      {"9_gameover", false, Make<GameOver>},  {"10_ready", false, Make<Ready>},
      {"11_go", false, Make<Go>},             {"12_levelup", false, Make<LevelUp>},
      {"13_timer", false, Make<Timer>},       {"14_attack_face", false, Make<AttackFace>},
      {"15_gauge", false, Make<Gauge>},       {"24_buy", false, Make<Buy>},
      {"25_star", false, Make<Star>},         {"26_hurry", false, Make<Hurry>},
  };
}

}  // namespace sg
