#pragma once
// Shark_Teeth: the shark chapter's tooth-cleaning step, the host of a
// TeethGame. The shark who ate too many sweets holds its mouth open; on the
// first frame "narr_shark_teeth" asks the child to chase the germs away.
// Every hammer swing plays "hammer"; a touched germ squashes comically
// ("germ_squash"); a germ that goes sparkles ("germ_pop"). When the last one
// is gone the screen twinkles, "narr_shark_teeth_clean" plays, and the step
// completes COMPLETE_DELAY seconds later, once.
// Main thread only.
#include <string>
#include <vector>

#include "eng/scene/object.h"
#include "game/chapters/minigames/teeth_game.h"
#include "game/core/game_base.h"

namespace nautilo {

class Shark_Teeth : public GameBase {
public:
  Shark_Teeth() { wantsUpdates_ = false; }

  // Seconds between the last germ going and the completion.
  static constexpr float COMPLETE_DELAY = 2.5f;
  // How far a touched germ squashes, and for how long.
  static constexpr float SQUASH = 0.35f;
  static constexpr float SQUASH_TIME = 0.4f;

  // Wired by the scene's builder: the game inside this step's tree.
  eng::Handle<TeethGame> teethGame;

  bool isCleaned = false;

  void OnTeethClean();
  void OnHammer();
  void OnGermTouched(InteractableObject& germ);
  void OnGermDie(InteractableObject& germ);

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void PlayKey(const char* key) const;
};

}  // namespace nautilo
