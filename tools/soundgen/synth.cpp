// Oscillators, envelopes, filters, drum voices and mix helpers of soundgen.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sg {

// Makes sound sample by sample and adds it into stereo buffers. Render plays a pitched tone by
// running oscillators through a filter and an envelope, while the drum voices shape sines and
// seeded noise directly. Oscillator and filter state is local to each call, so voices don't affect
// each other and equal arguments give equal samples. The helpers at the end work on a whole
// buffer: echo, measuring, scaling, limiting and folding a tail for looping.
float DbToLin(float db) { return std::pow(10.0f, db / 20.0f); }
// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880. Fractions of a note work too.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
// Rounds to the nearest sample; zero and negative times give 0.
size_t Secs(double s) { return s <= 0.0 ? 0 : size_t(std::lround(s * kRate)); }

// Equal-power panning: the squares of both gains add up to 1. The centre gives about 0.707 on each
// side, and -1 gives left only.
float Buf::PanL(float pan) { return float(std::cos((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0)); }
float Buf::PanR(float pan) { return float(std::sin((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0)); }

void Buf::Mix(const Buf& o, size_t at, float gain) {
  // The buffer grows to hold the whole of o, so a late start loses nothing.
  if (at + o.Size() > Size()) Resize(at + o.Size());
  for (size_t i = 0; i < o.Size(); ++i) {
    l[at + i] += o.l[i] * gain;
    r[at + i] += o.r[i] * gain;
  }
}

// Correction for a unit step at phase 0 (t in [0,1), dt = phase step).
static float Blep(double t, double dt) {
  // Just after the edge the correction rises from -1 to 0, and just before it from 0 to 1. Added
  // to a jump from -1 to 1, it makes both sides meet at 0, which reduces aliasing.
  if (t < dt) {
    t /= dt;
    return float(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return float(t * t + t + t + 1.0);
  }
  return 0.0f;
}

float Osc::Next(double hz, Rng& rng) {
  // Below 0.5 the two correction zones can't overlap, and one subtraction is enough to wrap the
  // phase.
  double dt = std::min(hz / kRate, 0.49);
  float v = 0.0f;
  switch (wave) {
    case Wave::Sine: v = float(std::sin(2.0 * kPi * phase)); break;
    case Wave::Triangle: v = float(4.0 * std::fabs(phase - 0.5) - 1.0); break;
    // The saw falls at the wrap, so the correction is subtracted.
    case Wave::Saw: v = float(2.0 * phase - 1.0) - Blep(phase, dt); break;
    case Wave::Square:
    case Wave::Pulse: {
      double d = wave == Wave::Square ? 0.5 : std::clamp(double(duty), 0.05, 0.95);
      v = phase < d ? 1.0f : -1.0f;
      v += Blep(phase, dt);
      // Shifts the phase so that the falling edge at d lands on 0, where Blep expects a step.
      v -= Blep(std::fmod(phase + 1.0 - d, 1.0), dt);
      // The mean of the pulse is 2d - 1: a duty of 0.125 would sit at -0.75.
      v -= float(2.0 * d - 1.0);  // remove the DC of narrow pulses
      break;
    }
    case Wave::Noise: v = rng.Bipolar(); break;
    case Wave::ChipNoise: v = held; break;
  }
  phase += dt;
  if (phase >= 1.0) {
    phase -= 1.0;
    // A new random value is taken once a cycle, so hz sets how coarse the noise sounds.
    if (wave == Wave::ChipNoise) held = rng.Bipolar();
  }
  return v;
}

float Adsr::Level(double t, double gate) const {
  auto held = [&](double u) {
    // A zero attack never enters this branch, so there is no division by zero.
    if (u < a) return float(u / a);
    return float(s + (1.0 - s) * std::exp(-(u - a) / std::max(double(d), 1e-4)));
  };
  if (t < 0.0) return 0.0f;
  if (t < gate) return held(t);
  double x = (t - gate) / std::max(double(r), 1e-4);
  if (x >= 1.0) return 0.0f;
  // Release starts from the level reached at the gate, even in mid-attack, so there is no jump.
  // Halfway through, a quarter of that level is left.
  return held(gate) * float((1.0 - x) * (1.0 - x));
}

float OnePole::Lp(float x, float hz) {
  float a = 1.0f - float(std::exp(-2.0 * kPi * std::min(hz, 20000.0f) / kRate));
  z += a * (x - z);
  return z;
}

// Replaces the coefficients only, so the cutoff can move while a sound is running. The clamps keep
// the cutoff below half the sample rate and stop a tiny q from dividing by zero.
void Biquad::Set(BqKind kind, float hz, float q) {
  double w = 2.0 * kPi * std::clamp(double(hz), 10.0, 0.45 * kRate) / kRate;
  double alpha = std::sin(w) / (2.0 * std::max(double(q), 0.05));
  double c = std::cos(w), a0 = 1.0 + alpha;
  double n0, n1, n2;
  switch (kind) {
    case BqKind::Lp: n0 = (1 - c) / 2; n1 = 1 - c; n2 = (1 - c) / 2; break;
    case BqKind::Hp: n0 = (1 + c) / 2; n1 = -(1 + c); n2 = (1 + c) / 2; break;
    default: n0 = alpha; n1 = 0; n2 = -alpha; break;
  }
  b0 = float(n0 / a0); b1 = float(n1 / a0); b2 = float(n2 / a0);
  a1 = float(-2 * c / a0); a2 = float((1 - alpha) / a0);
}

void Render(Buf& out, size_t at, const Tone& t) {
  size_t n = Secs(t.gate + t.env.Tail());
  Rng rng(t.seed);
  Osc o1, o2, s1, u1;
  o1.wave = o2.wave = t.wave;
  o1.duty = o2.duty = t.duty;
  o2.phase = 0.37;  // a detuned twin starting in phase would cancel the attack
  OnePole f1, f2;
  // The glide is even in pitch, not in hertz: from 800 to 400 Hz, the halfway point is about 566.
  // After the sweep time the end pitch holds.
  double ratio = (t.hzEnd > 0.0 && t.sweep > 0.0) ? t.hzEnd / t.hz : 1.0;
  double detune = std::pow(2.0, t.detune / 1200.0);
  for (size_t i = 0; i < n; ++i) {
    double sec = double(i) / kRate;
    double hz = t.hz;
    if (ratio != 1.0) hz *= std::pow(ratio, std::min(sec / t.sweep, 1.0));
    if (t.vibDepth > 0.0f && sec > t.vibDelay) {
      double ramp = std::min((sec - t.vibDelay) / 0.15, 1.0);
      // The depth is in semitones. The sine starts at zero when the delay ends and the ramp takes
      // 0.15 s, so the pitch doesn't jump.
      hz *= std::pow(2.0, ramp * t.vibDepth * std::sin(2.0 * kPi * t.vibRate * (sec - t.vibDelay)) / 12.0);
    }
    float v = o1.Next(hz, rng);
    if (t.detune > 0.0f) v = 0.5f * (v + o2.Next(hz * detune, rng));
    if (t.sub > 0.0f) { s1.wave = Wave::Sine; v += t.sub * s1.Next(hz * 0.5, rng); }
    if (t.octaveUp > 0.0f) { u1.wave = Wave::Sine; v += t.octaveUp * u1.Next(hz * 2.0, rng); }
    if (t.cutoff > 0.0f) {
      float c = t.cutoff + t.cutoffEnv * float(std::exp(-sec / std::max(t.cutoffDecay, 1e-3f)));
      // Two one-pole stages in series cut the highs more steeply than one.
      v = f2.Lp(f1.Lp(v, c), c);
    }
    out.Add(at + i, v * t.env.Level(sec, t.gate) * t.gain, t.pan);
  }
}

void Kick(Buf& out, size_t at, float gain, float pan, float hzTop) {
  size_t n = Secs(0.34);
  double phase = 0.0;
  Rng rng(77);
  OnePole lp;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double hz = 48.0 + (hzTop - 48.0) * std::exp(-t / 0.03);
    // The pitch changes with each sample, so the phase is summed up; computing it from t times hz
    // would bend the sweep.
    phase += hz / kRate;
    float body = float(std::sin(2.0 * kPi * phase));
    // The last factor reaches zero at 0.34 s, so the sound doesn't end with a click. The other
    // drums fade the same way.
    float env = float(std::min(t / 0.0015, 1.0) * std::exp(-t / 0.16) * (1.0 - t / 0.34));
    // the click ramps in over half a millisecond: a hit on the loop's first
    // sample must not start with a step
    float click = lp.Lp(rng.Bipolar(), 3000.0f) * float(std::min(t / 0.0005, 1.0) * std::exp(-t / 0.004));
    out.Add(at + i, gain * (body * env + 0.6f * click), pan);
  }
}

void Snare(Buf& out, size_t at, float gain, uint32_t seed, float pan) {
  size_t n = Secs(0.24);
  Rng rng(seed);
  Biquad bp, hp;
  bp.Set(BqKind::Bp, 2800.0f, 0.7f);
  hp.Set(BqKind::Hp, 900.0f, 0.7f);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    phase += (175.0 + 60.0 * std::exp(-t / 0.02)) / kRate;
    float tone = float(std::sin(2.0 * kPi * phase) * std::exp(-t / 0.05));
    float nz = hp.Run(bp.Run(rng.Bipolar()) * 2.0f) * float(std::exp(-t / 0.09));
    float fade = float(1.0 - t / 0.24);
    out.Add(at + i, gain * float(std::min(t / 0.001, 1.0)) * fade * (0.55f * tone + 0.9f * nz), pan);
  }
}

void Hat(Buf& out, size_t at, float gain, bool open, uint32_t seed, float pan) {
  double len = open ? 0.32 : 0.07;
  size_t n = Secs(len);
  Rng rng(seed);
  Biquad hp, bp;
  hp.Set(BqKind::Hp, 7000.0f, 0.7f);
  bp.Set(BqKind::Bp, 10000.0f, 1.2f);
  double decay = open ? 0.11 : 0.018;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    float nz = hp.Run(rng.Bipolar());
    // Adds back a band around 10 kHz to brighten the high-passed noise.
    nz = 0.6f * nz + 0.6f * bp.Run(nz);
    float env = float(std::min(t / 0.0008, 1.0) * std::exp(-t / decay) * (1.0 - t / len));
    out.Add(at + i, gain * nz * env, pan);
  }
}

