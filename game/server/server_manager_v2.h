#pragma once
// ServerManagerV2: the client of the maker's server. Created by the intro
// (ServerManagerV2::Instance()), it sends one init request per run; the
// answer (initResponse) names the newest version, the more-apps and
// video-channel buttons with their icons, the affiliate events and the
// cross-promotion entries. It reports show, click and event logs, and runs
// the title screen's popup sequence once per run.
//
// For the title screen:
//   auto* server = ServerManagerV2::Instance();
//   server->AllOrderedResponseDone.Add([this] { EnableButtons(); }, this);
//   server->InitNotice();   // does nothing when isPopupOnece is set
// The sequence: forced update (the lobby's popup; nothing follows, the event
// is never raised), else the due affiliate popups one after another, then at
// most one cross-promotion popup. AllOrderedResponseDone is raised when the
// cross-promotion popup's image has arrived (just before the popup opens),
// when no cross-promotion popup is due, or at once when the init request
// failed (transport or HTTP error, time-out, a body that is no JSON object),
// whether the sequence started before or after the failure.
//
// Every request has the engine's time-outs and size caps. Links from the
// server open only when http(s), and only after the parental gate; the
// click log goes out when the button is pressed. Pacing uses the Unix clock
// (SetUnixClock for tests) and the preferences below, written as decimal
// text; a stored value that does not parse counts as the key's default.
// A PersistentSingleton; main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/event/event.h"
#include "eng/net/form.h"
#include "eng/render/sprite.h"
#include "eng/render/texture.h"
#include "eng/task/task.h"
#include "game/core/run_long.h"
#include "game/core/singleton.h"
#include "game/server/server_records.h"

namespace Velmo::Module::Server {

class ServerManagerV2 : public nautilo::PersistentSingleton<ServerManagerV2> {
public:
  enum class EImageType : int { moreImageType = 0, youtubeImageType = 1 };

  static constexpr const char* OTHER_V2_URL = "/rpc/mobile/other/main/init/v2/";
  static constexpr const char* AD_SHOW_LOG_V2_URL = "/rpc/mobile/advertise/show/";
  static constexpr const char* AD_CLICK_LOG_V2_URL = "/rpc/mobile/advertise/click/";
  static constexpr const char* AD_EVENT_LOG_V2_URL = "/rpc/mobile/advertise/event/";
  static constexpr const char* OS = "android";

  // Preference keys.
  static constexpr const char* NOTICE_TIME_KEY = "NOTICE_TIME_KEY";
  static constexpr const char* POPUP_RESET_TIME_KEY = "POPUP_RESET_TIME_KEY";
  static constexpr const char* VELMO_POPUP_SHOW_IDX_KEY = "VELMO_POPUP_SHOW_IDX_KEY";
  static constexpr const char* AFFILATE_RESET_TIME_KEY = "affilate_reset_time_key_";
  static constexpr const char* AFFILATE_LAST_SHOW_TIME_KEY = "affilate_last_show_time_";

  using InitCallback = std::function<void(const std::optional<InitResponse>&)>;
  using LogCallback = std::function<void(const std::optional<LogResponse>&)>;
  using TextureCallback = std::function<void(std::shared_ptr<eng::Texture>)>;
  using SpriteCallback = std::function<void(std::shared_ptr<eng::Sprite>)>;

  // The server base of this kind of build (no trailing slash).
  static std::string SERVER();

  // Seconds since the Unix epoch, in milliseconds: the system clock, or the
  // one a test installed (empty: the system clock again).
  static std::int64_t NowUnixMs();
  static void SetUnixClock(std::function<std::int64_t()> clockMs);

  // None until the init request answered; none for the run if it failed.
  std::optional<InitResponse> initResponse;
  eng::Event<> AllOrderedResponseDone{"ServerManagerV2.AllOrderedResponseDone"};
  bool ShowLog = false;
  int VersionCode = 0;
  // Set once the popup sequence has started (once per run).
  bool isPopupOnece = false;
  std::array<std::shared_ptr<eng::Sprite>, 2> moreInfoSprite;
  eng::Event<EImageType> infoSpriteEvent{"ServerManagerV2.infoSpriteEvent"};
  float _initTime = 0;

  // The init request ended without a response.
  bool initFailed() const { return initFailed_; }

  void InitRequest(InitCallback callback = nullptr);
  void LogShowRequest(int home, int list, int banner, int popup, const std::string& popupPackage,
                      LogCallback callback = nullptr);
  void LogClickRequest(int home, int list, int banner, int popup, const std::string& clickPackage,
                       LogCallback callback = nullptr);
  void LogEventRequest(const std::string& eventName, const std::string& type, LogCallback callback = nullptr);
  void DownloadTexture(const std::string& url, TextureCallback callback);
  void DownloadSprite(const std::string& url, SpriteCallback callback);

  void InitNotice();
  bool IsForceUpdate(const InitResponse& response);

  // The pacing rules (they read and write the preferences).
  std::vector<AffiliateEvent> GetShowAffiliateList();
  std::vector<PopupList> GetValidVelmoAppPopupList() const;
  void CheckPopUpResetTime(const std::vector<PopupList>& valid);
  std::optional<PopupList> GetProperPopupInfo(std::vector<PopupList> entries);

  // Opens a link from the server behind the parental gate; anything but
  // http(s) is refused with a warning, and no gate opens for it.
  static void OpenServerLink(const std::string& url, const std::function<void(const std::string&)>& open);

protected:
  void OnCreate() override;

private:
  // One POST of `form` to SERVER + path; `done` gets the body, or none on
  // any failure (logged as an error).
  eng::Task CRequest(std::string path, eng::net::Form form, std::function<void(std::optional<std::string>)> done);
  eng::net::Form LogForm() const;
  void GetInitResponse(const std::optional<InitResponse>& response);
  void LoadIcon(const std::string& url, EImageType type);

  eng::Task CNoticePopup();
  void InitAffiliate();
  eng::Task CShowAffiliatePopup(std::vector<AffiliateEvent> events);
  void InitFrontAd();
  void ShowVelmoAppPopup(const PopupList& entry);

  bool initFailed_ = false;
  static inline nautilo::RunLong<std::function<std::int64_t()>> unixClockMs_;
};

// "1.0.10" -> {1, 0, 10}: two to four non-negative integers joined by dots;
// none for anything else ("1.0b", "1", "").
std::optional<std::vector<int>> ParseVersion(std::string_view text);
// `installed` is lower: component by component, a missing one lower than a
// present one (1.2 < 1.2.0).
bool IsVersionLower(const std::vector<int>& installed, const std::vector<int>& server);

}  // namespace Velmo::Module::Server
