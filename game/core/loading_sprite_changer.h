#pragma once
// LoadingSpriteChanger: the loading screen's animation. On creation the
// backdrop `bg` (if set) gets the alpha `bgAlpha`, colour kept; each time the
// component is enabled it shows `loadingPanel` and puts `sprites[0]`,
// `sprites[1]`, ... round and round into `tamlo`, one every
// `spriteChangeTime` seconds of game time, until the object goes.
// Settings are copied to instances; the references into the tree are wired
// by the template's builder. Main thread only.
#include <memory>
#include <vector>

#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"
#include "eng/ui/image.h"

namespace nautilo {

struct LoadingSpriteChangerSettings {
  // The frames of the animation (at least one for it to run).
  std::vector<std::shared_ptr<eng::Sprite>> sprites;
  // Seconds per frame.
  float spriteChangeTime = 0.15f;
  // Alpha given to the backdrop.
  float bgAlpha = 0.6f;
};

class LoadingSpriteChanger : public eng::WithSettings<eng::Component, LoadingSpriteChangerSettings> {
public:
  LoadingSpriteChanger() { wantsUpdates_ = false; }

  eng::Handle<eng::GameObject> loadingPanel;
  eng::Handle<eng::Image> tamlo;
  eng::Handle<eng::Image> bg;

protected:
  void Awake() override;
  void OnEnable() override;

private:
  eng::Task CChangeSprite();
  eng::TaskHandle changeTask_;
};

}  // namespace nautilo
