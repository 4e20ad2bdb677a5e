#include "game/server/server_manager.h"

#include <algorithm>
#include <utility>

#include "eng/core/device.h"
#include "eng/core/log.h"
#include "eng/data/json.h"
#include "eng/net/form.h"
#include "eng/net/http.h"
#include "game/core/build_settings.h"
#include "game/core/util.h"
#include "game/server/server_request.h"
#include "game/server/web_texture_cache.h"

namespace Velmo::Module::Server {

std::string Constants::RPC_MODULE::INIT_MAIN_INFO() { return nautilo::BuildSettings::Current().moreAppsAddress; }

std::vector<More_Info> ParseMoreApps(std::string_view body) {
  eng::json::ParseResult parsed = eng::json::Parse(body, "more apps response");
  if (!parsed) {
    eng::Log::Warning(parsed.error);
    return {};
  }
  eng::json::SourceScope scope("more apps response");
  std::vector<More_Info> list;
  // Each member is read on its own: a wrong type or null leaves only that
  // field empty (with a warning naming it).
  eng::json::ReadEach(parsed.value, JsonKey::MORE_APPS::MAIN, list, [](const eng::json::Json& app, More_Info& info) {
    std::string url, name;
    eng::json::Read(app, JsonKey::MORE_APPS::APP_PACKAGE_NAME, info.packName);
    eng::json::Read(app, JsonKey::MORE_APPS::APP_IMG_URL, url);
    eng::json::Read(app, JsonKey::MORE_APPS::APP_IMG_NAME, name);
    info.iconName = url + name;
  });
  return list;
}

void ServerManager::OnCreate() {
  packageName_.clear();
  appName_.clear();
  appImgInfo_.clear();
}

bool ServerManager::GetInstallStatus(const std::string& package) const {
  return std::find(_install_list.begin(), _install_list.end(), package) != _install_list.end();
}

eng::Task ServerManager::CLoadData() {
  co_await CLoadRpcMainInfo();
  co_await CLoadCacheImage();
  OnLoadComplete->Invoke();
  isLoaded = true;
}

eng::Task ServerManager::CLoadRpcMainInfo() {
  const eng::net::Form form{{Constants::RPC_PARAM::PACKAGE, eng::DeviceFacts::Current().packageId},
                            {Constants::RPC_PARAM::OS, "android"}};
  auto response = std::make_shared<eng::net::Response>();
  // Named first: a temporary task inside the co_await expression trips GCC 12.
  eng::Task post = CPostForm(Constants::RPC_MODULE::INIT_MAIN_INFO(), form, response);
  co_await post;
  const eng::net::Response& r = *response;
  if (!r.ok()) {
    eng::Log::Warning("more apps request failed: " + r.url + ": " + ErrorText(r));
    co_return;
  }
  const std::vector<More_Info> list = ParseMoreApps(r.body);
  // The manager lives on its own object, which runs this task: `this` holds.
  for (const More_Info& info : list) {
    if (GetInstallStatus(info.packName)) continue;
    packageName_ += info.packName;
    appImgInfo_ += info.iconName;
    break;
  }
}

eng::Task ServerManager::CLoadCacheImage() {
  // No known address: the load goes on without an icon.
  if (appImgInfo_.empty()) co_return;
  auto icon = std::make_shared<std::shared_ptr<eng::Texture>>();
  // Named first: a capturing lambda inside the co_await expression is a
  // temporary GCC 12 may destroy twice.
  eng::Task fetch = WebTextureCache::Instance()->CGetTexture(
      appImgInfo_, [icon](std::shared_ptr<eng::Texture> t) { *icon = std::move(t); });
  co_await fetch;
  if (!*icon) co_return;
  auto resized = nautilo::Util::ResizeTexture(*icon, {MOREAPP_ICON_SIZE, MOREAPP_ICON_SIZE});
  moreAppThumbsSprite_ = eng::Sprite::Create(resized, {0.5f, 0.5f}, 100.0f, "MoreAppThumbs");
}

}  // namespace Velmo::Module::Server
