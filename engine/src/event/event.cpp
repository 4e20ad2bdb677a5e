/*
 * Forwards a handler's error message, with its event name and owner, to World::LogContained.
 */
#include "eng/event/event.h"

#include "eng/scene/world.h"

namespace eng::detail {

void LogHandlerError(std::string_view eventName, const Object* owner, std::string_view message) {
  World::LogContained(eventName, owner, message);
}

}  // namespace eng::detail
