/*
 * Turns a line-based text script of timed touches, mouse events and back keys into steps sorted by
 * frame, and plays them into an InputState. Parse reads each line through a LineReader, whose
 * errors name the source and line, and expands a gesture such as a drag into single steps. A step
 * that depends on a scene object holds an index into gestures_, because the object's place is not
 * known until the script runs. Play sends the steps of one frame and looks such objects up on
 * first use, keeping the answer in resolved_ so that later steps of the gesture share it.
 */
#include "eng/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/input/input.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/ui/canvas.h"
#include "eng/ui/rect_transform.h"

namespace eng {

namespace {

// Splits one line on whitespace and hands the words out from left to right; pos_ moves only
// forward, when a word is taken. A quoted phrase is not kept together, so no name in a script can
// contain a space.
class LineReader {
public:
  LineReader(std::string_view line, std::string source, int number) : source_(std::move(source)), number_(number) {
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) words_.push_back(w);
  }
  bool done() const { return pos_ >= words_.size(); }
  const std::string& Peek() const {
    // Static, so that a reference can be returned even when no word is left.
    static const std::string empty;
    return done() ? empty : words_[pos_];
  }
  std::string Word(const char* what) {
    if (done()) Fail(std::string("expected ") + what);
    return words_[pos_++];
  }
  // Takes the word only if it matches, so a caller can test optional keywords one after another
  // without losing a word.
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
    // The whole word must be used up: from_chars reads 12 from "12px" but stops at the "p", so the
    // word is refused.
    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v) || std::fabs(v) > InputScript::kMaxMagnitude)
      Fail(std::string("expected ") + what + " (a number from -" + std::to_string(InputScript::kMaxMagnitude) + " to " +
           std::to_string(InputScript::kMaxMagnitude) + "), found \"" + w + "\"");
    return v;
  }
  // Both bounds are inclusive. "3.5" is refused as well, since parsing stops at the point.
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

// Reads either "object" and a name, or an optional "world" and two numbers. x and y are only the
// descriptions used in error messages.
InputScript::Target ReadTarget(LineReader& r, const char* x, const char* y) {
  InputScript::Target t;
  if (r.Accept("object")) {
    t.object = r.Word("an object name");
    return t;
  }
  t.world = r.Accept("world");
  t.point.x = r.Number(x);
  t.point.y = r.Number(y);
  return t;
}

// The object name is deliberately left behind: a step reaches it through its gesture index, not
// through its own fields.
void SetPoint(InputScript::Step& s, const InputScript::Target& t) {
  s.point = t.point;
  s.world = t.world;
}

// Takes the point at z = 0. With no main camera it comes back unchanged, that is, read as screen
// pixels.
Vec2 WorldToScreen(Vec2 p) {
  Camera* cam = Camera::main();
  return cam ? cam->WorldToScreenPoint(Vec3(p, 0)).xy() : p;
}

