/*
 * Keeps a switch's flag and its two objects in step, skipping an object whose handle is empty.
 */
#include "game/ui/on_off_switch.h"

#include "eng/scene/game_object.h"

namespace nautilo {

void OnOffSwitch::SetEnabled(bool enable) {
  isOn_ = enable;
  if (eng::GameObject* off = offObj.get()) off->SetActive(!enable);
  if (eng::GameObject* on = onObj.get()) on->SetActive(enable);
}

}  // namespace nautilo
