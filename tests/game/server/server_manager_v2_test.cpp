// The newer server client: its records, its four requests, the pacing rules
// of the title's popups and the popup sequence, on the fake transport with a
// fixed Unix clock; the request bodies also against the dev server.
#include "game/server/server_manager_v2.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dev_server.h"
#include "eng/net/curl_transport.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/ui/image.h"
#include "eng/ui/text.h"
#include "game/core/lobby.h"
#include "game/server/advertisement.h"
#include "game/server/affiliate.h"
#include "game/server/popup_manager.h"
#include "game/ui/parent_gate.h"
#include "server_v2_fixture.h"
#include "support/game/parent_gate_pass.h"
#include "support/image/png_writer.h"

using namespace Velmo::Module::Server;
using namespace server_test;
using Velmo::Module::Popup::Advertisement;
using Velmo::Module::Popup::Affiliate;
using Velmo::Module::Popup::PopupManager;

namespace {

eng::Preferences& Prefs() { return eng::Preferences::Current(); }

// Gives the bytes of a one-colour PNG, used as the body of a scripted image reply. The width is
// widened to size_t before the multiplication. Tests pick distinct sizes so that the texture on a
// popup can be told apart, such as 84 by 52 for the promotion.
std::string Png(int w, int h) {
  return image_test::MakePng(w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, 0x3FA9F5FFu));
}

// The event name is derived from the key, so "a" becomes "a_event". The interval is in
// milliseconds, the unit of the test clock, and the fields not set here keep their defaults.
AffiliateEvent Event(const std::string& key, std::int64_t fixDate, std::int64_t interval) {
  AffiliateEvent e;
  e.tbl_key = key;
  e.event_name = key + "_event";
  e.fix_date = fixDate;
  e.interval = interval;
  return e;
}

// Entries share fix_date 7 unless told otherwise, so a test that writes 8 into one of them has
// made a new date.
PopupList Entry(int viewOrder, const std::string& package, std::int64_t fixDate = 7) {
  PopupList p;
  p.view_order = viewOrder;
  p.package = package;
  p.fix_date = fixDate;
  return p;
}

TEST(ServerRecordsTest, WrongTypesNullsAndMissingMembersLeaveTheirFieldsEmpty) {
  // Each member below is of the wrong type, null or valid, and one bad member must not cost the
  // record its good ones. The fix_date is the largest signed 64-bit value, which a detour through
  // double would round up to 2^63.
  const std::optional<InitResponse> r = ParseInitResponse(R"({
      "os": 5, "popup_period": "soon", "time": 1795996800000,
      "status_info": {"version": null, "version_code": "12"},
      "youtube_info": [],
      "more_info": {"package": "com.example.octopuspaint", "icon": 3},
      "event_info": {"tbl_key": "x"},
      "popup_list": [{"view_order": 2, "package": "com.example.a", "fix_date": 9223372036854775807, "img": null}]})");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->os, "");
  EXPECT_EQ(r->popup_period, 0);
  EXPECT_EQ(r->time, 1795996800000);
  ASSERT_TRUE(r->status_info.has_value());
  EXPECT_EQ(r->status_info->version, "");
  // The code came as the string "12". It is not converted, so the field keeps 0.
  EXPECT_EQ(r->status_info->version_code, 0);
  EXPECT_FALSE(r->youtube_info.has_value()) << "an array is no record";
  ASSERT_TRUE(r->more_info.has_value());
  EXPECT_EQ(r->more_info->package, "com.example.octopuspaint");
  EXPECT_EQ(r->more_info->icon, "");
  // A single object stands where a list of events belongs, and it yields an empty list, not a list
  // of one.
  EXPECT_TRUE(r->event_info.empty());
  ASSERT_EQ(r->popup_list.size(), 1u);
  EXPECT_EQ(r->popup_list[0].fix_date, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(r->popup_list[0].img, "");

  // Without a JSON object at the top there is no record at all: an empty body, plain text, an
  // array, a bare string and a truncated object all give nullopt.
  for (const char* body : {"", "not json", "[1, 2]", "\"text\"", "{\"os\": "}) {
    SCOPED_TRACE(body);
    EXPECT_FALSE(ParseInitResponse(body).has_value());
    EXPECT_FALSE(ParseLogResponse(body).has_value());
  }
  // success is a string in this record, so callers compare it with "true". The number in data is a
  // wrong type and leaves the field empty without spoiling success.
  const std::optional<LogResponse> log = ParseLogResponse(R"({"success": "true", "data": 1})");
  ASSERT_TRUE(log.has_value());
  EXPECT_EQ(log->success, "true");
  EXPECT_EQ(log->data, "");
}