// The fallback applies only when the key is absent; a key without a valid number after it is an
// error.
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
    // A "#" starts a comment anywhere in the line, even in the middle of a word.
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
    // The limit is tested on every expanded step rather than per line, because one short drag line
    // can produce many. Exactly kMaxSteps steps are still accepted.
    auto add = [&](Step st) {
      if (script.steps_.size() >= kMaxSteps)
        r.Fail("the script expands to more than " + std::to_string(kMaxSteps) + " steps");
      script.steps_.push_back(st);
    };
    // A gesture with an object end; its steps find their points through it.
    auto gesture = [&](const Target& from, const Target& to) {
      // -1 tells Play to use the step's own point, so purely numeric gestures take no entry in
      // gestures_.
      if (from.object.empty() && to.object.empty()) return -1;
      script.gestures_.push_back({from, to});
      return static_cast<int>(script.gestures_.size()) - 1;
    };
    if (verb == "press" || verb == "move" || verb == "release" || verb == "tap") {
      const Target at = ReadTarget(r, "an x coordinate", "a y coordinate");
      SetPoint(s, at);
      // Both ends are the same target, so interpolation gives the same point whatever the step's
      // `along` is.
      s.gesture = gesture(at, at);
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
        // One line becomes two steps: "frame 5 tap 10 20" presses in frame 5 and releases in frame
        // 6.
        s.action = Action::Press;
        add(s);
        s.action = Action::Release;
        s.frame = frame + 1;
        s.along = 1;
        add(s);
      }
    } else if (verb == "cancel") {
      s.action = Action::Cancel;
      s.id = ReadOption(r, "finger", kMaxFinger, 0);
      add(s);
    } else if (verb == "drag") {
      Step from = s;
      const Target first = ReadTarget(r, "an x coordinate", "a y coordinate");
      SetPoint(from, first);
      Step to = s;
      // `world` on the start point carries to a numeric end.
      Target last = ReadTarget(r, "the end x", "the end y");
      last.world = last.world || (last.object.empty() && first.world);
      SetPoint(to, last);
      from.gesture = to.gesture = gesture(first, last);
      int frames = 10, finger = 0;
      // Takes the two options in either order. If one is given twice the later value wins, and a
      // third is left over for the check at the end of the line.
      for (int k = 0; k < 2 && !r.done(); ++k) {
        if (r.Accept("frames")) frames = r.Integer("frames", 1, kMaxDragFrames);
        else if (r.Accept("finger")) finger = r.Integer("finger", 0, kMaxFinger);
        else break;
      }
      from.id = to.id = finger;
      from.action = Action::Press;
      add(from);
      // "frame 10 drag 0 0 100 0 frames 4" presses in frame 10, moves in frames 11 to 14 to x =
      // 25, 50, 75 and 100, and releases in frame 15. The last move already reaches the end point,
      // so the release adds no distance.
      for (int i = 1; i <= frames; ++i) {
        Step m = from;
        m.action = Action::Move;
        m.frame = frame + i;
        // The cast keeps this from being an integer division, which would give 0 for every step
        // but the last.
        m.along = static_cast<float>(i) / frames;
        m.point = Vec2::Lerp(from.point, to.point, m.along);
        add(m);
      }
      Step up = to;
      up.action = Action::Release;
      up.frame = frame + frames + 1;
      up.along = 1;
      add(up);
    } else if (verb == "back") {
      s.action = Action::BackDown;
      add(s);
      s.action = Action::BackUp;
      s.frame = frame + 1;
      add(s);
    } else if (verb == "mouse") {
      std::string what = r.Word("press, move or release");
      const Target at = ReadTarget(r, "an x coordinate", "a y coordinate");
      SetPoint(s, at);
      s.gesture = gesture(at, at);
      if (what == "move") {
        s.action = Action::MouseMove;
      } else if (what == "press" || what == "release") {
        s.action = what == "press" ? Action::MousePress : Action::MouseRelease;
        // Buttons 0 to 2 are the ones InputState::MouseButton accepts; it drops others without a
        // word, so they are refused here.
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
    // Leftover words are an error, so that a misspelled option is reported instead of being
    // ignored.
    if (!r.done()) r.Fail("unexpected \"" + r.Peek() + "\"");
    if (end == text.size()) break;
  }
  // Lines may stand in any frame order, and a long drag overlaps the lines after it. Play's binary
  // search and lastFrame need the order by frame; the stable sort keeps steps of one frame in
  // script order, for instance a move before a release.
  std::stable_sort(script.steps_.begin(), script.steps_.end(),
                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
  // Runs parallel to gestures_: the same index serves both.
  script.resolved_.resize(script.gestures_.size());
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
  // A file shorter than the buffer sets the end and fail flags, which is the normal case here, so
  // only bad() counts as an error; gcount() then gives the real length.
  if (in.bad()) throw ResourceError(path, "cannot read the input script");
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes)
    throw ResourceError(path, "larger than " + std::to_string(kMaxFileBytes) + " bytes; not an input script");
  return Parse(text, path);
}

