/*
 * Talks to the promotion server and runs the title's popups in order. OnCreate sends the init
 * request; its answer fills initResponse, or sets initFailed_, and starts the icon downloads.
 * InitNotice waits for that answer and passes control along a chain: forced update check, due
 * affiliate popups one after another, then at most one app advertisement. The chain ends in
 * AllOrderedResponseDone, except after a forced update, where it stops. Show times and the
 * rotation index live in the preferences, so a later run continues from them. The log requests
 * stand apart, and nothing here waits for them.
 */
#include "game/server/server_manager_v2.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <utility>

#include "eng/app/link_opener.h"
#include "eng/core/device.h"
#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/net/http.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "game/core/build_settings.h"
#include "game/core/game_manager.h"
#include "game/core/lobby.h"
#include "game/native/native_manager.h"
#include "game/server/popup_manager.h"
#include "game/server/server_request.h"
#include "game/server/web_texture_cache_v2.h"

namespace Velmo::Module::Server {

namespace {

using Popup::PopupBase;
using Popup::PopupManager;

eng::Preferences& Prefs() { return eng::Preferences::Current(); }

// The whole text as a decimal 64-bit integer, or none.
std::optional<std::int64_t> ParseInt64(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // All of the text must be used: "12x", an empty text and a number past 64 bits give none.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// a - b without overflow (saturated): stored stamps may be anything.
std::int64_t Elapsed(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  // With a negative b the overflow is upwards: 1 minus the smallest int64 gives the largest, which
  // counts as a very long wait. With a positive b it is downwards and counts as no wait.
  if (__builtin_sub_overflow(a, b, &out))
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return out;
}

// The current game language as the server spells it.
std::string Language() { return nautilo::GameManager::Language == nautilo::ELanguage::English ? "english" : "korean"; }

}  // namespace

std::string ServerManagerV2::SERVER() {
  const nautilo::BuildSettings& s = nautilo::BuildSettings::Current();
  return eng::DeviceFacts::Current().developmentBuild ? s.serverAddressDev : s.serverAddress;
}

std::int64_t ServerManagerV2::NowUnixMs() {
  if (*unixClockMs_) return (*unixClockMs_)();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ServerManagerV2::SetUnixClock(std::function<std::int64_t()> clockMs) { unixClockMs_ = std::move(clockMs); }

void ServerManagerV2::OnCreate() {
  // Set before InitRequest, because CRequest hands ShowLog to ServerUrl and logs by it.
  ShowLog = eng::DeviceFacts::Current().developmentBuild;
  VersionCode = Native::NativeManager::NativeBridge()->GetVersionCode();
  InitRequest();
}

// Posts one form and hands done the body, or nullopt when the request failed. The parameters are
// taken by value because the coroutine's frame must keep them after the caller's temporaries are
// gone.
eng::Task ServerManagerV2::CRequest(std::string path, eng::net::Form form,
                                    std::function<void(std::optional<std::string>)> done) {
  const std::string url = nautilo::BuildSettings::Current().ServerUrl(ShowLog, path);
  if (ShowLog) eng::Log::Info("<color=blue>Request :</color> url:" + url + "\n" + eng::net::EncodeForm(form));
  auto response = std::make_shared<eng::net::Response>();
  // Named first: a temporary task inside the co_await expression trips GCC 12.
  eng::Task post = CPostForm(url, std::move(form), response);
  co_await post;
  const eng::net::Response& r = *response;
  if (!r.ok()) {
    std::string error = ErrorText(r);
    if (r.error == eng::net::ErrorKind::HttpStatus) error = "HTTP " + std::to_string(r.status) + " " + url;
    eng::Log::Error("<color=red>Error :</color> " + error);
    if (done) done(std::nullopt);
    co_return;
  }
  if (ShowLog) eng::Log::Info("<color=green>Response :</color> " + r.body);
  if (done) done(r.body);
}

eng::net::Form ServerManagerV2::LogForm() const {
  return {{"package", eng::DeviceFacts::Current().packageId}, {"os", OS}, {"country", Language()}};
}

void ServerManagerV2::InitRequest(InitCallback callback) {
  eng::net::Form form{{"package_name", eng::DeviceFacts::Current().packageId}, {"os", OS}, {"language", Language()}};
  StartTask(CRequest(OTHER_V2_URL, std::move(form),
                     [this, callback = std::move(callback)](std::optional<std::string> body) {
    // Runs inside the manager's own task: `this` is alive.
    _initTime = eng::Time::realtimeSinceStartup();
    std::optional<InitResponse> response;
    if (body) response = ParseInitResponse(*body);
    // Stored before the callback runs, so the callback can read initResponse. Without a body the
    // response is empty, and initFailed_ ends CNoticePopup's wait.
    GetInitResponse(response);
    if (callback) callback(response);
  }));
}

void ServerManagerV2::GetInitResponse(const std::optional<InitResponse>& response) {
  initResponse = response;
  initFailed_ = !response;
  if (!response) return;
  // Both blocks are needed: with only one of them neither icon is loaded.
  if (!response->more_info || !response->youtube_info) return;
  if (!response->more_info->icon.empty()) LoadIcon(response->more_info->icon, EImageType::moreImageType);
  if (!response->youtube_info->img.empty()) LoadIcon(response->youtube_info->img, EImageType::youtubeImageType);
}

void ServerManagerV2::LoadIcon(const std::string& url, EImageType type) {
  eng::Handle<ServerManagerV2> self(this);
  WebTextureCacheV2::Instance()->GetTexture(url, [self, type](bool, std::shared_ptr<eng::Texture> texture) {
    ServerManagerV2* m = self.get();
    // A failed download leaves the slot as it was and raises no event.
    if (!m || !texture) return;
    // Stored before the event, so a listener finds the sprite in place.
    m->moreInfoSprite[static_cast<size_t>(type)] = eng::Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100.0f);
    m->infoSpriteEvent.Invoke(type);
  });
}

namespace {
// ShowVelmoAppPopup sends 0, 0, 0, 1 for its popup; the title's buttons send 1, 0, 0, 0 for home.
void AppendCounts(eng::net::Form& form, int home, int list, int banner, int popup) {
  form.push_back({"home", std::to_string(home)});
  form.push_back({"list", std::to_string(list)});
  form.push_back({"banner", std::to_string(banner)});
  form.push_back({"popup", std::to_string(popup)});
}

// Without a callback the answer is not parsed at all. With one, a failed request arrives as
// nullopt.
std::function<void(std::optional<std::string>)> LogAnswer(ServerManagerV2::LogCallback callback) {
  return [callback = std::move(callback)](std::optional<std::string> body) {
    if (!callback) return;
    std::optional<LogResponse> response;
    if (body) response = ParseLogResponse(*body);
    callback(response);
  };
}
}  // namespace

void ServerManagerV2::LogShowRequest(int home, int list, int banner, int popup, const std::string& popupPackage,
                                     LogCallback callback) {
  eng::net::Form form = LogForm();
  AppendCounts(form, home, list, banner, popup);
  form.push_back({"popup_package", popupPackage});
  StartTask(CRequest(AD_SHOW_LOG_V2_URL, std::move(form), LogAnswer(std::move(callback))));
}

void ServerManagerV2::LogClickRequest(int home, int list, int banner, int popup, const std::string& clickPackage,
                                      LogCallback callback) {
  eng::net::Form form = LogForm();
  AppendCounts(form, home, list, banner, popup);
  form.push_back({"click_package", clickPackage});
  StartTask(CRequest(AD_CLICK_LOG_V2_URL, std::move(form), LogAnswer(std::move(callback))));
}

void ServerManagerV2::LogEventRequest(const std::string& eventName, const std::string& type, LogCallback callback) {
  eng::net::Form form = LogForm();
  form.push_back({"type", type});
  form.push_back({"event_name", eventName});
  StartTask(CRequest(AD_EVENT_LOG_V2_URL, std::move(form), LogAnswer(std::move(callback))));
}

void ServerManagerV2::DownloadTexture(const std::string& url, TextureCallback callback) {
  if (ShowLog) eng::Log::Info("<color=blue>GetTexture :</color> " + url);
  if (url.empty()) {
    if (callback) callback(nullptr);
    return;
  }
  // Copied, so the lambda holds no pointer to the manager and may run after it is gone.
  const bool showLog = ShowLog;
  WebTextureCacheV2::Instance()->GetTexture(
      url, [url, showLog, callback = std::move(callback)](bool cached, std::shared_ptr<eng::Texture> texture) {
        if (showLog)
          eng::Log::Info(std::string("<color=green>") + (cached ? "Cache" : "Download") + " :</color> " + url);
        if (callback) callback(std::move(texture));
      });
}

// Goes through the texture first; once that is there, the cache is asked for the sprite of the
// same address. A failed texture gives a null sprite, so a caller that waits, such as
// CShowAffiliatePopup, still gets its answer.
void ServerManagerV2::DownloadSprite(const std::string& url, SpriteCallback callback) {
  DownloadTexture(url, [url, callback = std::move(callback)](const std::shared_ptr<eng::Texture>& texture) {
    if (!texture) {
      if (callback) callback(nullptr);
      return;
    }
    WebTextureCacheV2::Instance()->GetSprite(url, callback);
  });
}

// Splits at the dots and reads each part as a whole number: "1.2.10" gives 1, 2, 10, while "1..2",
// "1.2b" and "1.2." give none. Two to four parts are accepted, so "7" is refused too.
std::optional<std::vector<int>> ParseVersion(std::string_view text) {
  std::vector<int> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string_view part =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    int value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || value < 0 || part[0] == '-')
      return std::nullopt;
    parts.push_back(value);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  return parts;
}

// Compares part by part as numbers, so 1.9 is lower than 1.10. When one side runs out with all
// parts equal, the shorter is lower: 1.2 is lower than 1.2.0, but not the reverse.
bool IsVersionLower(const std::vector<int>& installed, const std::vector<int>& server) {
  for (size_t i = 0; i < std::max(installed.size(), server.size()); ++i) {
    if (i >= server.size()) return false;
    if (i >= installed.size()) return true;
    if (installed[i] != server[i]) return installed[i] < server[i];
  }
  return false;
}

// Either test is enough to demand the update: a lower version name or a lower version code. If
// either name does not parse, that test is dropped and the code alone decides.
bool ServerManagerV2::IsForceUpdate(const InitResponse& response) {
  if (!response.status_info) return false;
  const StatusInfo& status = *response.status_info;
  bool outdated = false;
  const auto installed = ParseVersion(eng::DeviceFacts::Current().versionName);
  const auto newest = ParseVersion(status.version);
  if (installed && newest) outdated = IsVersionLower(*installed, *newest);
  VersionCode = Native::NativeManager::NativeBridge()->GetVersionCode();
  // 0: no native layer answered (the desktop build); unknown, not "oldest".
  if (VersionCode != 0 && VersionCode < status.version_code) outdated = true;
  return outdated;
}

void ServerManagerV2::InitNotice() {
  if (isPopupOnece) return;
  isPopupOnece = true;
  StartTask(CNoticePopup());
}

eng::Task ServerManagerV2::CNoticePopup() {
  // The task runs on the manager's object: `this` lives as long as it does.
  eng::WaitUntil answered{[this] { return initResponse.has_value() || initFailed_; }};
  co_await answered;
  if (!initResponse) {
    // Nothing to show; the title must not wait for the rest of the run.
    eng::Log::Warning("ServerManagerV2: no init response; the title's popups are skipped");
    AllOrderedResponseDone.Invoke();
    co_return;
  }
  if (IsForceUpdate(*initResponse)) {
    // The chain stops here: no affiliate popup or advertisement follows, and this function does
    // not raise AllOrderedResponseDone.
    nautilo::Lobby::OpenForceUpdatePopup();
    co_return;
  }
  InitAffiliate();
}

// Picks the events to show now, in the server's order. A changed fix_date makes an event due at
// once and forgets its last show; otherwise the milliseconds since that show must exceed interval.
// With interval 3600000, an event shown 3600000 ms ago is not due, one shown 3600001 ms ago is.
// The preference keys end in tbl_key, which keeps the events' times apart.
std::vector<AffiliateEvent> ServerManagerV2::GetShowAffiliateList() {
  std::vector<AffiliateEvent> due;
  if (!initResponse) return due;
  const std::int64_t now = NowUnixMs();
  for (const AffiliateEvent& e : initResponse->event_info) {
    const std::string reset = AFFILATE_RESET_TIME_KEY + e.tbl_key;
    const std::string last = AFFILATE_LAST_SHOW_TIME_KEY + e.tbl_key;
    const std::string fix = std::to_string(e.fix_date);
    if (fix != Prefs().GetString(reset, "-1")) {
      Prefs().DeleteKey(last);
      Prefs().SetString(reset, fix);
      due.push_back(e);
      continue;
    }
    // Absent (or not a number): taken as now, so not due.
    const std::int64_t shown = ParseInt64(Prefs().GetString(last)).value_or(now);
    if (Elapsed(now, shown) > e.interval) due.push_back(e);
  }
  return due;
}

void ServerManagerV2::InitAffiliate() {
  std::vector<AffiliateEvent> due = GetShowAffiliateList();
  if (due.empty()) {
    InitFrontAd();
    return;
  }
  StartTask(CShowAffiliatePopup(std::move(due)));
}

// Shows one popup at a time: the next picture is requested only after the last popup has closed.
// The list is taken by value, so it lives in the coroutine's frame through the waits.
eng::Task ServerManagerV2::CShowAffiliatePopup(std::vector<AffiliateEvent> events) {
  for (const AffiliateEvent& e : events) {
    struct Arrival {
      bool done = false;
      std::shared_ptr<eng::Sprite> sprite;
    };
    // Shared with the download callback, which may run before or after the wait begins; the flag
    // covers both, and a null sprite still ends the wait.
    auto arrival = std::make_shared<Arrival>();
    DownloadSprite(e.img_url, [arrival](std::shared_ptr<eng::Sprite> sprite) {
      arrival->sprite = std::move(sprite);
      arrival->done = true;
    });
    // Stamped when the picture is requested, so the interval counts from here and not from the
    // closing of the popup.
    Prefs().SetString(AFFILATE_LAST_SHOW_TIME_KEY + e.tbl_key, std::to_string(NowUnixMs()));
    eng::WaitUntil arrived{[arrival] { return arrival->done; }};
    co_await arrived;

    LogEventRequest(e.event_name, "show");
    const std::string eventName = e.event_name;
    const std::string link = e.event_link;
    eng::Handle<ServerManagerV2> self(this);
    PopupBase* popup = nullptr;
    // A popup that fails to build must not end the sequence: the title waits for it.
    eng::Contain("creating an affiliate popup", this, [&] {
      popup = PopupManager::Instance()->Extension().CreateAffiliateOrNull(
          arrival->sprite, e.btn_text,
          [self, eventName, link](PopupBase*) {
        // Counted when pressed: the child's interest, gate or not.
        if (ServerManagerV2* m = self.get()) m->LogEventRequest(eventName, "click");
        // Opening the link waits on the parent gate; the popup is closed without waiting for it.
        OpenServerLink(link, [](const std::string& url) { eng::LinkOpener::Open(url); });
        PopupManager::Instance()->DestroyPopup();
          },
          0, false);
    });
    if (!popup) {
      eng::Log::Warning("ServerManagerV2: the affiliate popup of \"" + eventName + "\" could not open; skipped");
      continue;
    }
    auto closed = std::make_shared<bool>(false);
    // Set with no co_await since the popup was made, so this task does not give up control before
    // the handler is in place.
    popup->onDestroyed = [closed] { *closed = true; };
    eng::Handle<PopupBase> open(popup);
    // Destroyed past the manager counts as closed too, or the title would wait forever.
    eng::WaitUntil gone{[closed, open] { return *closed || !open.get(); }};
    co_await gone;
  }
  InitFrontAd();
}

// Leaves out entries without a package and the app's own, so the game does not advertise itself.
std::vector<PopupList> ServerManagerV2::GetValidVelmoAppPopupList() const {
  std::vector<PopupList> valid;
  if (!initResponse) return valid;
  const std::string& own = eng::DeviceFacts::Current().packageId;
  for (const PopupList& p : initResponse->popup_list)
    if (!p.package.empty() && p.package != own) valid.push_back(p);
  return valid;
}

// Watches only the first valid entry's fix_date, in the server's order; when it differs from the
// stored one, the rotation restarts. Has to run before GetProperPopupInfo, which reads the index.
void ServerManagerV2::CheckPopUpResetTime(const std::vector<PopupList>& valid) {
  if (valid.empty()) return;
  const std::string fix = std::to_string(valid.front().fix_date);
  if (fix == Prefs().GetString(POPUP_RESET_TIME_KEY, "-1")) return;
  Prefs().DeleteKey(VELMO_POPUP_SHOW_IDX_KEY);
  Prefs().SetString(POPUP_RESET_TIME_KEY, fix);
}

// Rotates through the entries by view_order; equal orders keep the server's order. The stored
// index is the next one to show: three entries yield 0, 1, 2 and store 1, 2, 3, and then 3 is out
// of range and starts again at 0. The same check covers a list that has become shorter.
std::optional<PopupList> ServerManagerV2::GetProperPopupInfo(std::vector<PopupList> entries) {
  if (entries.empty()) return std::nullopt;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const PopupList& a, const PopupList& b) { return a.view_order < b.view_order; });
  int i = Prefs().GetInt(VELMO_POPUP_SHOW_IDX_KEY, 0);
  if (i < 0 || static_cast<size_t>(i) >= entries.size()) i = 0;
  Prefs().SetInt(VELMO_POPUP_SHOW_IDX_KEY, i + 1);
  return entries[static_cast<size_t>(i)];
}

