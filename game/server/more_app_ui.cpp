/*
 * Switches a button's three images between a waiting and a loaded state: Start sets the first, and
 * ShowIcon, run at once or from the load event, sets the second.
 */
#include "game/server/more_app_ui.h"

#include "eng/scene/game_object.h"
#include "game/server/server_manager.h"

namespace Velmo::Module::Server {

namespace {
// A handle whose image is gone is skipped.
void SetShown(const eng::Handle<eng::Image>& image, bool shown) {
  if (eng::Image* i = image.get()) i->gameObject().SetActive(shown);
}
}  // namespace

void MoreAppUI::Start() {
  SetShown(frontImage, false);
  SetShown(backImage, true);
  if (ServerManager::isLoaded) {
    ShowIcon();
    return;
  }
  // Owned by this component: dropped when the button goes first.
  ServerManager::OnLoadComplete->Add([this] { ShowIcon(); }, this);
}

void MoreAppUI::ShowIcon() {
  if (eng::Image* icon = iconImage.get()) {
    ServerManager* manager = ServerManager::Instance();
    icon->set_sprite(manager->MoreAppThumbsSprite());
  }
  SetShown(frontImage, true);
  SetShown(iconImage, true);
  SetShown(backImage, false);
}

}  // namespace Velmo::Module::Server
