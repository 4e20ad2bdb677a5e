/*
 * Routes a named callback to its handler: the intro's end raises introVideoEvent, and a name not
 * known here is logged as a warning with the object and component type.
 */
#include "game/native/native_event.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"

namespace Velmo::Module::Native {

void NativeEvent::ReceiveMessage(std::string_view method, const std::string& argument) {
  if (method == "OnIntroVideoFinished") {
    OnIntroVideoFinished(argument);
    return;
  }
  eng::Log::Warning("native message " + std::string(method) + " has no handler on '" + gameObject().name() + "' (" +
                    TypeName() + "); ignored");
}

void NativeEvent::OnIntroVideoFinished(const std::string&) { introVideoEvent.Invoke(); }

}  // namespace Velmo::Module::Native