TEST(ServerVersionTest, VersionNamesCompareNumberByNumber) {
  struct Case {
    const char* installed;
    const char* server;
    bool lower;
  };
  const Case cases[] = {
      {"1.0.3", "1.0.10", true}, {"1.0.10", "1.0.3", false},    {"1.2", "1.2.0", true},
      {"1.2.0", "1.2", false},   {"1.2.0", "1.2.0", false},     {"0.9.9.9", "1.0", true},
      {"2.0", "1.99.99", false}, {"1.0.3", "1.0b", false},      {"1.0b", "9.0", false},
      {"1.0.3", "1", false},     {"1.0.3", "1.2.3.4.5", false}, {"1.0.3", "", false},
      {"1.0.3", "1..2", false},  {"1.0.3", "1.-2", false},      {"1.0.3", "1.99999999999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.installed) + " vs " + c.server);
    const auto a = ParseVersion(c.installed);
    const auto b = ParseVersion(c.server);
    // Both names must parse before either is dereferenced. An unparsable side gives false here, so
    // a garbled server version alone never reads as an update.
    EXPECT_EQ(a && b && IsVersionLower(*a, *b), c.lower);
  }
}

class ServerManagerV2Test : public ServerV2Test {};

TEST_F(ServerManagerV2Test, ForcedUpdateByNameAndByCodeAndAnUnknownCodeIsSkipped) {
  Manager* m = Create();
  struct Case {
    const char* name;
    const char* serverVersion;
    int serverCode;
    int installedCode;
    bool forced;
  };
  // The installed name is 1.0.3, set by the fixture. The codes decide when the name gives no
  // answer: with "1.0b", server code 2 against installed 1 forces and 1 against 1 does not. An
  // installed code of 0 takes the codes out of play, so 40 against 0 does not force, yet the older
  // name in the last row still does.
  const Case cases[] = {
      {"1.0.3 < 1.0.10", "1.0.10", 1, 1, true},
      {"same version", "1.0.3", 1, 1, false},
      {"unparsable name, lower code", "1.0b", 2, 1, true},
      {"unparsable name, same code", "1.0b", 1, 1, false},
      {"code 0 is unknown", "1.0.3", 40, 0, false},
      {"code 0, older name still forces", "1.1", 40, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitResponse r;
    // The optional status must hold a record before its members are written. The call after the
    // loop covers the answer that has none.
    r.status_info = StatusInfo{};
    r.status_info->version = c.serverVersion;
    r.status_info->version_code = c.serverCode;
    // The code changes after the manager exists, so these rows hold only if IsForceUpdate asks the
    // bridge again on each call and does not keep the first answer.
    RecordingBridge::versionCode = c.installedCode;
    EXPECT_EQ(m->IsForceUpdate(r), c.forced);
  }
  EXPECT_FALSE(m->IsForceUpdate(InitResponse{})) << "no status: no update";
}

TEST_F(ServerManagerV2Test, AffiliateEventsAreDueOnANewFixDateAndAfterTheirInterval) {
  Manager* m = Create();
  // The frames give the request that Create starts time to finish, before the test plants an
  // answer of its own in initResponse.
  app.RunFrames(2);
  m->initResponse = InitResponse{};
  m->initResponse->event_info = {Event("a", 100, 60'000)};
  // Both preference keys end in the event's tbl_key, so every event has its own last showing and
  // its own remembered fix_date.
  const std::string last = std::string(Manager::AFFILATE_LAST_SHOW_TIME_KEY) + "a";
  const std::string reset = std::string(Manager::AFFILATE_RESET_TIME_KEY) + "a";
  // This is more than a query: GetShowAffiliateList stores a new fix_date and drops the old show
  // time as it goes. A second call can therefore answer differently, and the order of the checks
  // below matters.
  auto due = [&] { return m->GetShowAffiliateList().size(); };

  // The event was shown just now, so its interval alone would keep it back. Being due anyway
  // proves that the unseen fix_date is looked at first.
  Prefs().SetString(last, std::to_string(nowMs));
  EXPECT_EQ(due(), 1u) << "first sight of a fix_date";
  EXPECT_EQ(Prefs().GetString(reset), "100");
  EXPECT_FALSE(Prefs().HasKey(last)) << "a new fix_date forgets the last showing";
  EXPECT_EQ(due(), 0u) << "unchanged fix_date without a stored show time";

  // The comparison is strict: 60,000 ms after the last showing the event still waits, and at
  // 60,001 ms it is due.
  Prefs().SetString(last, std::to_string(nowMs - 60'000));
  EXPECT_EQ(due(), 0u) << "exactly the interval is not more than it";
  Prefs().SetString(last, std::to_string(nowMs - 60'001));
  EXPECT_EQ(due(), 1u) << "the interval has passed";
  // Reading "12abc" as 12 would give a stamp of 1970 and make the event due, so trailing text has
  // to void the whole value. The last string does not fit in 64 bits and is treated the same way.
  for (const char* bad : {"", "soon", "12abc", "99999999999999999999999"}) {
    Prefs().SetString(last, bad);
    EXPECT_EQ(due(), 0u) << "a stored time that does not parse counts as absent: " << bad;
  }
  Prefs().SetInt(last, 5);
  EXPECT_EQ(due(), 0u) << "a stored value of another type counts as absent";
  // Subtracting the smallest 64-bit value from the present time overflows a signed integer, so the
  // elapsed time cannot be a plain difference here.
  Prefs().SetString(last, std::to_string(std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(due(), 1u) << "a stamp far in the past is long due, without overflow";

  m->initResponse->event_info[0].fix_date = 101;
  Prefs().SetString(last, std::to_string(nowMs));
  EXPECT_EQ(due(), 1u) << "a new fix_date is due at once";
}

TEST_F(ServerManagerV2Test, CrossPromotionRotatesByViewOrderAndRestartsOnANewFixDate) {
  Manager* m = Create();
  app.RunFrames(2);
  m->initResponse = InitResponse{};
  // Out of order on purpose. Once the app's own package and the empty one are dropped, view_order
  // gives a, b, c, and the fourth turn wraps round to a.
  m->initResponse->popup_list = {Entry(3, "com.example.c"), Entry(1, "com.example.a"), Entry(0, "com.example.nautilo"),
                                 Entry(0, ""), Entry(2, "com.example.b")};
  std::vector<std::string> shown;
  // One turn of the rotation: filter the list, let a new fix_date reset the stored index, then
  // pick. The reset has to come before the pick to affect the same turn. The result is
  // dereferenced unchecked, which holds because three entries stay valid throughout.
  auto next = [&] {
    const std::vector<PopupList> valid = m->GetValidVelmoAppPopupList();
    m->CheckPopUpResetTime(valid);
    shown.push_back(m->GetProperPopupInfo(valid)->package);
  };
  for (int i = 0; i < 4; ++i) next();
  EXPECT_EQ(shown, (std::vector<std::string>{"com.example.a", "com.example.b", "com.example.c", "com.example.a"}))
      << "own package and empty packages are never shown";
  // Four turns have been taken, so without a restart the next one would be b.
  m->initResponse->popup_list[0].fix_date = 8;
  next();
  EXPECT_EQ(shown.back(), "com.example.a") << "a new fix_date on the first valid entry restarts the rotation";
  Prefs().SetInt(Manager::VELMO_POPUP_SHOW_IDX_KEY, -4);
  next();
  EXPECT_EQ(shown.back(), "com.example.a") << "an index out of range starts again";
  // An empty list has nothing to pick and gives nullopt, so a caller must check before
  // dereferencing.
  EXPECT_FALSE(m->GetProperPopupInfo({}).has_value());
}

// The whole sequence on a scripted init answer.
class PopupSequenceTest : public ServerV2Test {
protected:
  // This has to equal img_url followed by img in Promo(), since the popup's image address is those
  // two joined. An affiliate record carries its whole address in img_url.
  static constexpr const char* kPromo = "http://127.0.0.1:8765/images/promo_octopus.png";
  static constexpr const char* kSticker = "http://127.0.0.1:8765/images/sticker.png";

  // Builds the init answer by plain concatenation with no escaping, so events and popups must
  // already be JSON objects joined by commas, and an empty string gives an empty list. The default
  // version equals the installed one. The version_code of 1 forces nothing either, because the
  // fixture's bridge answers 0, which counts as unknown.
  std::string Init(int popupPeriod, const std::string& events, const std::string& popups,
                   const std::string& version = "1.0.3") {
    return R"({"os": "android", "status_info": {"version": ")" + version + R"(", "version_code": 1},
               "popup_period": )" +
           std::to_string(popupPeriod) + R"(, "event_info": [)" + events + R"(], "popup_list": [)" + popups + "]}";
  }
  static std::string Promo(const std::string& package = "com.example.octopuspaint") {
    return R"({"view_order": 1, "package": ")" + package +
           R"(", "img_text": "Colour the Sea", "img_url": "http://127.0.0.1:8765/images/", "img": "promo_octopus.png", "fix_date": 1})";
  }
  // The interval is 259,200,000 ms, or 3 days. It does not delay the first showing, because a
  // fix_date not seen before makes the event due at once.
  static std::string Sticker(const std::string& key, const std::string& link, const std::string& image = kSticker) {
    return R"({"tbl_key": ")" + key + R"(", "event_name": ")" + key +
           R"(_event", "interval": 259200000, "event_link": ")" + link + R"(", "img_url": ")" + image +
           R"(", "btn_text": "Get Stickers", "fix_date": 3})";
  }
  // May be null: the popup manager need not exist before a popup is wanted, and the forced-update
  // test relies on that.
  PopupManager* Popups() { return nautilo::Singleton<PopupManager>::Instance(); }
  // Looks at the newest popup without removing it. Null means that there is no manager, that the
  // stack is empty or that the top popup is of another type.
  template <class T> T* Top() {
    PopupManager* p = Popups();
    if (!p || p->popupStack().empty()) return nullptr;
    return dynamic_cast<T*>(p->popupStack().back().get());
  }
  // Runs the button's completion directly, without a pointer event. The assertion leaves only this
  // helper when the button is null, so the calling test continues after the failure.
  void Press(Velmo::Module::Core::CustomUIButton* button) {
    ASSERT_NE(button, nullptr);
    button->OnComplete();
  }
};

TEST_F(PopupSequenceTest, AForcedUpdateEndsTheSequenceWithNothingAfterIt) {
  // Period 0, a due event and a valid promotion would each bring up a popup, so their absence can
  // only come from the newer version 1.0.10. The listener must stay silent too: done at 0 means
  // the title is not told to go on.
  AnswerInit(Init(0, Sticker("s", "https://example.com/s"), Promo(), "1.0.10"));
  AnswerLogs();
  Manager* m = Create();
  m->InitNotice();
  app.RunFrames(10);
  EXPECT_TRUE(nautilo::GameManager::ApplicationQuit) << "the lobby's forced-update popup is open" << app.log().Dump();
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Popups(), nullptr);
  EXPECT_TRUE(Sent(Manager::AD_SHOW_LOG_V2_URL).empty());
}

TEST_F(PopupSequenceTest, TheCrossPromotionPopupEndsTheSequenceOnceItsImageHasArrived) {
  AnswerInit(Init(24, "", Promo()));
  AnswerLogs();
  http->Respond(kPromo, eng::net::FakeReply(200, Png(84, 52), "image/png"));
  // The request still goes out, but its answer waits for Release. That separates what happens
  // before the image arrives from what happens after.
  http->Hold(kPromo);
  Manager* m = Create();
  m->InitNotice();
  m->InitNotice();  // once per run
  app.RunFrames(6);
  EXPECT_EQ(done, 0) << "the image is still on its way";
  // One show log, although InitNotice was called twice, and it is sent before the image is there.
  ASSERT_EQ(Sent(Manager::AD_SHOW_LOG_V2_URL).size(), 1u);
  EXPECT_EQ(Sent(Manager::AD_SHOW_LOG_V2_URL)[0],
            "package=com.example.nautilo&os=android&country=english&home=0&list=0&banner=0&popup=1&popup_package=com."
            "example.octopuspaint");
  EXPECT_TRUE(app.log().Contains("ServerManagerV2 >> PopUp PackageName : com.example.octopuspaint , Img URL : " +
                                 std::string(kPromo) + " , PopupTitle : Colour the Sea"))
      << app.log().Dump();
  // The promotion's stamp is in seconds, 1,795,996,800 here, while the affiliate events store
  // milliseconds. It is written while the image is still held back.
  EXPECT_EQ(Prefs().GetString(Manager::NOTICE_TIME_KEY), std::to_string(nowMs / 1000));
  http->Release(kPromo);
  app.RunFrames(3);
  EXPECT_EQ(done, 1);
  auto* ad = Top<Advertisement>();
  ASSERT_NE(ad, nullptr) << app.log().Dump();
  EXPECT_EQ(ad->titleText->text(), "Colour the Sea");
  EXPECT_EQ(ad->confirmText->text(), "Go to Store");
  ASSERT_NE(ad->advertisementImage->sprite(), nullptr);
  // 84 is the width of the scripted picture, so the downloaded image is the one on display.
  EXPECT_EQ(ad->advertisementImage->sprite()->texture()->width(), 84);

  // The press is counted at once; the store opens only behind the gate.
  app.RunFrames(10);
  Press(ad->confirmButton.get());
  app.RunFrames(2);
  EXPECT_EQ(Sent(Manager::AD_CLICK_LOG_V2_URL).size(), 1u);
  EXPECT_TRUE(opened.empty());
  // The promotion has already closed while the gate is waiting for its answer.
  EXPECT_EQ(Popups()->ActiveCount(), 0);
  ASSERT_TRUE(testing_support::PassParentGate(app)) << app.log().Dump();
  app.RunFrames(2);
  EXPECT_EQ(opened, (std::vector<std::string>{"store com.example.octopuspaint"}));
}

TEST_F(PopupSequenceTest, TheSequenceEndsAtOnceWhenNoPopupIsDue) {
  struct Case {
    const char* name;
    int period;
    std::string popups;
    const char* noticeTime;  // stored before, or null
    bool shown;
  };
  const std::int64_t nowSec = kStartMs / 1000;
  // noticeTime is an offset in seconds from now, so "-3600" stores a stamp one hour old. Elapsed
  // time must exceed the period: at period 0 one second is enough and the same second is not. A
  // stamp that counts as 0 lies far enough back for the period of 24. Converted to seconds in 32
  // bits, the huge period would wrap and could let the last row through.
  const Case cases[] = {
      {"no entries", 0, "", nullptr, false},
      {"only this app", 0, Promo("com.example.nautilo"), nullptr, false},
      {"first run", 24, Promo(), nullptr, true},
      {"period 0, a second later", 0, Promo(), "-1", true},
      {"period 0, same second", 0, Promo(), "0", false},
      {"within the period", 24, Promo(), "-3600", false},
      {"a stored time that does not parse counts as 0", 24, Promo(), "garbage", true},
      {"a negative period counts as 0", -5, Promo(), "-1", true},
      {"a huge period stays huge in 64 bits", 2147483647, Promo(), "-100000", false},
  };
  // The picture fails in every row that shows the popup, so these rows also prove that a missing
  // image does not keep it from opening.
  http->Respond(kPromo, eng::net::FakeReply(404, ""));
  AnswerLogs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scope for each row keeps the stamp and index stored by one row out of the next. The
    // clock and package id are set again inside it, because the offsets and the "only this app"
    // row depend on them.
    testing_support::RunScope fresh;
    Manager::SetUnixClock([this] { return nowMs; });
    eng::DeviceFacts::Current().packageId = "com.example.nautilo";
    done = 0;
    if (c.noticeTime) {
      const std::string t(c.noticeTime);
      // "garbage" is stored as it stands, since std::stoll would throw on it. The other offsets
      // are added to the present second.
      Prefs().SetString(Manager::NOTICE_TIME_KEY, t == "garbage" ? t : std::to_string(nowSec + std::stoll(t)));
    }
    AnswerInit(Init(c.period, "", c.popups));
    Create()->InitNotice();
    app.RunFrames(8);
    // The sequence reports its end exactly once whether or not a popup was shown.
    EXPECT_EQ(done, 1) << app.log().Dump();
    EXPECT_EQ(Top<Advertisement>() != nullptr, c.shown);
    // InitNotice works once per manager, so both singletons are destroyed and the next row's
    // Create makes a new manager with its own init request. The last frame runs while this row's
    // scope is still open.
    if (PopupManager* p = Popups()) eng::Destroy(&p->gameObject());
    if (auto* m = nautilo::Singleton<Manager>::Instance()) eng::Destroy(&m->gameObject());
    app.RunFrames(1);
  }
}

TEST_F(PopupSequenceTest, AFailedInitEndsTheSequenceBeforeOrAfterItStarts) {
  struct Case {
    const char* name;
    eng::net::FakeReply reply;
  };
  const Case cases[] = {
      {"transport error", eng::net::FakeReply::Failure(eng::net::ErrorKind::Network, "connection refused")},
      {"time-out", eng::net::FakeReply::Failure(eng::net::ErrorKind::Timeout, "timed out")},
      {"HTTP error", eng::net::FakeReply(500, "{}")},
      {"body that is no JSON", eng::net::FakeReply(200, "<html>")},
  };
  // Either side may come first. With the notice first, the failure has to end a sequence that is
  // already waiting; with the notice after, InitNotice has to find the failure already recorded
  // and end at once. A 200 answer whose body does not parse counts as a failure like the others.
  for (const bool noticeFirst : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (noticeFirst ? ", notice first" : ", notice after"));
      testing_support::RunScope fresh;
      done = 0;
      http->Respond(Url(Manager::OTHER_V2_URL), c.reply);
      Manager* m = Create();
      if (noticeFirst) m->InitNotice();
      app.RunFrames(3);
      if (!noticeFirst) m->InitNotice();
      app.RunFrames(2);
      EXPECT_EQ(done, 1) << app.log().Dump();
      EXPECT_FALSE(m->initResponse.has_value());
      EXPECT_TRUE(m->initFailed());
      eng::Destroy(&m->gameObject());
      app.RunFrames(1);
    }
  }
  const eng::net::TransportRequest& r = http->requests().front();
  EXPECT_EQ(r.connectTimeout, eng::net::kDefaultConnectTimeout) << "no request waits for ever";
  EXPECT_EQ(r.totalTimeout, eng::net::kDefaultTotalTimeout);
  EXPECT_EQ(r.maxBytes, eng::net::kDefaultMaxBytes);
}

