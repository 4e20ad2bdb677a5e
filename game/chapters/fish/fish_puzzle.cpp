/*
 * Turns the jigsaw's two events into sounds, sparkles and the end of the step. OnEnable and
 * OnDisable attach and detach the handlers, a placed piece gets its feedback, and the finished
 * picture schedules Complete after COMPLETE_DELAY.
 */
#include "game/chapters/fish/fish_puzzle.h"

#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

void Fish_Puzzle::CollectMissingBindings(std::vector<std::string>& missing) const {
  if (!jigsaw) missing.emplace_back("jigsaw");
}

void Fish_Puzzle::Start() { PlayKey("fish_zuri_puzzle"); }

void Fish_Puzzle::OnEnable() {
  if (JigsawPuzzleGame* game = jigsaw.get()) {
    game->pieceSuccess.Add(this, &Fish_Puzzle::OnPieceSuccess);
    game->allPieceSuccess.Add(this, &Fish_Puzzle::OnAllPieceSuccess);
  }
}

// Mirrors OnEnable, so that disabling and enabling the step again does not leave the handlers
// attached twice.
void Fish_Puzzle::OnDisable() {
  if (JigsawPuzzleGame* game = jigsaw.get()) {
    game->pieceSuccess.Remove(this, &Fish_Puzzle::OnPieceSuccess);
    game->allPieceSuccess.Remove(this, &Fish_Puzzle::OnAllPieceSuccess);
  }
}

void Fish_Puzzle::OnPieceSuccess(const DragEventData& data) {
  PlayKey("snap");
  if (const eng::Collider2D* piece = data.dragObj.get()) {
    const eng::Vec3 at = piece->transform().position();
    eng::Contain("showing the bling", this, [&] { VelmoEffect::Instance()->ShowBling({at.x, at.y}, 1.2f, 1.7f); });
  }
}

void Fish_Puzzle::OnAllPieceSuccess() {
  // Lets a repeated finish event through only once, so the sounds and the delayed Complete are not
  // started twice.
  if (_done) return;
  _done = true;
  PlayKey("finish03");
  PlayKey("fish_zuri_puzzle_done");
  eng::Tween::DelayedCall(
      COMPLETE_DELAY,
      [self = eng::Handle<Fish_Puzzle>(this)] {
    if (Fish_Puzzle* step = self.get()) step->Complete();
      },
      this);
}

void Fish_Puzzle::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Fish_Puzzle", key); }

}  // namespace nautilo
