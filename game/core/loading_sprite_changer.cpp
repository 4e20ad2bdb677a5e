#include "game/core/loading_sprite_changer.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"

namespace nautilo {

void LoadingSpriteChanger::Awake() {
  if (eng::Image* image = bg.get()) {
    eng::Color c = image->color();
    c.a = bgAlpha;
    image->set_color(c);
  }
}

void LoadingSpriteChanger::OnEnable() {
  if (eng::GameObject* panel = loadingPanel.get()) panel->SetActive(true);
  // Disabling does not stop a task: an enable after a disable must not start a second one.
  StopTask(changeTask_);
  if (sprites.empty()) {
    eng::Log::Warning("LoadingSpriteChanger on '" + gameObject().name() + "' has no sprites to show");
    return;
  }
  changeTask_ = StartTask(CChangeSprite());
}

eng::Task LoadingSpriteChanger::CChangeSprite() {
  size_t index = 0;
  while (true) {
    if (eng::Image* image = tamlo.get()) image->set_sprite(sprites[index]);
    index = (index + 1) % sprites.size();
    co_await eng::WaitSeconds{spriteChangeTime};
  }
}

}  // namespace nautilo
