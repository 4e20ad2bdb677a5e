#pragma once
// The adventure chapter's small parts:
//   Submarine       the vehicle's looks: `boost` (the thrust), the periscope
//                   animation `submarineScope`, the touch area `input` and
//                   the meeting area `col`.
//   AdventurePanel  the collection panel: `onIcons[i]` and `offIcons[i]` are
//                   the lit and unlit icon of the same animal (by name).
//   AnimalAppear    the drifting animal: one of `animalList` at a time
//                   enters at `startX` at a random height and drifts by
//                   `move`; met ones are removed for the rest of the scene.
//   Wave            a decoration that breathes: an endless soft scale shake.
// Main thread only.
#include <string>
#include <vector>

#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/task/task.h"
#include "game/input/user_input.h"
#include "game/presentation/move_position.h"
#include "game/presentation/swf_simple_animation.h"

namespace nautilo {

class Submarine : public eng::Component {
public:
  Submarine() { wantsUpdates_ = false; }

  eng::Handle<eng::GameObject> boost;
  eng::Handle<SwfSimpleAnimation> submarineScope;
  eng::Handle<UserInput> input;
  eng::Handle<eng::Collider2D> col;

  // Thrust off; the periscope stopped (it hides itself at frame 0).
  void Init();
  // The periscope pops up: its animation from frame 0.
  void Scope();
  void Boost(bool on);
};

struct SpriteTag {
  std::string name;
  eng::Handle<eng::GameObject> obj;
};

class AdventurePanel : public eng::Component {
public:
  AdventurePanel() { wantsUpdates_ = false; }

  std::vector<SpriteTag> onIcons;
  std::vector<SpriteTag> offIcons;

  void IconOn(const std::string& iconName);
  void IconOff(const std::string& iconName);
};

class AnimalAppear : public eng::Component {
public:
  AnimalAppear() { wantsUpdates_ = false; }

  std::vector<eng::Handle<eng::GameObject>> animalList;
  eng::Handle<eng::GameObject> guideUI;
  eng::Handle<MovePosition> move;
  float startX = 0;
  float minY = 0, maxY = 0;
  int curIdx = 0;

  bool Met() const { return met_; }
  void set_Met(bool met);

  // Hides every animal and moves the root to its entry point at once; after
  // `delay` seconds one animal of the list, drawn at random, shows and drifts.
  void Play(float delay);
  // "" when there is no animal.
  std::string GetCurrentAnimalName() const;
  void StopMove();
  void RemoveCurrentAnimal();
  bool HasAnimal() const { return !animalList.empty(); }

private:
  eng::Task CShow(float delay);
  bool met_ = false;
  eng::TaskHandle showTask_;
};

class Wave : public eng::Component {
public:
  Wave() { wantsUpdates_ = false; }

protected:
  void Start() override;
};

}  // namespace nautilo