// The part before the first slash names a root object and the rest is searched below it:
// "Canvas/Menu/Play" finds "Canvas", then "Menu/Play" from there. Returns nullopt when there is no
// current world, the path is empty, or nothing suitable is found.
std::optional<Vec2> InputScript::ScreenPointOfObject(std::string_view path) {
  if (!World::HasCurrent() || path.empty()) return std::nullopt;
  const size_t slash = path.find('/');
  // Without a slash, substr(0, npos) passes the whole path.
  GameObject* root = World::Current().Find(path.substr(0, slash));
  if (!root) return std::nullopt;
  Transform* t = &root->transform();
  if (slash != std::string_view::npos) {
    t = t->Find(std::string(path.substr(slash + 1)));
    // A child that exists but is inactive counts as missing.
    if (!t || !t->gameObject().activeInHierarchy()) return std::nullopt;
  }
  if (const auto* rect = dynamic_cast<const RectTransform*>(t)) {
    Vec3 c[4];
    rect->GetWorldCorners(c);
    // The midpoint of two opposite corners is the centre even when the rect is rotated.
    const Vec2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    // Overlay canvases lay rects out in screen pixels already.
    const Canvas* canvas = rect->gameObject().GetComponentInParent<Canvas>();
    if (!canvas || canvas->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return centre;
    // Otherwise the root canvas's own camera does the mapping, and the main camera only stands in
    // when it has none.
    if (Camera* cam = canvas->rootCanvas()->worldCamera()) return cam->WorldToScreenPoint(Vec3(centre, 0)).xy();
    return WorldToScreen(centre);
  }
  return WorldToScreen(t->position().xy());
}

// Finds both ends of a gesture once, at its first step. Later steps reuse the answer, so a drag
// keeps its path even if the object moves meanwhile, and playing the same script object again
// keeps the old points too.
bool InputScript::ResolveGesture(int index, int frame) const {
  Resolved& r = resolved_[static_cast<size_t>(index)];
  if (r.tried) return r.ok;
  // Set before the lookup so that a failure is remembered as well: the error is logged once, not
  // for every step.
  r.tried = true;
  const Gesture& g = gestures_[static_cast<size_t>(index)];
  const auto find = [frame](const Target& t) -> std::optional<Vec2> {
    if (t.object.empty()) return t.world ? WorldToScreen(t.point) : t.point;
    std::optional<Vec2> at = ScreenPointOfObject(t.object);
    if (!at)
      Log::Error("input script: frame " + std::to_string(frame) + ": no active object \"" + t.object +
                 "\"; the gesture is skipped");
    return at;
  };
  const std::optional<Vec2> from = find(g.from);
  // The second end is looked up only if the first was found; a tap on a missing object, whose ends
  // are the same, thus logs one error and not two.
  const std::optional<Vec2> to = from ? find(g.to) : std::nullopt;
  r.ok = from && to;
  if (r.ok) {
    r.from = *from;
    r.to = *to;
  }
  return r.ok;
}

// Relies on the steps being sorted. 0 can only mean an empty script, since frame numbers start at
// 1.
int InputScript::lastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }

// Sends only the steps of exactly this frame, so the caller must ask for each frame in turn; steps
// of a frame it passes over are not made up later. The state merely queues the events until its
// NewFrame.
void InputScript::Play(int frame, InputState& state) const {
  auto it = std::lower_bound(steps_.begin(), steps_.end(), frame, [](const Step& s, int f) { return s.frame < f; });
  for (; it != steps_.end() && it->frame == frame; ++it) {
    Vec2 p = it->point;
    if (it->gesture >= 0) {
      // Every step of a failed gesture is skipped, the press as well as the release, so no finger
      // is left down.
      if (!ResolveGesture(it->gesture, frame)) continue;
      const Resolved& at = resolved_[static_cast<size_t>(it->gesture)];
      p = Vec2::Lerp(at.from, at.to, it->along);
    } else if (it->world) {
      p = WorldToScreen(p);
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
        // A button event carries no position, so the move must be queued first for the press to
        // land at p.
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
