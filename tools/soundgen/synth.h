// The synthesiser soundgen builds every sound from: a stereo float buffer,
// band-limited oscillators, envelopes, filters, drum voices and a few mix
// helpers. Everything is deterministic: the only randomness is Rng, seeded by
// the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sg {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// xorshift32: tiny, fast, and the same sequence on every machine.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
  uint32_t NextU() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float Bipolar() { return float(NextU() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
  float Unit() { return float(NextU() >> 8) * (1.0f / 16777216.0f); }
};

struct Buf {
  std::vector<float> l, r;
  explicit Buf(std::size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
  std::size_t Size() const { return l.size(); }
  void Resize(std::size_t n) { l.resize(n, 0.0f); r.resize(n, 0.0f); }
  // Adds one sample with an equal-power pan (-1 left .. +1 right).
  void Add(std::size_t i, float v, float pan) {
    if (i >= l.size()) return;
    l[i] += v * PanL(pan);
    r[i] += v * PanR(pan);
  }
  void Mix(const Buf& o, std::size_t at, float gain);
  static float PanL(float pan);
  static float PanR(float pan);
};

enum class Wave { Sine, Triangle, Square, Pulse, Saw, Noise, ChipNoise };

double MidiHz(double midi);
std::size_t Secs(double s);

// One oscillator; polyBLEP removes most aliasing from the hard edges.
struct Osc {
  Wave wave = Wave::Sine;
  double phase = 0.0;
  float duty = 0.5f;
  float held = 0.0f;  // sample-and-hold value of the chip noise
  float Next(double hz, Rng& rng);
};

// Attack/decay/sustain/release in seconds; Level() of a note held for `gate`.
struct Adsr {
  float a = 0.005f, d = 0.1f, s = 0.7f, r = 0.1f;
  float Level(double t, double gate) const;
  double Tail() const { return r; }
};

struct OnePole {
  float z = 0.0f;
  float Lp(float x, float hz);
  float Hp(float x, float hz) { return x - Lp(x, hz); }
};

enum class BqKind { Lp, Hp, Bp };
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  void Set(BqKind kind, float hz, float q);
  float Run(float x) {
    float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// A single synthesised note: the building block of effects and music voices.
struct Tone {
  Wave wave = Wave::Sine;
  float duty = 0.5f;
  double hz = 440.0, hzEnd = 0.0;   // hzEnd > 0: exponential sweep over `sweep` seconds
  double sweep = 0.0;
  double gate = 0.2;                // seconds held before release
  Adsr env;
  float gain = 0.5f, pan = 0.0f;
  float vibDepth = 0.0f, vibRate = 5.5f, vibDelay = 0.0f;  // depth in semitones
  float cutoff = 0.0f;              // one-pole low-pass, 0 = off
  float cutoffEnv = 0.0f;           // extra cutoff at onset, decaying with `cutoffDecay`
  float cutoffDecay = 0.1f;
  float detune = 0.0f;              // > 0: a second oscillator this many cents up
  float sub = 0.0f;                 // level of a sine an octave below
  float octaveUp = 0.0f;            // level of a sine an octave above
  uint32_t seed = 1;
};
void Render(Buf& out, std::size_t at, const Tone& t);

// Drum voices, each mono with a pan.
void Kick(Buf& out, std::size_t at, float gain, float pan = 0.0f, float hzTop = 150.0f);
void Snare(Buf& out, std::size_t at, float gain, uint32_t seed, float pan = 0.0f);
void Hat(Buf& out, std::size_t at, float gain, bool open, uint32_t seed, float pan = 0.0f);
void Clap(Buf& out, std::size_t at, float gain, uint32_t seed, float pan = 0.0f);
void Crash(Buf& out, std::size_t at, float gain, uint32_t seed, float len = 1.6f);
// Filtered noise whose band-pass centre glides from hz0 to hz1.
void NoiseSweep(Buf& out, std::size_t at, double len, float hz0, float hz1, float q, float gain,
                uint32_t seed, float pan = 0.0f);

// Ping-pong echo in place (time in seconds).
void Echo(Buf& b, double time, float feedback, float wet);
float Peak(const Buf& b);
double Rms(const Buf& b);
void Scale(Buf& b, float g);
// Sample-wise soft knee above `knee`, never beyond `ceiling` (both linear).
void SoftLimit(Buf& b, float knee, float ceiling);
// Folds everything past `loop` samples onto the start so the buffer repeats seamlessly.
void WrapTail(Buf& b, std::size_t loop);
float DbToLin(float db);

}  // namespace sg
