#pragma once
// Failure containment: the one boundary between the engine and the code it
// calls back (lifecycle handlers, task steps, event handlers, posts, hooks,
// scene builders, HTTP completions, app systems). An exception thrown inside
// is logged as one error line and the caller goes on with its next step:
//
//   exception in <what> (<object, component or hook>): <message>
//   exception in Update (Probe on 'bad one'): boom
//   exception in Animate hook (tweens): boom
//
// Without an object or name the parenthesis is left out. Catch-and-log code
// belongs here and nowhere else, so every such line reads the same.
// Main thread only (the log is).
#include <exception>
#include <string>
#include <string_view>

namespace eng {

class Object;

// For logs: "'name'" for a game object, "Type on 'name'" for a component,
// "<none>" for null.
std::string DescribeObject(const Object* object);

// Writes the line above; `subject` may be empty.
void LogContained(std::string_view what, std::string_view subject, std::string_view message);
void LogContained(std::string_view what, const Object* object, std::string_view message);

namespace detail {
template <class F, class L> bool ContainWith(F& fn, const L& log) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    log(e.what());
  } catch (...) {
    log("unknown exception");
  }
  return false;
}
}  // namespace detail

// Runs fn; an exception is logged naming `what` and the object. True when fn
// returned normally.
template <class F> bool Contain(std::string_view what, const Object* object, F&& fn) {
  return detail::ContainWith(fn, [&](std::string_view m) { LogContained(what, object, m); });
}
// The same for callers that are not objects (hooks, systems, requests): they
// give their name.
template <class F> bool Contain(std::string_view what, std::string_view subject, F&& fn) {
  return detail::ContainWith(fn, [&](std::string_view m) { LogContained(what, subject, m); });
}

}  // namespace eng
