/*
 * Writes the log line for an exception that was caught so the program could carry on, for example
 * "exception in Render hook (name): message". Objects are described by name; an empty subject
 * leaves the brackets out.
 */
#include "eng/scene/contain.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"

namespace eng {

std::string DescribeObject(const Object* object) {
  if (!object) return "<none>";
  if (auto* go = dynamic_cast<const GameObject*>(object)) return "'" + go->name() + "'";
  if (auto* c = dynamic_cast<const Component*>(object)) return c->TypeName() + " on '" + c->name() + "'";
  return "object";
}

void LogContained(std::string_view what, std::string_view subject, std::string_view message) {
  std::string line = "exception in ";
  line += what;
  if (!subject.empty()) {
    line += " (";
    line += subject;
    line += ")";
  }
  line += ": ";
  line += message;
  Log::Error(line);
}

void LogContained(std::string_view what, const Object* object, std::string_view message) {
  // The temporary string behind the view lives until the full call ends, so the view must not be
  // kept beyond it.
  LogContained(what, object ? std::string_view(DescribeObject(object)) : std::string_view(), message);
}

}  // namespace eng