void Clap(Buf& out, size_t at, float gain, uint32_t seed, float pan) {
  size_t n = Secs(0.22);
  Rng rng(seed);
  Biquad bp;
  bp.Set(BqKind::Bp, 1400.0f, 0.9f);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // three quick slaps, then the room
    double burst = std::fmod(t, 0.011) < 0.011 && t < 0.033 ? std::exp(-std::fmod(t, 0.011) / 0.003) : 0.0;
    // Starts with the third slap at 22 ms. Taking the larger of the two envelopes avoids doubling
    // the level where they overlap.
    double tail = t >= 0.022 ? std::exp(-(t - 0.022) / 0.06) : 0.0;
    float env = float(std::max(burst, tail) * (1.0 - t / 0.22));
    out.Add(at + i, gain * 1.8f * bp.Run(rng.Bipolar()) * env, pan);
  }
}

void Crash(Buf& out, size_t at, float gain, uint32_t seed, float len) {
  size_t n = Secs(len);
  // Separate noise for left and right makes the cymbal wide.
  Rng rl(seed), rr(seed * 7919u + 1u);
  Biquad hl, hr;
  hl.Set(BqKind::Hp, 4500.0f, 0.6f);
  hr.Set(BqKind::Hp, 4500.0f, 0.6f);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    float env = gain * float(std::min(t / 0.002, 1.0) * std::exp(-t / (len * 0.3)) * (1.0 - t / len));
    // This voice writes to the channels directly, so it has to stop at the end of the buffer
    // itself.
    if (at + i >= out.Size()) break;
    out.l[at + i] += hl.Run(rl.Bipolar()) * env;
    out.r[at + i] += hr.Run(rr.Bipolar()) * env;
  }
}

