#include "content/scenes/scenes.h"

#include "content/scenes/intro/intro_scenes.h"
#include "content/scenes/placeholders/placeholder_scenes.h"
#include "content/scenes/policy/policy_scene.h"

namespace nautilo::content {

void RegisterScenes() {
  RegisterIntroScenes();
  RegisterPolicyScene();
  RegisterPlaceholderScenes();
}

}  // namespace nautilo::content
