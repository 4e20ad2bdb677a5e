/*
 * Turns a Recipe into one buffer of float samples, scaled to the wanted peak. Render calls
 * RenderSound or RenderMusic, which work out the time, pitch, gain and seed of each note.
 * RenderNote then makes the note in a buffer of its own, and Mix adds it to the whole. For a loop,
 * Wrap folds the tail onto the start before the scaling. Each note has its own seed, so its random
 * draws don't depend on how many another note took.
 */
#include "render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nautilo::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// splitmix64: tiny, well mixed and identical on every platform (unlike the
// standard distributions, whose output is left to the library).
class Rng {
public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in [-1, 1).
  double Signed() { return static_cast<double>(Next() >> 11) / 4503599627370496.0 - 1.0; }
  // Uniform in [0, 1).
  double Unit() { return 0.5 * (Signed() + 1.0); }

private:
  uint64_t s_;
};

// Puts a in the upper 32 bits and b in the lower, so for one recipe seed different pairs give
// different states while both fit in 32 bits. One step of the generator then spreads neighbouring
// values apart.
uint64_t MixSeed(uint32_t seed, uint64_t a, uint64_t b) {
  Rng r(seed * 0x100000001b3ULL ^ (a << 32) ^ b);
  return r.Next();
}

// Past u = 1 the end value holds. Halfway through 440 to 880 the exponential curve gives about
// 622, an even step in pitch, and the linear one 660.
double SweepAt(const Sweep& s, double u) {
  if (!s.Swept()) return s.from;
  u = std::clamp(u, 0.0, 1.0);
  // The exponential curve needs a ratio of two positive ends, so other sweeps go straight.
  if (s.curve == Curve::Lin || s.from <= 0 || s.to <= 0) return s.from + (s.to - s.from) * u;
  return s.from * std::pow(s.to / s.from, u);
}

// A zero attack or decay skips its branch, so there is no division by 0.
double EnvLevel(const Envelope& e, double t) {
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.decay) return 1.0 - (1.0 - e.sustain) * t / e.decay;
  return e.sustain;
}

// The release falls from the level reached at the end of the gate, even if that cut the attack
// short: a gate of 0.05 with an attack of 0.1 starts it at 0.5. The fall is squared, so halfway
// through a quarter of that level is left.
double EnvAt(const Envelope& e, double gate, double t) {
  if (t < gate) return EnvLevel(e, t);
  double rt = t - gate;
  if (e.release <= 0 || rt >= e.release) return 0;
  double x = 1.0 - rt / e.release;
  return EnvLevel(e, gate) * x * x;
}

// Rounds off a jump at phase 0 over one sample step on each side, which lowers aliasing. For a saw
// at phase 0 it returns -1, so Osc gives -1 + 1 = 0, the middle of the jump.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Osc(Wave w, double phase, double dt, double duty) {
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      // The shift by 0.25 makes the wave start at 0 and rise, as the sine does.
      return 1.0 - 4.0 * std::abs(std::fmod(phase + 0.25, 1.0) - 0.5);
    case Wave::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Wave::Square: {
      // Minus the pulse's DC, so narrow pulses don't thump.
      double v = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
      // The pulse jumps up at phase 0 and down at duty; the second term is shifted so that its
      // zero falls on duty.
      return v + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
    }
    case Wave::Noise:
      // Noise has no phase; RenderNote draws it from its Rng.
      return 0.0;
  }
  return 0.0;
}

