#include "eng/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eng/core/error.h"
#include "eng/input/input.h"
#include "eng/render/camera.h"

namespace eng {

namespace {

class LineReader {
public:
  LineReader(std::string_view line, std::string source, int number) : source_(std::move(source)), number_(number) {
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) words_.push_back(w);
  }
  bool done() const { return pos_ >= words_.size(); }
  const std::string& Peek() const {
    static const std::string empty;
    return done() ? empty : words_[pos_];
  }
  std::string Word(const char* what) {
    if (done()) Fail(std::string("expected ") + what);
    return words_[pos_++];
  }
  bool Accept(std::string_view w) {
    if (!done() && words_[pos_] == w) {
      ++pos_;
      return true;
    }
    return false;
  }
  // A finite number within +-InputScript::kMaxMagnitude (from_chars takes
  // "nan", "inf" and 1e38, none of which is a point on a screen).
  float Number(const char* what) {
    std::string w = Word(what);
    float v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v) || std::fabs(v) > InputScript::kMaxMagnitude)
      Fail(std::string("expected ") + what + " (a number from -" + std::to_string(InputScript::kMaxMagnitude) + " to " +
           std::to_string(InputScript::kMaxMagnitude) + "), found \"" + w + "\"");
    return v;
  }
  int Integer(const char* what, int min, int max) {
    std::string w = Word(what);
    int v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || v < min || v > max)
      Fail(std::string("expected ") + what + " (a whole number from " + std::to_string(min) + " to " +
           std::to_string(max) + "), found \"" + w + "\"");
    return v;
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw ResourceError(source_, "line " + std::to_string(number_) + ": " + why);
  }
  int number() const { return number_; }

private:
  std::vector<std::string> words_;
  size_t pos_ = 0;
  std::string source_;
  int number_;
};

void ReadPoint(LineReader& r, InputScript::Step& s) {
  s.world = r.Accept("world");
  s.point.x = r.Number("an x coordinate");
  s.point.y = r.Number("a y coordinate");
}

int ReadOption(LineReader& r, const char* key, int max, int fallback) {
  if (r.Accept(key)) return r.Integer(key, 0, max);
  return fallback;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
  InputScript script;
  std::string src(source);
  size_t start = 0;
  int lineNo = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    LineReader r(line, src, lineNo);
    if (r.done()) {
      if (end == text.size()) break;
      continue;
    }
    if (r.Word("\"frame\"") != "frame") r.Fail("a line starts with \"frame N\"");
    // Bounded numbers keep frame + frames + 1 far from overflow.
    int frame = r.Integer("a frame number", 1, kMaxFrame);
    std::string verb = r.Word("an action");
    Step s;
    s.frame = frame;
    auto add = [&](Step st) {
      if (script.steps_.size() >= kMaxSteps)
        r.Fail("the script expands to more than " + std::to_string(kMaxSteps) + " steps");
      script.steps_.push_back(st);
    };
    if (verb == "press" || verb == "move" || verb == "release" || verb == "tap") {
      ReadPoint(r, s);
      s.id = ReadOption(r, "finger", kMaxFinger, 0);
      if (verb == "press") {
        s.action = Action::Press;
        add(s);
      } else if (verb == "move") {
        s.action = Action::Move;
        add(s);
      } else if (verb == "release") {
        s.action = Action::Release;
        add(s);
      } else {
        s.action = Action::Press;
        add(s);
        s.action = Action::Release;
        s.frame = frame + 1;
        add(s);
      }
    } else if (verb == "cancel") {
      s.action = Action::Cancel;
      s.id = ReadOption(r, "finger", kMaxFinger, 0);
      add(s);
    } else if (verb == "drag") {
      Step from = s;
      ReadPoint(r, from);
      Step to = s;
      to.world = r.Accept("world") || from.world;
      to.point.x = r.Number("the end x");
      to.point.y = r.Number("the end y");
      int frames = 10, finger = 0;
      for (int k = 0; k < 2 && !r.done(); ++k) {
        if (r.Accept("frames")) frames = r.Integer("frames", 1, kMaxDragFrames);
        else if (r.Accept("finger")) finger = r.Integer("finger", 0, kMaxFinger);
        else break;
      }
      from.id = to.id = finger;
      from.action = Action::Press;
      add(from);
      for (int i = 1; i <= frames; ++i) {
        Step m = from;
        m.action = Action::Move;
        m.frame = frame + i;
        m.point = Vec2::Lerp(from.point, to.point, static_cast<float>(i) / frames);
        add(m);
      }
      Step up = to;
      up.action = Action::Release;
      up.frame = frame + frames + 1;
      add(up);
    } else if (verb == "back") {
      s.action = Action::BackDown;
      add(s);
      s.action = Action::BackUp;
      s.frame = frame + 1;
      add(s);
    } else if (verb == "mouse") {
      std::string what = r.Word("press, move or release");
      ReadPoint(r, s);
      if (what == "move") {
        s.action = Action::MouseMove;
      } else if (what == "press" || what == "release") {
        s.action = what == "press" ? Action::MousePress : Action::MouseRelease;
        s.id = ReadOption(r, "button", 2, 0);
      } else {
        r.Fail("unknown mouse action \"" + what + "\"");
      }
      add(s);
    } else if (verb == "wheel") {
      s.action = Action::Wheel;
      s.point = {0, r.Number("a wheel amount")};
      add(s);
    } else {
      r.Fail("unknown action \"" + verb + "\"");
    }
    if (!r.done()) r.Fail("unexpected \"" + r.Peek() + "\"");
    if (end == text.size()) break;
  }
  std::stable_sort(script.steps_.begin(), script.steps_.end(),
                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
  return script;
}

