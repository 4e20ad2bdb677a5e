/*
 * Fills an image from the server manager's icon table, once in Awake and again on matching events
 * between OnEnable and OnDisable.
 */
#include "game/server/image_url_button.h"

#include "eng/ui/image.h"

namespace MoreApp {

using Velmo::Module::Server::ServerManagerV2;

namespace {
ServerManagerV2* Server() { return nautilo::Singleton<ServerManagerV2>::Instance(); }
}  // namespace

void ImageUrlButton::Awake() { Show(); }

void ImageUrlButton::OnEnable() {
  ServerManagerV2* server = Server();
  if (!server) return;
  source_ = eng::Handle<ServerManagerV2>(server);
  subscription_ = server->infoSpriteEvent.Add(
      [this](ServerManagerV2::EImageType type) {
    // The event covers more than one icon type, so others are filtered out here.
    if (type == imageType) Show();
      },
      this);
}

void ImageUrlButton::OnDisable() {
  // Uses the remembered manager, not a new lookup, because the subscription belongs to the one it
  // was added to.
  if (ServerManagerV2* server = source_.get()) server->infoSpriteEvent.Remove(subscription_);
  source_ = nullptr;
}

void ImageUrlButton::Show() {
  ServerManagerV2* server = Server();
  eng::Image* target = image.get();
  if (!server || !target) return;
  const auto& sprite = server->moreInfoSprite[static_cast<size_t>(imageType)];
  if (sprite) target->set_sprite(sprite);
}

}  // namespace MoreApp
