#include "content/scenes/scenes.h"

#include "content/scenes/placeholders/placeholder_scenes.h"
#include "content/scenes/policy/policy_scene.h"

namespace nautilo::content {

void RegisterScenes() {
  RegisterPolicyScene();
  RegisterPlaceholderScenes();
}

}  // namespace nautilo::content