// RBJ biquad, transposed direct form II.
class Biquad {
public:
  // Replaces the coefficients but keeps z1_ and z2_, so a sweep can retune the filter in the
  // middle of a note.
  void Set(bool high, double freq, double q, double rate) {
    // Keeps the cutoff below half the sample rate: at 48000 Hz the limit is 21600.
    freq = std::clamp(freq, 10.0, rate * 0.45);
    double w0 = kTwoPi * freq / rate;
    double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    double a0 = 1.0 + alpha;
    if (high) {
      b0_ = (1.0 + c) / 2.0 / a0;
      b1_ = -(1.0 + c) / a0;
    } else {
      b0_ = (1.0 - c) / 2.0 / a0;
      b1_ = (1.0 - c) / a0;
    }
    b2_ = b0_;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double Run(double x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

double EchoTail(const Voice& v) {
  if (v.echoFeedback <= 0 || v.echoDelay <= 0) return 0;
  // Until the echoes have fallen 60 dB.
  double repeats = std::ceil(std::log(0.001) / std::log(v.echoFeedback));
  return v.echoDelay * repeats;
}

// One note: `freqScale` multiplies the voice's own frequency sweep.
std::vector<float> RenderNote(const Voice& v, double gate, double freqScale, double velocity, uint64_t seed, int rate) {
  // The draw order is part of the sound: pitch jitter first, if used, then one value per noise
  // sample.
  Rng rng(seed);
  if (v.pitchJitter > 0) freqScale *= std::pow(2.0, v.pitchJitter * rng.Signed() / 12.0);
  // The floor of 1 ms keeps u finite when the gate is 0.
  const double sweepTime = v.sweepTime > 0 ? v.sweepTime : std::max(gate, 1e-3);
  const double noteLen = gate + v.env.release;
  const double echoTail = EchoTail(v);
  const size_t n = static_cast<size_t>(std::ceil((noteLen + echoTail) * rate)) + 1;
  // Only this part runs the oscillator; the rest of the buffer is room for echoes.
  const size_t voiced = std::min(n, static_cast<size_t>(std::ceil(noteLen * rate)) + 1);
  std::vector<float> out(n, 0.0f);

  Biquad lp, hp;
  const bool useLp = v.lowpass.from > 0, useHp = v.highpass.from > 0;
  // 0 stands for no second oscillator. 100 cents is one semitone, a factor of about 1.059.
  const double detune = v.detuneCents != 0 ? std::pow(2.0, v.detuneCents / 1200.0) : 0.0;
  double phase = 0, phase2 = 0;
  for (size_t i = 0; i < voiced; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = t / sweepTime;
    // Retuning costs a sine and a cosine, so it is done every 32 samples. Sample 0 is included, so
    // the filters are set before their first Run.
    if (i % 32 == 0) {
      if (useLp) lp.Set(false, SweepAt(v.lowpass, u), v.resonance, rate);
      if (useHp) hp.Set(true, SweepAt(v.highpass, u), v.resonance, rate);
    }
    double f = SweepAt(v.freq, u) * freqScale;
    if (v.vibratoDepth != 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) / 12.0);
    const double dt = std::min(f / rate, 0.5);
    double s;
    if (v.wave == Wave::Noise) {
      s = rng.Signed();
    } else {
      s = Osc(v.wave, phase, dt, v.duty);
      phase += dt;
      phase -= std::floor(phase);
      if (detune != 0) {
        const double dt2 = std::min(dt * detune, 0.5);
        // The average keeps two oscillators within the range of one.
        s = 0.5 * (s + Osc(v.wave, phase2, dt2, v.duty));
        phase2 += dt2;
        phase2 -= std::floor(phase2);
      }
    }
    if (useHp) s = hp.Run(s);
    if (useLp) s = lp.Run(s);
    double amp = EnvAt(v.env, gate, t) * v.gain * velocity;
    // Starts at full level and dips to 1 - depth in mid-cycle.
    if (v.tremoloDepth > 0) amp *= 1.0 - v.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * v.tremoloRate * t));
    out[i] = static_cast<float>(s * amp);
  }
  if (echoTail > 0) {
    const size_t d = std::max<size_t>(1, static_cast<size_t>(std::lround(v.echoDelay * rate)));
    // Runs forward in place, so out[i - d] already holds earlier echoes and each repeat feeds the
    // next: 1, 0.5, 0.25 at a feedback of 0.5. d is at least 1, or a sample would add itself.
    for (size_t i = d; i < n; ++i) out[i] += static_cast<float>(v.echoFeedback) * out[i - d];
  }
  return out;
}

// Grows the buffer as needed, so notes may come in any order. The time must not be negative, since
// the offset is unsigned.
void Mix(std::vector<float>& into, const std::vector<float>& note, double at, int rate) {
  size_t off = static_cast<size_t>(std::lround(at * rate));
  if (into.size() < off + note.size()) into.resize(off + note.size(), 0.0f);
  for (size_t i = 0; i < note.size(); ++i) into[off + i] += note[i];
}

// Folds everything past `len` samples back onto the start, as the next pass
// of the loop would hear it.
std::vector<float> Wrap(const std::vector<float>& buf, size_t len) {
  std::vector<float> out(len, 0.0f);
  // The remainder lets a tail longer than the loop fold more than once: with len 100, sample 250
  // lands on 50.
  for (size_t i = 0; i < buf.size(); ++i) out[i % len] += buf[i];
  return out;
}