InputScript InputScript::LoadFile(const std::string& path) {
  // The type is checked before the file is opened: opening a FIFO blocks
  // until a writer comes, and a device such as /dev/zero never ends.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(st)) throw ResourceError(path, "cannot open the input script");
  if (!std::filesystem::is_regular_file(st))
    throw ResourceError(path, "not a regular file; an input script is a text file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ResourceError(path, "cannot open the input script");
  // One byte more than allowed tells a file at the limit from a longer one,
  // however large the file has grown since it was checked.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw ResourceError(path, "cannot read the input script");
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes)
    throw ResourceError(path, "larger than " + std::to_string(kMaxFileBytes) + " bytes; not an input script");
  return Parse(text, path);
}

int InputScript::lastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }

void InputScript::Play(int frame, InputState& state) const {
  auto it = std::lower_bound(steps_.begin(), steps_.end(), frame, [](const Step& s, int f) { return s.frame < f; });
  for (; it != steps_.end() && it->frame == frame; ++it) {
    Vec2 p = it->point;
    if (it->world) {
      Camera* cam = Camera::main();
      if (cam) p = cam->WorldToScreenPoint(Vec3(p, 0)).xy();
    }
    switch (it->action) {
      case Action::Press:
        state.FingerDown(it->id, p);
        break;
      case Action::Move:
        state.FingerMove(it->id, p);
        break;
      case Action::Release:
        state.FingerUp(it->id, p);
        break;
      case Action::Cancel:
        state.FingerCancel(it->id);
        break;
      case Action::BackDown:
        state.BackKey(true);
        break;
      case Action::BackUp:
        state.BackKey(false);
        break;
      case Action::MousePress:
        state.set_mousePresent(true);
        state.MouseMove(p);
        state.MouseButton(it->id, true);
        break;
      case Action::MouseMove:
        state.set_mousePresent(true);
        state.MouseMove(p);
        break;
      case Action::MouseRelease:
        state.MouseMove(p);
        state.MouseButton(it->id, false);
        break;
      case Action::Wheel:
        state.MouseWheel(p);
        break;
    }
  }
}

}  // namespace eng