void ServerManagerV2::InitFrontAd() {
  if (initResponse) {
    const std::int64_t now = NowUnixMs() / 1000;
    // A missing or unreadable stamp counts as 0, the start of Unix time, so a first run is
    // normally due.
    const std::int64_t last = ParseInt64(Prefs().GetString(NOTICE_TIME_KEY, "0")).value_or(0);
    // Hours into seconds, widened before multiplying: 24 gives 86400. A negative period counts as
    // 0.
    const std::int64_t period = static_cast<std::int64_t>(std::max(initResponse->popup_period, 0)) * 3600;
    if (Elapsed(now, last) > period) {
      CheckPopUpResetTime(GetValidVelmoAppPopupList());
      // The time is stamped only when there is an entry to show, so an empty list does not start a
      // new period.
      if (std::optional<PopupList> pick = GetProperPopupInfo(GetValidVelmoAppPopupList())) {
        ShowVelmoAppPopup(*pick);
        Prefs().SetString(NOTICE_TIME_KEY, std::to_string(now));
        return;
      }
    }
  }
  AllOrderedResponseDone.Invoke();
}

void ServerManagerV2::ShowVelmoAppPopup(const PopupList& entry) {
  const std::string package = entry.package;
  const std::string url = entry.img_url + entry.img;
  const std::string title = entry.img_text;
  LogShowRequest(0, 0, 0, 1, package);
  eng::Log::Info(gameObject().name() + " >> PopUp PackageName : " + package + " , Img URL : " + url +
                 " , PopupTitle : " + title);
  eng::Handle<ServerManagerV2> self(this);
  DownloadSprite(url, [self, package, title](const std::shared_ptr<eng::Sprite>& sprite) {
    ServerManagerV2* m = self.get();
    if (!m) return;
    // Raised once the download has answered, with a picture or without, and before the popup is
    // created: the title does not wait for this one to close.
    m->AllOrderedResponseDone.Invoke();
    const std::string label =
        nautilo::GameManager::Language == nautilo::ELanguage::English ? "Go to Store" : "앱스토어 가기";
    PopupManager::Instance()->Extension().CreateAdvertisementOrNull(
        sprite, title, label,
        [self, package](PopupBase*) {
      if (ServerManagerV2* manager = self.get()) manager->LogClickRequest(0, 0, 0, 1, package);
      nautilo::Lobby::AfterParentGate([package] { Native::NativeManager::NativeBridge()->ShowAppPage(package); });
      PopupManager::Instance()->DestroyPopup();
        },
        0, false);
  });
}

void ServerManagerV2::OpenServerLink(const std::string& url, const std::function<void(const std::string&)>& open) {
  if (!eng::LinkOpener::IsWebLink(url)) {
    eng::Log::Warning("ServerManagerV2: refused to open a link that is not http(s): \"" + url + "\"");
    return;
  }
  // Both are copied into the gate's action, so it does not depend on the caller's variables when
  // it runs.
  nautilo::Lobby::AfterParentGate([url, open] { open(url); });
}

}  // namespace Velmo::Module::Server
