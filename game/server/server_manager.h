#pragma once
// ServerManager: the older client of the maker's package-information server.
// CLoadData (a frame task its user starts on the manager) asks once for the
// list of the maker's apps, picks the first one not installed, and prepares
// its icon at 94x94 for the more-apps button; then OnLoadComplete is raised
// and isLoaded set. A failed request or an unusable answer leaves the
// package and the icon empty; the load still completes. Nothing in the game
// starts it today: the newer server client has taken over the promotion.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/event/event.h"
#include "eng/render/sprite.h"
#include "eng/task/task.h"
#include "game/core/run_long.h"
#include "game/core/singleton.h"

namespace Velmo::Module::Server {

// One listed app: its package and the full address of its icon.
struct More_Info {
  std::string packName;
  std::string iconName;
};

namespace JsonKey {
// The keys of the package-information answer.
struct MORE_APPS {
  static constexpr const char* MAIN = "moreApp";
  static constexpr const char* MAIN_IOS = "moreAppIOS";  // not read on Android
  static constexpr const char* APP_PACKAGE_NAME = "package_name";
  static constexpr const char* APP_NAME = "name";  // not read
  static constexpr const char* APP_IMG_URL = "img_url";
  static constexpr const char* APP_IMG_NAME = "img_name";
};
}  // namespace JsonKey

namespace Constants {
struct RPC_MODULE {
  // The package-information request's address: the build setting moreAppsAddress.
  static std::string INIT_MAIN_INFO();
};
// The request's field names.
struct RPC_PARAM {
  static constexpr const char* PACKAGE = "package";
  static constexpr const char* OS = "os";
};
}  // namespace Constants

class ServerManager : public nautilo::PersistentSingleton<ServerManager> {
public:
  static constexpr float MOREAPP_ICON_SIZE = 94.0f;

  static inline nautilo::RunLong<eng::Event<>> OnLoadComplete{"ServerManager.OnLoadComplete"};
  static inline nautilo::RunLong<bool> isLoaded{false};

  const std::shared_ptr<eng::Sprite>& MoreAppThumbsSprite() const { return moreAppThumbsSprite_; }
  // The package to promote; empty until loaded.
  const std::string& packageName() const { return packageName_; }
  // Reserved; never filled.
  const std::string& appName() const { return appName_; }
  // The icon's image address.
  const std::string& appImgInfo() const { return appImgInfo_; }

  eng::Task CLoadData();
  eng::Task CLoadRpcMainInfo();
  eng::Task CLoadCacheImage();

  bool GetInstallStatus(const std::string& package) const;

  // Packages known to be installed. Nothing fills it in this app, so every
  // listed app counts as not installed.
  std::vector<std::string> _install_list;

protected:
  void OnCreate() override;

private:
  std::shared_ptr<eng::Sprite> moreAppThumbsSprite_;
  std::string packageName_;
  std::string appName_;
  std::string appImgInfo_;
};

// The list in the answer's array order; an answer that is not JSON, or has
// no usable "moreApp" array, gives an empty list. Members of the wrong type,
// null or missing leave their field empty.
std::vector<More_Info> ParseMoreApps(std::string_view body);

}  // namespace Velmo::Module::Server
