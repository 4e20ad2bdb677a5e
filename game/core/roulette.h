#pragma once
// Roulette: a physics-driven carousel of scene objects (the contents). The
// middle content is the one nearest x = 0 of the "Roulette" object made on
// start; the others stand CHARACTER_DISTANCE_INTERVAL apart to its right
// and left and follow it, so only the middle content's body really moves.
// A fling (AddForce) pushes the row against MOVE_DRAG; once it is slow
// enough, STOP_DRAG and the target joints pull every content to its rest
// place, and the row is Stopped. `contents` is reordered at run time so the
// middle content is always first; GetIndexOfContent gives a content's place
// in the authored order.
//
// Not an input handler: LobbyContentsRoulette turns gestures into forces.
// lastContentsIdx (run-long) names the content put in the middle on start.
// The references are wired by the scene's builder. Main thread only.
#include <cstdint>
#include <vector>

#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/transform.h"
#include "game/core/run_long.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct RouletteSettings {
  float jointMaxForce = 100;
  float stopVelocity = 3;
};

class Roulette : public eng::WithSettings<eng::Component, RouletteSettings> {
public:
  enum class ERoulettteState : uint8_t { MovingByForce = 0, StoppingMove = 1, Stopped = 2 };

  static constexpr float MAX_POWER = 5000;
  static constexpr float CHARACTER_DISTANCE_INTERVAL = 5.0f;
  static constexpr float MOVE_DRAG = 3.0f;
  static constexpr float STOP_DRAG = 30.0f;

  // The content (authored order) put in the middle on start.
  static inline RunLong<int> lastContentsIdx{0};

  eng::Event<eng::Transform&> onContentMiddle{"Roulette.onContentMiddle"};
  eng::Event<eng::Transform&> onContentNotMiddle{"Roulette.onContentNotMiddle"};
  eng::Event<ERoulettteState, ERoulettteState> onStateChanged{"Roulette.onStateChanged"};

  // Authored order until start; then the middle content first.
  std::vector<eng::Handle<eng::Transform>> contents;

  ERoulettteState CurrentState = ERoulettteState::MovingByForce;
  eng::Handle<eng::Transform> CurrentMiddleContent;
  eng::Handle<eng::Transform> contentParent;
  int characterHalfCount = 0;
  float prevVelocity = 0;
  eng::Handle<eng::Transform> firstContent;
  // Rest places (local to contentParent), by list position.
  std::vector<eng::Vec3> characterPositions;

  // Speed of the middle content's body (0 without one).
  float Velocity() const;
  int CurrentMiddleCharacterIndex() const { return GetIndexOfContent(CurrentMiddleContent.get()); }

  void AddForce(float power);
  void Move(float distance);
  void RemoveAllForces();
  void StopCharacters();
  // The content's place in the authored order; -1 for one not in the row.
  int GetIndexOfContent(const eng::Transform* content) const;
  void SetContentToMiddle(eng::Transform& content);
  void UpdateContentsPosition();
  void SetRoutletteState(ERoulettteState state);

protected:
  void Start() override;
  void Update() override;

private:
  int PositionOf(const eng::Transform* content) const;
};

}  // namespace nautilo