TEST_F(PopupSequenceTest, AffiliatePopupsComeOneAfterAnotherAndLeaveOnlyBehindTheGate) {
  nautilo::GameManager::Language = nautilo::ELanguage::Korean;
  const std::string broken = "http://127.0.0.1:8765/images/missing.png";
  // Two due events and a promotion. The first event has a picture that fails and a good link, the
  // second a good picture and a link that must not open, so each fault is seen on its own.
  AnswerInit(Init(24,
                  Sticker("one", "https://example.com/stickers", broken) + "," + Sticker("two", "javascript:alert(1)"),
                  Promo()));
  AnswerLogs();
  http->Respond(broken, eng::net::FakeReply(404, ""));
  http->Respond(kSticker, eng::net::FakeReply(200, Png(72, 72), "image/png"));
  http->Respond(kPromo, eng::net::FakeReply(200, Png(84, 52), "image/png"));
  Manager* m = Create();
  m->InitNotice();
  app.RunFrames(8);
  auto* first = Top<Affiliate>();
  ASSERT_NE(first, nullptr) << app.log().Dump();
  EXPECT_EQ(first->affiliateImage->sprite(), nullptr) << "an image that failed leaves the popup without a picture";
  EXPECT_EQ(first->confirmText->text(), "Get Stickers");
  // The showing is stamped in milliseconds under the event's own key, and logged, even though its
  // picture failed.
  EXPECT_EQ(Prefs().GetString(std::string(Manager::AFFILATE_LAST_SHOW_TIME_KEY) + "one"), std::to_string(nowMs));
  ASSERT_EQ(Sent(Manager::AD_EVENT_LOG_V2_URL).size(), 1u);
  EXPECT_EQ(Sent(Manager::AD_EVENT_LOG_V2_URL)[0],
            "package=com.example.nautilo&os=android&country=korean&type=show&event_name=one_event");
  EXPECT_EQ(done, 0);

  app.RunFrames(10);
  Press(first->confirmButton.get());
  app.RunFrames(1);
  ASSERT_EQ(Sent(Manager::AD_EVENT_LOG_V2_URL).size(), 2u) << "the click is counted when pressed";
  EXPECT_EQ(Sent(Manager::AD_EVENT_LOG_V2_URL)[1],
            "package=com.example.nautilo&os=android&country=korean&type=click&event_name=one_event");
  // The click is in the log but nothing has opened, because the link waits for the gate.
  EXPECT_TRUE(links.Links().empty());
  ASSERT_TRUE(testing_support::PassParentGate(app)) << app.log().Dump();
  app.RunFrames(8);
  EXPECT_EQ(links.Links(), (std::vector<std::string>{"https://example.com/stickers"}));

  auto* second = Top<Affiliate>();
  ASSERT_NE(second, nullptr) << "the next due event follows";
  ASSERT_NE(second->affiliateImage->sprite(), nullptr);
  app.RunFrames(10);
  Press(second->confirmButton.get());
  app.RunFrames(3);
  EXPECT_TRUE(app.log().Contains("refused to open a link that is not http(s): \"javascript:alert(1)\""))
      << app.log().Dump();
  EXPECT_EQ(eng::FindObjectOfType<nautilo::ParentGate>(), nullptr) << "no gate for a link that never opens";
  EXPECT_EQ(links.Links().size(), 1u);

  // The second popup closes although its link was refused, so the sequence still reaches the
  // promotion and reports its end.
  app.RunFrames(6);
  EXPECT_EQ(done, 1) << "the cross-promotion popup ends the sequence";
  auto* ad = Top<Advertisement>();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->confirmText->text(), "앱스토어 가기");
}

