/*
 * Turns recipe text into a Recipe in one pass over its lines. LoadRecipe reads a file and gives
 * its text to ParseRecipe, which runs a Parser. Run cleans each line and sends '[...]' lines to
 * Section and 'key = value' lines to Entry, which picks a handler by the section opened last.
 * Order in the text matters: the header comes first, and an instrument stands before the patterns
 * that use it. Checks that need the whole text, such as equal track lengths and the names in the
 * song order, wait for Finish.
 */
#include "recipe.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace nautilo::synth {
namespace {

// Also drops '\r', because getline removes only the '\n' of a Windows line end.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  // For a blank string substr(npos) would throw, so it returns an empty one here.
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// '#' opens a comment only at the start of a line or after blank space, so
// sharps in note names ("C#5") survive.
std::string StripComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

// Works as a state machine: in_ holds the open section, and entries go to the last layer,
// instrument or pattern in r_. An instance is good for one Run, which moves the result out.
class Parser {
public:
  Parser(const std::string& text, std::string source) : text_(text), source_(std::move(source)) {}

  Recipe Run() {
    std::istringstream in(text_);
    std::string raw;
    while (std::getline(in, raw)) {
      // Counted before anything can fail, so messages give line numbers that start at 1.
      ++line_;
      // The comment goes first, so that Trim also takes the blanks that stood before it.
      std::string s = Trim(StripComment(raw));
      if (s.empty()) continue;
      if (s.front() == '[') {
        Section(s);
        continue;
      }
      // Splits at the first '='; a later one stays in the value.
      size_t eq = s.find('=');
      if (eq == std::string::npos) Fail("expected 'key = value' or a [section], got '" + s + "'");
      std::string key = Lower(Trim(s.substr(0, eq)));
      std::string value = Trim(s.substr(eq + 1));
      if (key.empty()) Fail("missing key before '='");
      if (value.empty()) Fail("missing value for '" + key + "'");
      Entry(key, value);
    }
    Finish();
    // r_ is a member, so without the move the return would copy the whole recipe.
    return std::move(r_);
  }

private:
  enum class In { Nothing, Header, Layer, Instrument, Pattern, Song };

  // Being [[noreturn]], it can end a method or a switch case that would otherwise need a return.
  // It reports line_, which Finish changes when an error belongs to an earlier line.
  [[noreturn]] void Fail(const std::string& msg) const {
    throw RecipeError(source_ + ":" + std::to_string(line_) + ": " + msg);
  }

  void Section(const std::string& s) {
    if (s.back() != ']') Fail("section header must end with ']'");
    // A lone '[' has already failed the test above, so s has at least two characters and size() -
    // 2 can't wrap around.
    auto words = Words(s.substr(1, s.size() - 2));
    if (words.empty()) Fail("empty section header");
    std::string kind = Lower(words[0]);
    std::string name = words.size() > 1 ? words[1] : "";
    if (words.size() > 2) Fail("section header takes at most a name");
    if (kind == "sound" || kind == "music") {
      if (sawHeader_) Fail("only one [sound] or [music] section");
      sawHeader_ = true;
      r_.music = kind == "music";
      // Music loops and a sound doesn't, until a 'loop' entry says otherwise. This must be set
      // here, before the header's entries are read.
      r_.loop = r_.music;
      in_ = In::Header;
    } else if (!sawHeader_) {
      // The branches below rely on r_.music, which is settled only once a header has been read.
      Fail("a recipe starts with [sound] or [music]");
    } else if (kind == "layer") {
      if (r_.music) Fail("[layer] belongs in a [sound] recipe; music uses [instrument]");
      r_.layers.emplace_back();
      // Layers have no name, so the line is kept to tell them apart.
      r_.layers.back().line = line_;
      in_ = In::Layer;
    } else if (kind == "instrument") {
      if (!r_.music) Fail("[instrument] belongs in a [music] recipe");
      if (name.empty()) Fail("[instrument] needs a name");
      // Lookups go by name and take the first match, so a second instrument of the same name could
      // never be reached.
      for (auto& i : r_.instruments)
        if (i.name == name) Fail("instrument '" + name + "' defined twice");
      r_.instruments.push_back({name, {}});
      in_ = In::Instrument;
    } else if (kind == "pattern") {
      if (!r_.music) Fail("[pattern] belongs in a [music] recipe");
      if (name.empty()) Fail("[pattern] needs a name");
      for (auto& p : r_.patterns)
        if (p.name == name) Fail("pattern '" + name + "' defined twice");
      // The step count stays -1 until Finish has compared the tracks. The line is kept so that
      // Finish can point an error at this header.
      r_.patterns.push_back({name, -1, {}, line_});
      in_ = In::Pattern;
    } else if (kind == "song") {
      if (!r_.music) Fail("[song] belongs in a [music] recipe");
      // Nothing is cleared, so a second [song] section adds to the same order.
      in_ = In::Song;
    } else {
      Fail("unknown section [" + kind + "]");
    }
  }

