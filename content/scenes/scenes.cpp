/*
 * Gathers the scene registrations of the whole game behind one call, so start-up code need not
 * know the separate chapters. Each chapter's own function decides which scene names it adds.
 */
#include "content/scenes/scenes.h"

#include "content/scenes/adventure/adventure_scene.h"
#include "content/scenes/blowfish/blowfish_scenes.h"
#include "content/scenes/crab/crab_scenes.h"
#include "content/scenes/fish/fish_scenes.h"
#include "content/scenes/intro/intro_scenes.h"
#include "content/scenes/lobby/lobby_scene.h"
#include "content/scenes/penguin/penguin_scenes.h"
#include "content/scenes/policy/policy_scene.h"
#include "content/scenes/seal/seal_scenes.h"
#include "content/scenes/shark/shark_scenes.h"
#include "content/scenes/turtle/turtle_scenes.h"
#include "content/scenes/whale/whale_scenes.h"

namespace nautilo::content {

// A new chapter needs its header included above and its call added here, or its scenes are not
// registered by this function.
void RegisterScenes() {
  RegisterIntroScenes();
  RegisterPolicyScene();
  RegisterLobbyScene();
  RegisterAdventureScene();
  RegisterSealScenes();
  RegisterPenguinScenes();
  RegisterFishScenes();
  RegisterWhaleScenes();
  RegisterBlowfishScenes();
  RegisterSharkScenes();
  RegisterCrabScenes();
  RegisterTurtleScenes();
}

}  // namespace nautilo::content