std::vector<float> RenderSound(const Recipe& r, int rate) {
  std::vector<float> buf;
  for (size_t li = 0; li < r.layers.size(); ++li) {
    const Layer& l = r.layers[li];
    // Index 0 is kept for the timing; the notes use k + 1 and so have other seeds.
    Rng timing(MixSeed(r.seed, li + 1, 0));
    double gain = 1.0, pitch = 1.0;
    for (int k = 0; k < l.repeat; ++k) {
      // Jitter can only delay a repeat, so the time never falls below 0.
      double at = l.start + k * l.interval + (l.timeJitter > 0 ? l.timeJitter * timing.Unit() : 0.0);
      Mix(buf, RenderNote(l.voice, l.dur, pitch, gain, MixSeed(r.seed, li + 1, static_cast<uint64_t>(k) + 1), rate), at,
          rate);
      // The factors build up: a repeatGain of 0.5 gives 1, 0.5, 0.25.
      gain *= l.repeatGain;
      pitch *= l.repeatPitch;
    }
  }
  if (r.loop) {
    if (r.length <= 0) throw RecipeError("a looping [sound] needs a length");
    return Wrap(buf, static_cast<size_t>(std::lround(r.length * rate)));
  }
  if (r.length > 0) {
    // Cuts a longer sound and pads a shorter one with silence.
    buf.resize(static_cast<size_t>(std::lround(r.length * rate)), 0.0f);
    // A cut that lands on sound would click: fade the last few milliseconds.
    const size_t fade = std::min<size_t>(buf.size(), static_cast<size_t>(rate / 200));
    for (size_t i = 0; i < fade; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  return buf;
}

std::vector<float> RenderMusic(const Recipe& r, int rate) {
  // At tempo 120 with 4 steps per beat a step lasts 0.125 s.
  const double stepSec = 60.0 / r.tempo / r.stepsPerBeat;
  std::vector<float> buf;
  int stepBase = 0;
  // Counts through the whole song, so a pattern played twice gets new random draws the second
  // time.
  uint64_t eventIndex = 0;
  for (const auto& name : r.song) {
    const Pattern* p = nullptr;
    for (auto& q : r.patterns)
      if (q.name == name) p = &q;
    if (!p) throw RecipeError("song order names unknown pattern '" + name + "'");
    for (const auto& [track, events] : p->tracks) {
      size_t ii = 0;
      while (ii < r.instruments.size() && r.instruments[ii].name != track) ++ii;
      if (ii == r.instruments.size()) throw RecipeError("pattern uses unknown instrument '" + track + "'");
      const Voice& v = r.instruments[ii].voice;
      for (const NoteEvent& ev : events) {
        ++eventIndex;
        const double at = (stepBase + ev.step) * stepSec;
        const double gate = ev.length * stepSec;
        const uint64_t seed = MixSeed(r.seed, ii + 1, eventIndex);
        if (ev.freqs.empty()) {
          Mix(buf, RenderNote(v, gate, 1.0, ev.velocity, seed, rate), at, rate);
          continue;
        }
        // Four notes get half the gain each, which keeps a chord about as loud as one note.
        const double chordGain = 1.0 / std::sqrt(static_cast<double>(ev.freqs.size()));
        // Scaling by the ratio moves the whole sweep: for an instrument at '440 > 220' the note A5
        // runs from 880 to 440. Adding k gives each chord note its own draws.
        for (size_t k = 0; k < ev.freqs.size(); ++k)
          Mix(buf, RenderNote(v, gate, ev.freqs[k] / v.freq.from, ev.velocity * chordGain, seed + k, rate), at, rate);
      }
    }
    stepBase += p->steps;
  }
  // Rounded once from the total step count, so no error builds up over the song.
  const size_t len = static_cast<size_t>(std::lround(stepBase * stepSec * rate));
  if (r.loop) return Wrap(buf, len);
  return buf;
}

}  // namespace

std::vector<float> Render(const Recipe& recipe, int sampleRate) {
  std::vector<float> out = recipe.music ? RenderMusic(recipe, sampleRate) : RenderSound(recipe, sampleRate);
  if (out.empty()) throw RecipeError("the recipe renders to nothing (no length)");
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  // The peak is a divisor below, so near-silence is refused rather than blown up.
  if (peak < 1e-6f) throw RecipeError("the recipe renders to silence");
  // A peakDb of -1 puts the loudest sample at about 0.891.
  const float scale = static_cast<float>(std::pow(10.0, recipe.peakDb / 20.0)) / peak;
  for (float& s : out) s *= scale;
  return out;
}

}  // namespace nautilo::synth
