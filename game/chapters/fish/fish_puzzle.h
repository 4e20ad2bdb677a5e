#pragma once
// Fish_Puzzle: the fish chapter's last game: the child lays the jigsaw of
// the family that was found (a JigsawPuzzleGame in the step's subtree). On
// its first frame "fish_zuri_puzzle" plays; each placed piece answers with
// "snap" and a sparkle on its place; the finished picture plays "finish03"
// and "fish_zuri_puzzle_done", and the step completes COMPLETE_DELAY
// seconds later, once. Main thread only.
#include <string>
#include <vector>

#include "eng/scene/object.h"
#include "game/chapters/minigames/jigsaw_puzzle_game.h"
#include "game/core/game_base.h"
#include "game/input/drag_event_data.h"

namespace nautilo {

class Fish_Puzzle : public GameBase {
public:
  Fish_Puzzle() { wantsUpdates_ = false; }

  // Seconds between the finished picture and the completion.
  static constexpr float COMPLETE_DELAY = 4.0f;

  // Wired by the scene's builder.
  eng::Handle<JigsawPuzzleGame> jigsaw;

  void OnPieceSuccess(const DragEventData& data);
  void OnAllPieceSuccess();
  // The bindings the builder left unset, by name.
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void PlayKey(const char* key) const;
  bool _done = false;
};

}  // namespace nautilo
