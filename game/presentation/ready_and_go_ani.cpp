/*
 * Plays the opening as one task started from Start, with its two waits as the timing. Each image
 * handle is looked up again at every use, so an empty one is skipped and the sequence still runs
 * to its callback.
 */
#include "game/presentation/ready_and_go_ani.h"

#include "eng/scene/game_object.h"
#include "eng/ui/image.h"
#include "game/audio/audio_controller.h"
#include "game/core/velmo_extension_method.h"

namespace nautilo {

void ReadyAndGoAni::Start() { StartTask(CPlay()); }

void ReadyAndGoAni::Show(const eng::Handle<eng::Image>& image, bool shown) {
  if (eng::Image* i = image.get()) i->gameObject().SetActive(shown);
}

void ReadyAndGoAni::PlayKey(const std::string& key) {
  // A missing sound must not stop the opening: the game behind it would
  // never start.
  AudioController::PlayClipByKeyFor(*this, "ReadyAndGoAni", key);
}

eng::Task ReadyAndGoAni::CPlay() {
  PlayKey("crab_readygo1");
  Show(ReadyImage, true);
  Show(GoImage, false);
  co_await eng::WaitSeconds{READY_TIME};

  PlayKey("crab_readygo2");
  Show(ReadyImage, false);
  Show(GoImage, true);
  if (eng::Image* go = GoImage.get()) VelmoExtensionMethod::ScaleAnimation(go->transform());
  PlayKey("start");
  co_await eng::WaitSeconds{GO_TIME};

  Show(GoImage, false);
  // Comes last, so listeners run when the go image has already been told to hide.
  EndCallback.Invoke();
}

}  // namespace nautilo