  // The whole word must be a number: '10ms' stops at 'm' and fails. from_chars ignores the locale,
  // so the decimal sign is a point on every system. It does accept 'inf' and 'nan', hence the
  // isfinite test.
  double Number(const std::string& w) const {
    double v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) Fail("'" + w + "' is not a number");
    return v;
  }

  // Zero passes; only values below it are refused.
  double Positive(const std::string& w, const char* what) const {
    double v = Number(w);
    if (v < 0) Fail(std::string(what) + " must not be negative");
    return v;
  }

  // A frequency: a number of Hz or a note name.
  double Frequency(const std::string& w) const {
    // The first character decides: a letter means a note name, so 'A4' gives 440. The exception
    // from NoteFrequency knows no line, so it is turned into a RecipeError that does.
    if (!w.empty() && std::isalpha(static_cast<unsigned char>(w[0]))) {
      try {
        return NoteFrequency(w);
      } catch (const std::invalid_argument&) {
        Fail("'" + w + "' is neither a number nor a note name");
      }
    }
    double v = Number(w);
    if (v <= 0) Fail("a frequency must be above 0");
    return v;
  }

  // Both limits are inclusive; equal limits ask for an exact count.
  std::vector<double> Numbers(const std::string& value, size_t minCount, size_t maxCount) const {
    auto w = Words(value);
    if (w.size() < minCount || w.size() > maxCount)
      Fail("expected " + std::to_string(minCount) + (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
           " numbers, got '" + value + "'");
    std::vector<double> out;
    out.reserve(w.size());
    for (auto& x : w) out.push_back(Number(x));
    return out;
  }

  // "440", "440 > 880", "440 > 880 lin"; zero allowed when `allowOff` (filters).
  Sweep SweepValue(const std::string& value, bool allowOff) const {
    auto w = Words(value);
    Sweep s;
    // Returns the default sweep from 0 to 0, which RenderNote takes as 'filter off'. Only the
    // single word '0' gets this; in '0 > 880' the zero goes to Frequency and fails.
    if (w.size() == 1 && allowOff && w[0] == "0") return s;
    if (w.size() == 1) {
      s.from = s.to = Frequency(w[0]);
      return s;
    }
    // The '>' must be a word of its own, so '440>880' is read as one bad number. Without a fourth
    // word the curve stays exponential.
    if ((w.size() == 3 || w.size() == 4) && w[1] == ">") {
      s.from = Frequency(w[0]);
      s.to = Frequency(w[2]);
      if (w.size() == 4) {
        std::string c = Lower(w[3]);
        if (c == "lin") s.curve = Curve::Lin;
        else if (c == "exp") s.curve = Curve::Exp;
        else Fail("sweep curve must be 'lin' or 'exp'");
      }
      return s;
    }
    Fail("expected 'F' or 'F > G [lin|exp]', got '" + value + "'");
  }

  // Two words mean decibels: '-6 dB' gives 10^(-6/20), about 0.5. One word is a linear factor and
  // may be 0. The unit needs a blank before it, since '-6dB' would be a single word.
  double Gain(const std::string& value) const {
    auto w = Words(value);
    if (w.size() == 2 && Lower(w[1]) == "db") return std::pow(10.0, Number(w[0]) / 20.0);
    if (w.size() == 1) return Positive(w[0], "gain");
    Fail("gain is a factor or 'N dB'");
  }

  bool Bool(const std::string& value) const {
    std::string v = Lower(value);
    if (v == "true" || v == "yes" || v == "on" || v == "1") return true;
    if (v == "false" || v == "no" || v == "off" || v == "0") return false;
    Fail("expected true or false, got '" + value + "'");
  }

  // Handles the keys that layers and instruments share. False means only that the key is unknown
  // here, so the caller can try its own keys or report it; a bad value for a known key fails at
  // once. A repeated key overwrites the earlier value.
  bool VoiceEntry(Voice& v, const std::string& key, const std::string& value) {
    if (key == "wave") {
      std::string w = Lower(value);
      if (w == "sine") v.wave = Wave::Sine;
      else if (w == "triangle") v.wave = Wave::Triangle;
      else if (w == "square") v.wave = Wave::Square;
      else if (w == "saw") v.wave = Wave::Saw;
      else if (w == "noise") v.wave = Wave::Noise;
      else Fail("wave must be sine, triangle, square, saw or noise");
    } else if (key == "freq") {
      v.freq = SweepValue(value, false);
    } else if (key == "sweep") {
      v.sweepTime = Positive(value, "sweep");
    } else if (key == "env") {
      auto n = Numbers(value, 4, 4);
      for (double x : n)
        if (x < 0) Fail("envelope values must not be negative");
      // The four numbers are attack, decay, sustain and release. Only the third is a level; the
      // others are seconds and have no upper limit.
      if (n[2] > 1) Fail("sustain is a level from 0 to 1");
      v.env = {n[0], n[1], n[2], n[3]};
    } else if (key == "gain") {
      v.gain = Gain(value);
    } else if (key == "duty") {
      v.duty = Number(value);
      // At 0 or 1 the pulse would never switch, and Osc, which subtracts the pulse's mean, would
      // give silence.
      if (v.duty <= 0 || v.duty >= 1) Fail("duty must be between 0 and 1");
    } else if (key == "vibrato") {
      auto n = Numbers(value, 2, 2);
      v.vibratoRate = n[0];
      v.vibratoDepth = n[1];
    } else if (key == "tremolo") {
      auto n = Numbers(value, 2, 2);
      // RenderNote multiplies by 1 minus up to this depth, so a depth above 1 would turn the
      // signal upside down at the low points.
      if (n[1] < 0 || n[1] > 1) Fail("tremolo depth is 0 to 1");
      v.tremoloRate = n[0];
      v.tremoloDepth = n[1];
    } else if (key == "detune") {
      v.detuneCents = Number(value);
    } else if (key == "lowpass") {
      v.lowpass = SweepValue(value, true);
    } else if (key == "highpass") {
      v.highpass = SweepValue(value, true);
    } else if (key == "q") {
      v.resonance = Number(value);
      // Biquad::Set divides by q, so 0 must not get through.
      if (v.resonance < 0.3 || v.resonance > 12) Fail("q must be between 0.3 and 12");
    } else if (key == "echo") {
      auto n = Numbers(value, 2, 2);
      // Feedback has to stay below 1 for the echoes to die out. EchoTail divides by its logarithm,
      // which is 0 at 1. At the limit of 0.95 the tail already runs for 135 repeats.
      if (n[0] <= 0 || n[1] < 0 || n[1] > 0.95) Fail("echo is 'delay feedback' with delay > 0 and feedback 0..0.95");
      v.echoDelay = n[0];
      v.echoFeedback = n[1];
    } else if (key == "pitchjitter") {
      v.pitchJitter = Positive(value, "pitchjitter");
    } else {
      return false;
    }
    return true;
  }

  void Entry(const std::string& key, const std::string& value) {
    switch (in_) {
      case In::Nothing:
        // Fail never returns, so control can't run on into the next case.
        Fail("a recipe starts with [sound] or [music]");
      case In::Header:
        HeaderEntry(key, value);
        return;
      case In::Layer: {
        // In::Layer is set only after a layer has been added, so back() is valid. The same holds
        // for instruments and patterns.
        Layer& l = r_.layers.back();
        if (VoiceEntry(l.voice, key, value)) return;
        if (key == "start") l.start = Positive(value, "start");
        else if (key == "dur") l.dur = Positive(value, "dur");
        else if (key == "repeat") {
          auto n = Numbers(value, 1, 2);
          // Checked as a double, before the cast to int could drop a fraction.
          if (n[0] < 1 || n[0] > 1000 || n[0] != std::floor(n[0]))
            Fail("repeat count must be a whole number from 1 to 1000");
          l.repeat = static_cast<int>(n[0]);
          // Without a second number the repeats start together, apart from any time jitter.
          l.interval = n.size() > 1 ? n[1] : 0;
          if (l.interval < 0) Fail("repeat interval must not be negative");
        } else if (key == "repeatgain") l.repeatGain = Positive(value, "repeatgain");
        else if (key == "repeatpitch") {
          l.repeatPitch = Number(value);
          if (l.repeatPitch <= 0) Fail("repeatpitch must be above 0");
        } else if (key == "timejitter") l.timeJitter = Positive(value, "timejitter");
        else Fail("unknown key '" + key + "' in [layer]");
        return;
      }
      case In::Instrument:
        if (!VoiceEntry(r_.instruments.back().voice, key, value)) Fail("unknown key '" + key + "' in [instrument]");
        return;
      case In::Pattern:
        PatternEntry(key, value);
        return;
      case In::Song:
        if (key != "order") Fail("[song] takes only 'order'");
        // Names are only collected here. Finish checks them, so [song] may stand before the
        // patterns it names.
        for (auto& w : Words(value)) r_.song.push_back(w);
        return;
    }
  }

  void HeaderEntry(const std::string& key, const std::string& value) {
    if (key == "length") {
      if (r_.music) Fail("music length comes from its patterns");
      r_.length = Positive(value, "length");
    } else if (key == "peak") {
      r_.peakDb = Number(value);
      // 0 dBFS is full scale, so a higher peak would push samples past 1.0.
      if (r_.peakDb > 0 || r_.peakDb < -40) Fail("peak is in dBFS, from -40 to 0");
    } else if (key == "seed") {
      double s = Number(value);
      // The range is tested before the cast, because converting a double that doesn't fit uint32_t
      // is undefined. The upper limit is 2^32 - 1.
      if (s < 0 || s > 4294967295.0 || s != std::floor(s)) Fail("seed is a whole number");
      r_.seed = static_cast<uint32_t>(s);
    } else if (key == "loop") {
      r_.loop = Bool(value);
    } else if (key == "tempo" && r_.music) {
      // In a [sound] recipe 'tempo' and 'steps' fail the music test and end in the unknown-key
      // error below.
      r_.tempo = Number(value);
      if (r_.tempo < 20 || r_.tempo > 400) Fail("tempo must be 20 to 400 beats per minute");
    } else if (key == "steps" && r_.music) {
      double s = Number(value);
      if (s < 1 || s > 16 || s != std::floor(s)) Fail("steps per beat must be 1 to 16");
      r_.stepsPerBeat = static_cast<int>(s);
    } else {
      Fail("unknown key '" + key + "' in [" + (r_.music ? "music" : "sound") + "]");
    }
  }

  // The pointer leads into r_.instruments and is good only until that vector grows.
  const Instrument* FindInstrument(const std::string& name) const {
    for (auto& i : r_.instruments)
      if (i.name == name) return &i;
    return nullptr;
  }

  // Tokens, one per step: a note ("C5", chords "C4+E4+G4"), "x"/"X" (a hit at
  // the instrument's own pitch, soft/loud), "-" (hold the previous note),
  // "." (rest). "|" marks bars and is skipped. A repeated key appends.
  void PatternEntry(const std::string& track, const std::string& value) {
    if (!FindInstrument(track)) Fail("pattern uses unknown instrument '" + track + "' (define it before the pattern)");
    Pattern& p = r_.patterns.back();
    auto& events = p.tracks[track];
    // The position outlives the entry, so a second line for the same track goes on where the first
    // stopped: after 'C5 - . .' it starts at step 4. A new key starts at 0. This is a copy,
    // written back at the end of the method.
    int step = trackSteps_[p.name + "/" + track];
    // A reference, so changes reach the map directly; a hold may therefore open the next line of
    // the track.
    bool& held = trackHeld_[p.name + "/" + track];
    for (auto& tok : Words(value)) {
      if (tok == "|") continue;
      if (tok == ".") {
        ++step;
        held = false;
        continue;
      }
      if (tok == "-") {
        // A rest clears held, so 'C5 . -' fails while 'C5 - -' passes.
        if (events.empty() || !held) Fail("'-' holds a note, but no note sounds before it");
        // No new event: 'C5 - -' is one note of length 3, and the renderer gives it one long gate.
        events.back().length += 1;
        ++step;
        continue;
      }
      NoteEvent ev;
      ev.step = step;
      if (tok == "x" || tok == "X") {
        ev.velocity = tok == "X" ? 1.0 : 0.7;
      } else {
        size_t start = 0;
        // The '<=' allows one more turn after a trailing '+'. For 'C4+' that turn looks up an
        // empty name, which fails as it should, where '<' would let the token pass.
        while (start <= tok.size()) {
          size_t plus = tok.find('+', start);
          std::string n = tok.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
          try {
            ev.freqs.push_back(NoteFrequency(n));
          } catch (const std::invalid_argument&) {
            Fail("'" + tok + "' is not a note, x, X, '-', '.' or '|'");
          }
          if (plus == std::string::npos) break;
          start = plus + 1;
        }
      }
      events.push_back(ev);
      held = true;
      ++step;
    }
    trackSteps_[p.name + "/" + track] = step;
  }

  void Finish() {
    if (!sawHeader_) Fail("a recipe starts with [sound] or [music]");
    if (!r_.music) {
      if (r_.layers.empty()) Fail("a [sound] recipe needs at least one [layer]");
      return;
    }
    if (r_.instruments.empty()) Fail("a [music] recipe needs at least one [instrument]");
    for (auto& p : r_.patterns) {
      // -1 means that no track has been seen; the first one sets the count for the rest.
      int steps = -1;
      for (auto& [track, ev] : p.tracks) {
        int n = trackSteps_[p.name + "/" + track];
        if (steps >= 0 && n != steps) {
          // Moves the error from the last line of the text to the pattern's header.
          line_ = p.line;
          Fail("pattern '" + p.name + "': track '" + track + "' has " + std::to_string(n) + " steps, others have " +
               std::to_string(steps));
        }
        steps = n;
      }
      // Catches a pattern without tracks, still at -1, and one whose tracks hold nothing but bars,
      // at 0.
      if (steps <= 0) {
        line_ = p.line;
        Fail("pattern '" + p.name + "' is empty");
      }
      p.steps = steps;
    }
    if (r_.song.empty()) Fail("a [music] recipe needs a [song] with an order");
    for (auto& name : r_.song) {
      bool found = false;
      for (auto& p : r_.patterns) found = found || p.name == name;
      if (!found) Fail("song order names unknown pattern '" + name + "'");
    }
  }

  // A reference, so the caller's string must outlive the parser.
  const std::string& text_;
  std::string source_;
  int line_ = 0;
  bool sawHeader_ = false;
  In in_ = In::Nothing;
  Recipe r_;
  // The next free step of each track, under the key 'pattern/track'.
  std::map<std::string, int> trackSteps_;
  // Whether a '-' may follow; same keys as trackSteps_.
  std::map<std::string, bool> trackHeld_;
};

}  // namespace

