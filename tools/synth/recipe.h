#pragma once
// Sound recipes: the text format that describes an effect (layers of
// oscillators and noise with envelopes, sweeps and filters) or a piece of
// music (tempo, instruments, step patterns, song order). This file only turns
// text into plain structs; render.h makes samples from them. No globals, no
// threads. The format is described in docs/content/pipeline.md.
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace nautilo::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class Curve { Exp, Lin };

// A value that may move from `from` to `to` over a note; equal ends = fixed.
struct Sweep {
  double from = 0;
  double to = 0;
  Curve curve = Curve::Exp;
  bool Swept() const { return from != to; }
};

// Attack, decay and release in seconds; sustain is a level 0..1.
struct Envelope {
  double attack = 0.005;
  double decay = 0.05;
  double sustain = 0.8;
  double release = 0.05;
};

// How one note sounds. Shared by effect layers and music instruments.
struct Voice {
  Wave wave = Wave::Sine;
  Sweep freq{440, 440};
  double sweepTime = 0;  // seconds the sweeps take; 0 = the note's gate
  Envelope env;
  double gain = 1.0;                         // linear
  double duty = 0.5;                         // square pulse width
  double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
  double detuneCents = 0;                    // adds a second, detuned oscillator
  Sweep lowpass;                             // Hz; 0 = off
  Sweep highpass;                            // Hz; 0 = off
  double resonance = 0.707;                  // filter Q
  double echoDelay = 0, echoFeedback = 0;    // seconds, 0..0.95
  double pitchJitter = 0;                    // semitones, random per note (seeded)
};

// One layer of an effect: a voice triggered once or repeated.
struct Layer {
  Voice voice;
  double start = 0;  // seconds
  double dur = 0.1;  // gate length in seconds (the release follows)
  int repeat = 1;
  double interval = 0;     // seconds between repeats
  double repeatGain = 1;   // gain factor per repeat
  double repeatPitch = 1;  // frequency factor per repeat
  double timeJitter = 0;   // seconds, random per repeat (seeded)
  int line = 0;
};

struct Instrument {
  std::string name;
  Voice voice;
};

// One note (or hit) in a pattern: start step, length in steps, pitches.
// Empty `freqs` means the instrument's own frequency (drum hits).
struct NoteEvent {
  int step = 0;
  int length = 1;
  std::vector<double> freqs;
  double velocity = 1.0;
};

struct Pattern {
  std::string name;
  int steps = 0;
  std::map<std::string, std::vector<NoteEvent>> tracks;
  int line = 0;
};

struct Recipe {
  bool music = false;
  double length = 0;   // effects: seconds; 0 = until the last layer has faded
  double peakDb = -1;  // the normalised peak
  uint32_t seed = 1;
  bool loop = false;   // loops render with their tail wrapped into the head
  double tempo = 120;  // music: beats per minute
  int stepsPerBeat = 4;
  std::vector<Layer> layers;
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<std::string> song;  // pattern names in playing order
};

// A recipe that cannot be used; the message starts with "source:line:".
class RecipeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

Recipe ParseRecipe(const std::string& text, const std::string& sourceName);
Recipe LoadRecipe(const std::filesystem::path& path);

// "A4" -> 440, "C#5", "Bb3"; throws std::invalid_argument on anything else.
double NoteFrequency(const std::string& name);

}  // namespace nautilo::synth
