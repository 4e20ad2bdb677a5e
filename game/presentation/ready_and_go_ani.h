#pragma once
// ReadyAndGoAni: the "ready... go!" opening of a timed game. From its first
// frame: the scene's audio key "crab_readygo1" and ReadyImage; 2 s later
// "crab_readygo2", GoImage popping in (the shared pop-in scale) and the key
// "start"; 1 s later GoImage hides and EndCallback runs (the game starts).
//
// Runs on game time (a paused game holds it). Sounds go through the scene's
// AudioController; a scene without one, or without one of the keys, logs an
// error and the opening goes on silently, so the game still starts.
// Main thread only.
#include <string>

#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/task/task.h"

namespace eng {
class Image;
}

namespace nautilo {

class ReadyAndGoAni : public eng::Component {
public:
  ReadyAndGoAni() { wantsUpdates_ = false; }

  static constexpr float READY_TIME = 2.0f;
  static constexpr float GO_TIME = 1.0f;

  eng::Handle<eng::Image> ReadyImage;
  eng::Handle<eng::Image> GoImage;
  // Raised once, when the opening is over.
  eng::Event<> EndCallback{"ReadyAndGoAni.EndCallback"};

protected:
  void Start() override;

private:
  eng::Task CPlay();
  void PlayKey(const std::string& key);
  static void Show(const eng::Handle<eng::Image>& image, bool shown);
};

}  // namespace nautilo