void NoiseSweep(Buf& out, size_t at, double len, float hz0, float hz1, float q, float gain,
                uint32_t seed, float pan) {
  size_t n = Secs(len);
  Rng rng(seed);
  Biquad bp;
  for (size_t i = 0; i < n; ++i) {
    double x = double(i) / double(n);
    // The filter is recalculated every 32 samples to save work. Sample 0 is included, so it is set
    // before its first use.
    if (i % 32 == 0) bp.Set(BqKind::Bp, float(hz0 * std::pow(hz1 / hz0, x)), q);
    float env = float(std::sin(kPi * x));
    out.Add(at + i, gain * bp.Run(rng.Bipolar()) * env * env, pan);
  }
}

void Echo(Buf& b, double time, float feedback, float wet) {
  size_t d = std::max<size_t>(1, Secs(time));
  size_t n = b.Size();
  std::vector<float> el(n, 0.0f), er(n, 0.0f);
  for (size_t i = d; i < n; ++i) {
    float dry = 0.5f * (b.l[i - d] + b.r[i - d]);
    // Left takes the delayed input and right is fed from left, so repeats alternate: left at d,
    // right at 2d, left at 3d, each weaker by the feedback. The length stays fixed, so the buffer
    // needs spare room at the end.
    el[i] = dry + feedback * er[i - d];
    er[i] = feedback * el[i - d];
  }
  for (size_t i = 0; i < n; ++i) {
    b.l[i] += wet * el[i];
    b.r[i] += wet * er[i];
  }
}