TEST_F(PopupSequenceTest, AnAffiliatePopupThatCannotOpenAdvancesTheSequence) {
  // Without its template the popup cannot be built. The sequence has to pass over it, or the title
  // would wait for ever for the end. The fixture registers the templates again for each test.
  eng::Templates::Unregister(PopupManager::AFFILIATE_PATH);
  AnswerInit(Init(24, Sticker("one", "https://example.com/s"), ""));
  AnswerLogs();
  http->Respond(kSticker, eng::net::FakeReply(200, Png(8, 8), "image/png"));
  Create()->InitNotice();
  app.RunFrames(10);
  EXPECT_EQ(done, 1) << app.log().Dump();
  EXPECT_TRUE(app.log().Contains("the affiliate popup of \"one_event\" could not open"));
}

TEST_F(PopupSequenceTest, TitleButtonsCountThePressAndLeaveOnlyBehindTheGate) {
  // Both buttons are pressed before a manager exists. They must not create one, as that would send
  // an init request and the list would not be empty.
  nautilo::Lobby::GotoMoreAppV2();
  nautilo::Lobby::GotoYoutube();
  EXPECT_TRUE(http->requests().empty()) << "no manager: nothing";
  AnswerInit(R"({"more_info": {"package": "com.example.octopuspaint", "icon": ""},
                 "youtube_info": {"link": "ftp://example.com/videos", "img": ""}})");
  AnswerLogs();
  Manager* m = Create();
  app.RunFrames(3);
  ASSERT_TRUE(m->initResponse.has_value());

  nautilo::Lobby::GotoMoreAppV2();
  app.RunFrames(1);
  ASSERT_EQ(Sent(Manager::AD_CLICK_LOG_V2_URL).size(), 1u);
  EXPECT_EQ(Sent(Manager::AD_CLICK_LOG_V2_URL)[0],
            "package=com.example.nautilo&os=android&country=english&home=1&list=0&banner=0&popup=0&click_package=com."
            "example.octopuspaint");
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(testing_support::PassParentGate(app));
  app.RunFrames(2);
  // This button reaches the bridge's MoreApp, recorded as "more", while the promotion popup goes
  // to the store page, recorded as "store".
  EXPECT_EQ(opened, (std::vector<std::string>{"more com.example.octopuspaint"}));

  nautilo::Lobby::GotoYoutube();
  app.RunFrames(2);
  ASSERT_EQ(Sent(Manager::AD_CLICK_LOG_V2_URL).size(), 2u);
  // The press is counted under the name "youtube" even though its link is then refused.
  EXPECT_NE(Sent(Manager::AD_CLICK_LOG_V2_URL)[1].find("&home=1&list=0&banner=0&popup=0&click_package=youtube"),
            std::string::npos);
  EXPECT_FALSE(testing_support::PassParentGate(app)) << "an ftp link opens no gate";
  EXPECT_TRUE(app.log().Contains("refused to open a link that is not http(s): \"ftp://example.com/videos\""));

  // The link is changed in the stored answer, so the button must read it at the press and not keep
  // an earlier copy.
  m->initResponse->youtube_info->link = "https://example.com/videos";
  nautilo::Lobby::GotoYoutube();
  app.RunFrames(1);
  ASSERT_TRUE(testing_support::PassParentGate(app));
  app.RunFrames(2);
  EXPECT_EQ(opened.back(), "video https://example.com/videos");
}

