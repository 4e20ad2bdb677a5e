/*
 * Checks, wires and runs a chain of steps. Start refuses the scene when a binding is missing;
 * otherwise it points each step's `complete` at OnGameCompleted, switches the listed steps off and
 * begins the first. Each completion then looks up the step's place in the list and begins the next
 * one, or hands over to GameSceneController after the last.
 */
#include "game/core/game_controller.h"

#include <algorithm>
#include <string>

#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "game/audio/audio_controller.h"
#include "game/core/game_scene_controller.h"

namespace nautilo {

std::string GameController::MissingBindings() const {
  std::vector<eng::Handle<GameBase>> steps = games;
  // The first step may stand outside the list; adding it only when absent keeps it from being
  // reported twice.
  if (std::find(steps.begin(), steps.end(), firstGame) == steps.end()) steps.push_back(firstGame);
  std::string report;
  for (const eng::Handle<GameBase>& handle : steps) {
    const GameBase* game = handle.get();
    if (!game) continue;
    std::vector<std::string> missing;
    game->CollectMissingBindings(missing);
    if (missing.empty()) continue;
    if (!report.empty()) report += "; ";
    report += "step '" + game->gameObject().name() + "' lacks";
    // Two missing names read: step 'A' lacks 'clip', 'button'.
    for (size_t k = 0; k < missing.size(); ++k) report += (k ? ", '" : " '") + missing[k] + "'";
  }
  return report;
}

void GameController::Start() {
  if (!firstGame.get() && !games.empty()) firstGame = games.front();
  // Better a scene that does not start, with the reason in the log, than a
  // step a child waits on forever.
  if (const std::string missing = MissingBindings(); !missing.empty()) {
    eng::Log::Error("GameController on '" + gameObject().name() + "' does not start the scene: " + missing);
    for (const eng::Handle<GameBase>& handle : games)
      if (GameBase* game = handle.get()) game->DeActivate();
    if (GameBase* first = firstGame.get()) first->DeActivate();
    return;
  }
  const auto wire = [this](const eng::Handle<GameBase>& handle) {
    GameBase* game = handle.get();
    if (!game) return;
    // Captures handles, not pointers, so a completion that arrives after this controller is gone
    // does nothing.
    game->complete = [self = eng::Handle<GameController>(this), handle] {
      if (GameController* controller = self.get()) controller->OnGameCompleted(handle.get());
    };
  };
  for (const eng::Handle<GameBase>& handle : games) wire(handle);
  // A first step outside the list reports to this chain too.
  wire(firstGame);
  // Has to come before Begin, or a listed first step would be switched off again right after its
  // start.
  for (const eng::Handle<GameBase>& handle : games)
    if (GameBase* game = handle.get()) game->DeActivate();
  if (GameBase* first = firstGame.get()) Begin(*first);
  else eng::Log::Error("GameController on '" + gameObject().name() + "' has no step to start with");
}

void GameController::Begin(GameBase& step) {
  // Scripts and play-throughs time themselves on this line.
  eng::Log::Info("step " + step.gameObject().name() + " begins at frame " + std::to_string(eng::Time::frameCount()));
  step.Activate();
}

void GameController::OnGameCompleted(GameBase* game) {
  const auto it = std::find_if(games.begin(), games.end(),
                               [game](const eng::Handle<GameBase>& h) { return game && h.get() == game; });
  // A step outside the list gets -1, so index + 1 is 0 and the chain goes on with the first of
  // `games`, or ends at once when the list is empty. With three steps, index 2 gives 3, the size,
  // and the scene completes.
  const int index = it == games.end() ? -1 : static_cast<int>(it - games.begin());
  if (index + 1 == static_cast<int>(games.size())) {
    GameSceneController::CompleteGame(eng::SceneManager::activeSceneName());
    return;
  }
  // The music goes on; the finished step's voices and effects do not.
  if (AudioController* audio = AudioController::Instance()) audio->StopAllClips();
  if (game) game->DeActivate();
  if (GameBase* next = games[index + 1].get()) Begin(*next);
}

}  // namespace nautilo
