#pragma once
// SealFindGame: the seal chapter's sand castle step. The family waits at the
// start; every tap on the castle gives the current animal a burst of
// rolling (rollingTime seconds; a new tap restarts the burst, bursts never
// add up). While the burst lasts the animal rolls towards its goal, after
// it back towards the start (its roll clip played backwards). An animal
// whose x reaches its goal's x plays "finish" and the next one starts; after
// the last, the castle's crab comes out, dances and walks back, and the
// step completes.
//
// The first tap also ends the tutorial and starts the castle's loop. Taps
// after the last arrival do nothing. Main thread only.
#include <string>
#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/transform.h"
#include "game/chapters/seal/sand_castle.h"
#include "game/core/game_base.h"
#include "game/presentation/flash_object.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct SealFindGameSettings {
  // World units per second.
  float rollingSpeed = 2.0f;
  // Seconds of rolling one tap gives.
  float rollingTime = 0.5f;
  float crabMoveDuration = 2.0f;
};

class SealFindGame : public eng::WithSettings<GameBase, SealFindGameSettings> {
public:
  // Seconds between the crab's dance and its walk home.
  static constexpr float CRAB_FINISH_TIME = 2.0f;

  // Wired by the scene's builder.
  eng::Handle<eng::GameObject> tutorial;
  // In playing order; each one's current clip is its roll, and it has "finish".
  std::vector<eng::Handle<FlashObject>> animals;
  eng::Handle<eng::Transform> start;
  // One per animal, to the right of the start.
  std::vector<eng::Handle<eng::Transform>> goals;
  eng::Handle<SandCastle> sandCastle;
  // The finale's crab, with "finish" and "walk".
  eng::Handle<FlashObject> crab;
  eng::Handle<eng::Transform> crabStart;
  eng::Handle<eng::Transform> crabGoal;
  eng::Handle<eng::GameObject> finishAnim;
  std::vector<eng::Handle<eng::GameObject>> hideObjs;

  int animalIdx = 0;
  bool isFinishTutorial = false;
  float remainRollingTime = 0.0f;
  bool newAnimalRollingStart = false;

  bool IsAllAnimalArrived() const { return animalIdx >= static_cast<int>(animals.size()); }

  void PlayTutorial();
  void EndTutorial();
  void OnCastlePressed(const UserInputEventData& data);

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  void Arrive(FlashObject& animal);
  void PlayFinale();
  void PlayKey(const char* key) const;
  void StopKey(const char* key) const;
};

}  // namespace nautilo