// Finds the semitone within the octave, then the MIDI number, and tunes from A4 = 69 = 440 Hz.
// 'C#5' has semitone 1, so (5 + 1) * 12 + 1 = 73, four above A4, or about 554.4 Hz.
double NoteFrequency(const std::string& name) {
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) throw std::invalid_argument("note name too short: " + name);
  // The letter may have either case, but a flat is a small 'b' only: 'bb3' is B flat and 'BB3'
  // fails.
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') throw std::invalid_argument("not a note: " + name);
  int semi = kSemis[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semi;
    ++i;
  } else if (name[i] == 'b') {
    --semi;
    ++i;
  }
  // Stops names such as 'C#', which end after the accidental.
  if (i >= name.size()) throw std::invalid_argument("note without octave: " + name);
  int octave = 0;
  auto [p, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
  if (ec != std::errc() || p != name.data() + name.size() || octave < 0 || octave > 9)
    throw std::invalid_argument("bad octave in note: " + name);
  // Octaves change at C, and an accidental may cross that border: 'Cb4' has semitone -1 and gives
  // 59, the same as 'B3'.
  int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The parser lives only for this call, and the Recipe keeps no reference to the text.
Recipe ParseRecipe(const std::string& text, const std::string& sourceName) { return Parser(text, sourceName).Run(); }

Recipe LoadRecipe(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError(path.string() + ": cannot open the recipe");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ParseRecipe(ss.str(), path.string());
}

}  // namespace nautilo::synth