float Peak(const Buf& b) {
  float p = 0.0f;
  for (size_t i = 0; i < b.Size(); ++i) p = std::max({p, std::fabs(b.l[i]), std::fabs(b.r[i])});
  return p;
}

double Rms(const Buf& b) {
  if (b.Size() == 0) return 0.0;
  double s = 0.0;
  for (size_t i = 0; i < b.Size(); ++i) s += double(b.l[i]) * b.l[i] + double(b.r[i]) * b.r[i];
  return std::sqrt(s / (2.0 * double(b.Size())));
}

void Scale(Buf& b, float g) {
  for (size_t i = 0; i < b.Size(); ++i) { b.l[i] *= g; b.r[i] *= g; }
}

// The curve leaves the knee with slope 1, so there is no corner, and approaches the ceiling
// without passing it. With 0.501 and 0.841, an input of 1.0 comes out near 0.807. The ceiling must
// lie above the knee.
void SoftLimit(Buf& b, float knee, float ceiling) {
  float room = ceiling - knee;
  auto f = [&](float x) {
    float a = std::fabs(x);
    if (a <= knee) return x;
    float y = knee + room * std::tanh((a - knee) / room);
    return x < 0 ? -y : y;
  };
  for (size_t i = 0; i < b.Size(); ++i) { b.l[i] = f(b.l[i]); b.r[i] = f(b.r[i]); }
}

void WrapTail(Buf& b, size_t loop) {
  if (loop == 0 || b.Size() <= loop) { b.Resize(loop); return; }
  for (size_t i = loop; i < b.Size(); ++i) {
    // The modulo lets a tail longer than the loop wrap more than once: with a loop of 100, sample
    // 230 is added to sample 30.
    b.l[i % loop] += b.l[i];
    b.r[i % loop] += b.r[i];
  }
  b.Resize(loop);
}

}  // namespace sg