// The four requests as the dev server receives them, on a loopback port of
// this test's own, over the curl transport.
TEST_F(ServerManagerV2Test, TheFourRequestsReachTheDevServerFieldByField) {
  using namespace nautilo::devserver;
  Records records = Records::Parse(R"({"popup_period": 5})", "test records");
  // The log callback may run on the server's own thread while the test runs frames, so the lines
  // are added under a lock.
  std::mutex mutex;
  std::vector<std::string> lines;
  DevServerOptions options;
  // Port 0 lets the system choose a free port. The address is therefore known only after Bind, and
  // BaseUrl is read after it.
  options.port = 0;
  options.versionName = "1.0.3";
  options.log = [&](const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(line);
  };
  DevServer server(std::move(records), ImageStore{}, options);
  server.Bind();
  server.Start();
  nautilo::BuildSettings settings = nautilo::BuildSettings::Current();
  settings.serverAddressDev = server.BaseUrl();
  nautilo::BuildSettings::Install(settings);
  eng::DeviceFacts::Current().developmentBuild = true;  // the dev address, and the request log
  eng::net::CurlOptions curl;
  // Keeps a proxy set in the environment from taking the loopback requests.
  curl.noProxy = "127.0.0.1";
  eng::net::Http::Current().Reset();
  eng::net::Http::Install(eng::net::MakeCurlTransport(curl));
  // The fake transport has been replaced, so http no longer points at anything usable. Sent and
  // the Answer helpers must not be called from here on.
  http = nullptr;

  // Created only now, because its init request goes out at once and must find the dev address and
  // the curl transport in place.
  Manager* m = Create();
  int answers = 0;
  // A failed request gives no record and adds nothing, so three answers mean that three logs were
  // accepted.
  auto count = [&](const std::optional<LogResponse>& r) { answers += r && r->success == "true"; };
  m->LogShowRequest(1, 0, 0, 0, "", count);
  m->LogClickRequest(0, 0, 0, 1, "com.example.octopuspaint", count);
  m->LogEventRequest("sea_sticker_book", "click", count);
  // Waits at most 400 times 50 ms, about 20 seconds. Wait lets the network progress and the frame
  // lets the manager take the answers.
  for (int i = 0; i < 400 && (answers < 3 || !m->initResponse); ++i) {
    eng::net::Http::Current().Wait(std::chrono::milliseconds(50));
    app.RunFrames(1);
  }
  ASSERT_EQ(answers, 3) << app.log().Dump();
  ASSERT_TRUE(m->initResponse.has_value()) << app.log().Dump();
  EXPECT_EQ(m->initResponse->popup_period, 5);
  // The server is stopped before lines is read below without the lock.
  server.Stop();

  const std::string base = server.BaseUrl();
  // Field order is part of the check. The init request names its fields package_name and language
  // where the logs use package and country, and an empty popup package is still sent as an empty
  // field.
  const std::pair<const char*, const char*> expected[] = {
      {Manager::OTHER_V2_URL, "package_name=com.example.nautilo&os=android&language=english"},
      {Manager::AD_SHOW_LOG_V2_URL,
       "package=com.example.nautilo&os=android&country=english&home=1&list=0&banner=0&popup=0&popup_package="},
      {Manager::AD_CLICK_LOG_V2_URL,
       "package=com.example.nautilo&os=android&country=english&home=0&list=0&banner=0&popup=1&click_package=com."
       "example.octopuspaint"},
      {Manager::AD_EVENT_LOG_V2_URL,
       "package=com.example.nautilo&os=android&country=english&type=click&event_name=sea_sticker_book"},
  };
  for (const auto& [path, body] : expected) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(app.log().Contains("<color=blue>Request :</color> url:" + base + path + "\n" + body))
        << app.log().Dump();
    // What arrived, decoded field by field in the order sent.
    std::string fields = body;
    // The server's log parts the decoded fields with spaces, so "os=android&country=english" is
    // looked for as "os=android country=english".
    for (char& ch : fields)
      if (ch == '&') ch = ' ';
    bool seen = false;
    // Path, status 200 and fields must stand in the same line, so a match spread over two requests
    // does not count.
    for (const std::string& line : lines)
      seen = seen || (line.find(std::string("POST ") + path + " 200 ") != std::string::npos &&
                      line.find(fields) != std::string::npos);
    EXPECT_TRUE(seen) << fields;
  }
}

}  // namespace
