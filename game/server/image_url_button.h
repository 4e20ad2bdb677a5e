#pragma once
// ImageUrlButton: puts one of the server's button icons (more apps, video
// channel) into a title or lobby button's image: at once when the icon is
// already loaded, else when ServerManagerV2 raises infoSpriteEvent for its
// type while the button is enabled. Until then the image keeps the art the
// template gave it. Never creates the server manager. Main thread only.
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/server/server_manager_v2.h"

namespace eng {
class Image;
}

namespace MoreApp {

// What an instance of a template inherits (eng/scene/settings.h).
struct ImageUrlButtonSettings {
  Velmo::Module::Server::ServerManagerV2::EImageType imageType =
      Velmo::Module::Server::ServerManagerV2::EImageType::moreImageType;
};

class ImageUrlButton : public eng::WithSettings<eng::Component, ImageUrlButtonSettings> {
public:
  // The UI image to fill (wired by the template).
  eng::Handle<eng::Image> image;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void Show();
  eng::Handle<Velmo::Module::Server::ServerManagerV2> source_;
  eng::Subscription subscription_{};
};

}  // namespace MoreApp
