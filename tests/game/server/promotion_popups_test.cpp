// The promotion popups: the popup manager's stack, tracks and rewinds, the
// dimming layer and the canvas camera; the popups' layout and their
// unsupported operations; the icon button of the title; and screenshots of
// both popups with the dev server's own pictures in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eng/image/image_decoder.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/server/advertisement.h"
#include "game/server/affiliate.h"
#include "game/server/image_url_button.h"
#include "game/server/popup_manager.h"
#include "game/server/web_texture_cache_v2.h"
#include "game/ui/back_key.h"
#include "server_v2_fixture.h"
#include "support/image/png_writer.h"

#ifndef NAUTILO_PROMOTION_SHOTS_DIR
// Used only when the build defines no directory of its own. The path is relative, so the pictures
// then land under the working directory of the test process.
#define NAUTILO_PROMOTION_SHOTS_DIR "promotion_shots"
#endif

using namespace server_test;
using namespace Velmo::Module::Popup;
using Velmo::Module::Server::WebTextureCacheV2;

namespace {

// The picture has known pixel dimensions, so layout expectations can be worked out by hand. Its
// pivot is the centre and 100 pixels make one unit.
std::shared_ptr<eng::Sprite> SolidSprite(int w, int h) {
  return eng::Sprite::Create(eng::Texture::Solid(w, h, {1, 0, 0, 1}), {0.5f, 0.5f}, 100.0f);
}

class PromotionPopupsTest : public ServerV2Test {
protected:
  // Fetched as a member initialiser, which runs after the base fixture's constructor, so the app
  // and run set up there already exist.
  PopupManager* pm = PopupManager::Instance();
  PopupBase* Open(EType type, int track, bool canRewind) { return pm->CreatePopup(type, nullptr, track, canRewind); }
  // A popup is watched through a handle, because get() gives null once the object is destroyed. A
  // raw pointer kept across DestroyPopup would dangle.
  bool Alive(const eng::Handle<PopupBase>& h) const { return h.get() != nullptr; }
  // True only when the dimming layer both exists and is switched on. The null check covers a
  // manager that has no layer yet.
  bool Dim() const { return pm->darkBg() && pm->darkBg()->activeSelf(); }
};

// The stages share one manager and one log, so each relies on the count of active popups that the
// stage before it left behind. A change in one stage can therefore show up as a failure further
// down.
TEST_F(PromotionPopupsTest, TracksHideRewindAndCloseTogether) {
  // Two on track 0 without rewind: the first hides, and closing the second
  // destroys it too.
  eng::Handle<PopupBase> a(Open(EType::Affiliate, 0, false));
  eng::Handle<PopupBase> b(Open(EType::Advertisement, 0, false));
  ASSERT_TRUE(Alive(a) && Alive(b));
  // The hidden popup keeps its place in the stack, which is why the count below is two although
  // only b is visible.
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_TRUE(b->gameObject().activeSelf());
  EXPECT_EQ(pm->ActiveCount(), 2);
  EXPECT_TRUE(Dim());
  int closed = 0;
  b->onDestroyed = [&] { ++closed; };
  // Without a name the call acts on the topmost popup, here b. Since a was opened without rewind
  // on the same track, it goes too, and one call takes the count from two to zero.
  pm->DestroyPopup();
  // The handles are read only after a frame, so the test does not require the objects to vanish
  // inside the call itself.
  app.RunFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Alive(a));
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(pm->ActiveCount(), 0);
  EXPECT_FALSE(Dim());

  // The first can rewind: it comes back.
  a = eng::Handle<PopupBase>(Open(EType::Affiliate, 0, true));
  // What decides the outcome is the rewind flag of the popup underneath: a was opened with true,
  // so closing b shows it again, while b's own false plays no part in that.
  b = eng::Handle<PopupBase>(Open(EType::Affiliate, 0, false));
  pm->DestroyPopup();
  app.RunFrames(1);
  ASSERT_TRUE(Alive(a));
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(pm->ActiveCount(), 1);
  EXPECT_TRUE(Dim());
  // Empties the stack, so that the independent popups below start from a count of zero.
  pm->DestroyPopup();
  app.RunFrames(1);

  // Track -1: independent.
  a = eng::Handle<PopupBase>(Open(EType::Affiliate, -1, false));
  b = eng::Handle<PopupBase>(Open(EType::Affiliate, -1, false));
  EXPECT_TRUE(a->gameObject().activeSelf());
  // Only b is closed. Popups on track -1 neither hide nor take along the ones beneath them, so a
  // stays visible all the way through and the count drops from two to one.
  pm->DestroyPopup();
  app.RunFrames(1);
  ASSERT_TRUE(Alive(a));
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(pm->ActiveCount(), 1);
  EXPECT_TRUE(Dim());

  // Forgetting by name: only the topmost, never destroyed.
  pm->DestroyPopup("not " + a->gameObject().name());
  // The name passed was the real one with "not " in front, so it matched nothing on top of the
  // stack and the count did not move.
  EXPECT_EQ(pm->ActiveCount(), 1);
  pm->DestroyPopup(a->gameObject().name());
  app.RunFrames(1);
  EXPECT_EQ(pm->ActiveCount(), 0);
  EXPECT_TRUE(Alive(a)) << "forgotten, not destroyed";
  // The dimming follows the manager's stack and not the objects in the scene: a still exists here,
  // yet the layer is off because nothing is registered any more.
  EXPECT_FALSE(Dim());

  // The back key's removal of a popup's registration forgets it the same way.
  eng::Handle<PopupBase> c(Open(EType::Affiliate, -1, false));
  // The callback is empty because it is never meant to run. The registration exists only so that
  // the next line has something to remove.
  nautilo::BackKey::AddBackKeyFunction(&c->gameObject(), [] {});
  nautilo::BackKey::RemoveBackKey(&c->gameObject());
  EXPECT_EQ(pm->ActiveCount(), 0);
  EXPECT_TRUE(Alive(c));

  // Neither value names a popup that can be built. Each call returns null, logs one warning and
  // leaves the stack alone, hence two warnings and a count of zero.
  EXPECT_EQ(pm->CreatePopup(EType::None, nullptr, -1, false), nullptr);
  EXPECT_EQ(pm->CreatePopup(EType::Length, nullptr, -1, false), nullptr);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Warning, PopupManager::INVALID_TYPE_WARNING), 2);
  EXPECT_EQ(pm->ActiveCount(), 0);
}

TEST_F(PromotionPopupsTest, ThePopupsLayOutTheirPictureAndDoOnlyWhatTheirKindSupports) {
  PopupBase* made = nullptr;
  // The confirm callback stores the popup it is handed, which lets the test check later that the
  // button passes the very popup it belongs to.
  auto* ad = dynamic_cast<Advertisement*>(pm->Extension().CreateAdvertisementOrNull(
      SolidSprite(300, 200), "Title", "Go to Store", [&](PopupBase* p) { made = p; }, -1, false));
  ASSERT_NE(ad, nullptr);
  // Twelve frames are enough for the opening tween to reach a scale of exactly 1. The sizes and
  // positions below are read after that.
  app.RunFrames(12);
  EXPECT_EQ(ad->gameObject().transform().localScale().x, 1.0f) << "the opening tween has ended";
  auto& picture = static_cast<eng::RectTransform&>(ad->advertisementImage->transform());
  // The picture takes its size from the sprite's pixels, 300 by 200, and not from its size in
  // units, which would be 3 by 2.
  EXPECT_EQ(picture.sizeDelta().x, 300);
  EXPECT_EQ(picture.sizeDelta().y, 200);
  auto& button = static_cast<eng::RectTransform&>(ad->confirmButton->transform());
  const float h = button.sizeDelta().y;
  // The 100 is half the picture's height of 200, and 20 is taken off again. A button 60 high would
  // therefore sit at -(30 + 100 - 20) = -110, so the position depends on both heights.
  EXPECT_FLOAT_EQ(button.anchoredPosition().y, -(h * 0.5f + 100 - 20));
  // The button grows with its label: a text 200 wide gives a button 360 wide.
  EXPECT_FLOAT_EQ(button.sizeDelta().x, ad->confirmText->preferredWidth() + 160);
  EXPECT_EQ(ad->titleText->text(), "Title");
  // Completing the button directly stands for a click, with no pointer input to simulate.
  ad->confirmButton->OnComplete();
  EXPECT_EQ(made, ad);

  // An advertisement has no support for these three calls. Each must leave one warning, and the
  // counts of exactly one below also show that nothing earlier in the test logged the same text.
  ad->SetTitleText("x");
  ad->SetButton2Text("x");
  ad->AddListenerButton3(nullptr);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Warning, "은 TitleText를 지정할 수 없습니다."), 1);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Warning, "은 Button2Text를 지정할 수 없습니다."), 1);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Warning, "은 Button3 Callback을를 지정할 수 없습니다."), 1);

  // The close button closes the popup by itself.
  ad->exitButton->OnComplete();
  app.RunFrames(1);
  EXPECT_EQ(pm->ActiveCount(), 0);
  EXPECT_EQ(eng::FindObjectOfType<Advertisement>(), nullptr);
}

TEST_F(PromotionPopupsTest, APopupAfterASceneChangeRendersThroughTheNewMainCamera) {
  eng::InstallScenes(app.engine());
  // Each scene consists of a single camera carrying the MainCamera tag. It is built by the
  // callback when the scene loads, so every load brings a new camera object.
  for (const char* name : {"PromoSceneA", "PromoSceneB"}) {
    eng::SceneManager::Register(name, [] {
      auto* cam = eng::GameObject::Create("Main Camera");
      cam->tag = "MainCamera";
      cam->AddComponent<eng::Camera>();
    });
  }
  eng::SceneManager::LoadScene("PromoSceneA");
  // The new scene's camera is looked up only after two frames, which gives the load time to take
  // effect.
  app.RunFrames(2);
  eng::Camera* first = eng::Camera::main();
  ASSERT_NE(first, nullptr);
  eng::Handle<PopupBase> popup(Open(EType::Affiliate, 0, false));
  ASSERT_NE(pm->popupCanvas(), nullptr);
  EXPECT_EQ(pm->popupCanvas()->activeCamera(), first);
  EXPECT_EQ(pm->popupCanvas()->sortingLayerName(), "ScreenSpaceOverlay");
  pm->DestroyPopup();

  eng::SceneManager::LoadScene("PromoSceneB");
  app.RunFrames(2);
  eng::Camera* second = eng::Camera::main();
  ASSERT_NE(second, nullptr);
  // Without this check the last expectation would prove nothing, because a canvas still holding
  // the old camera would pass if both pointers were equal.
  ASSERT_NE(second, first);
  ASSERT_NE(pm->popupCanvas(), nullptr) << "the canvas lives under the manager, across scene changes";
  // The camera is compared only after another popup has been opened, so what is pinned down is the
  // canvas at the moment it is needed, not right after the scene change.
  Open(EType::Affiliate, 0, false);
  EXPECT_EQ(pm->popupCanvas()->activeCamera(), second);
}

TEST_F(PromotionPopupsTest, TheIconButtonShowsTheServersIconWhenItComes) {
  using Manager = Velmo::Module::Server::ServerManagerV2;
  const std::string icon = "http://127.0.0.1:8765/images/video_channel.png";
  // Only youtube_info names an icon; the one in more_info is left empty. One reply thus covers
  // both the button that gets a picture and the one that stays blank.
  AnswerInit(R"({"more_info": {"package": "com.example.a", "icon": ""}, "youtube_info": {"link": "", "img": ")" + icon +
             R"("}})");
  http->Respond(icon, eng::net::FakeReply(200, image_test::MakePng(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFFFFu)),
                                          "image/png"));
  Manager* m = Create();
  // The object is inactive while its image and type are filled in, so the button first becomes
  // active with both in place. Activating it earlier would let it start without knowing which icon
  // to show.
  auto make = [](Manager::EImageType type) {
    auto* go = eng::GameObject::Create("Icon", nullptr, std::make_unique<eng::RectTransform>());
    go->SetActive(false);
    auto* image = go->AddComponent<eng::Image>();
    auto* button = go->AddComponent<MoreApp::ImageUrlButton>();
    button->image = eng::Handle<eng::Image>(image);
    button->imageType = type;
    go->SetActive(true);
    return image;
  };
  eng::Image* early = make(Manager::EImageType::youtubeImageType);
  eng::Image* other = make(Manager::EImageType::moreImageType);
  // This button exists before the icon has arrived, so it must pick the sprite up by itself during
  // the frames that follow.
  EXPECT_EQ(early->sprite(), nullptr);
  app.RunFrames(6);
  ASSERT_NE(m->moreInfoSprite[1], nullptr) << app.log().Dump();
  EXPECT_EQ(early->sprite(), m->moreInfoSprite[1]);
  EXPECT_EQ(other->sprite(), nullptr) << "no more-apps icon was named";
  // No frame runs between making this button and checking it, so the sprite has to be set while
  // the object is being activated.
  eng::Image* late = make(Manager::EImageType::youtubeImageType);
  EXPECT_EQ(late->sprite(), m->moreInfoSprite[1]) << "an icon already loaded shows at once";
}

// Get records how many answers came and what the last one held. The values carry over from one
// request to the next, so the tests compare running totals. The callback captures the fixture, so
// a request should be answered before the test ends.
class WebTextureCacheV2Test : public ServerV2Test {
protected:
  static constexpr const char* kUrl = "http://127.0.0.1/images/icon.png";
  int calls = 0;
  bool cached = false;
  std::shared_ptr<eng::Texture> got;
  void Get(const std::string& url) {
    WebTextureCacheV2::Instance()->GetTexture(url, [this](bool c, std::shared_ptr<eng::Texture> t) {
      ++calls;
      cached = c;
      got = std::move(t);
    });
  }
  // One red and one blue pixel, both opaque, packed as red, green, blue, alpha from the highest
  // byte down.
  std::string Png() { return image_test::MakePng(2, 1, {0xFF0000FFu, 0x0000FFFFu}); }
};

TEST_F(WebTextureCacheV2Test, AHitAnswersInsideTheCallAndAMissAFrameLater) {
  http->Respond(kUrl, eng::net::FakeReply(200, Png(), "image/png"));
  Get(kUrl);
  EXPECT_EQ(calls, 0);
  app.RunFrames(1);
  EXPECT_EQ(calls, 0) << "the download starts after one frame";
  app.RunFrames(2);
  ASSERT_EQ(calls, 1);
  EXPECT_FALSE(cached);
  ASSERT_NE(got, nullptr);
  Get(kUrl);
  EXPECT_EQ(calls, 2) << "a hit answers before GetTexture returns";
  EXPECT_TRUE(cached);
  // The record of running requests is emptied once the download is over, otherwise a later request
  // for the address could wait on something already finished.
  EXPECT_TRUE(WebTextureCacheV2::Instance()->requestCacheDict.empty());

  Get("");
  EXPECT_EQ(calls, 3) << "an empty address answers at once";
  EXPECT_TRUE(cached);
  EXPECT_EQ(got, nullptr);

  // Both callbacks push their sprite before the size is checked, with no frame in between, because
  // the texture is already cached. The sprites are separate objects that share one texture.
  std::vector<std::shared_ptr<eng::Sprite>> sprites;
  for (int i = 0; i < 2; ++i)
    WebTextureCacheV2::Instance()->GetSprite(kUrl, [&](std::shared_ptr<eng::Sprite> s) { sprites.push_back(s); });
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_NE(sprites[0], sprites[1]);
  EXPECT_EQ(sprites[0]->texture(), sprites[1]->texture());
  EXPECT_EQ(sprites[0]->texture(), WebTextureCacheV2::Instance()->textureCacheDict[kUrl]);
  size_t downloads = 0;
  // Adds the result of the comparison, 0 or 1. The address was asked for four times, twice through
  // Get and twice through GetSprite, and only the first may reach the transport.
  for (const auto& r : http->requests()) downloads += r.url == kUrl;
  EXPECT_EQ(downloads, 1u);
  EXPECT_EQ(http->requests().back().maxBytes, eng::net::kDefaultMaxImageBytes);
  EXPECT_EQ(http->requests().back().totalTimeout, eng::net::kDefaultTotalTimeout);
}

// Covers three ways to fail: an error status, a header claiming 5000 by 10 pixels, and a body one
// byte over the size limit. Each must still answer every caller, with nothing.
TEST_F(WebTextureCacheV2Test, AFailedOrOversizedImageCachesNothing) {
  const std::pair<const char*, eng::net::FakeReply> cases[] = {
      {"http://127.0.0.1/images/missing.png", eng::net::FakeReply(404, "")},
      {"http://127.0.0.1/images/wide.png", eng::net::FakeReply(200, image_test::PngClaiming(5000, 10), "image/png")},
      {"http://127.0.0.1/images/heavy.png",
       eng::net::FakeReply(200, std::string(eng::net::kDefaultMaxImageBytes + 1, 'x'), "image/png")},
  };
  for (const auto& [url, reply] : cases) {
    SCOPED_TRACE(url);
    http->Respond(url, reply);
    calls = 0;
    Get(url);
    // The sprite starts out set, so finding null afterwards proves that the callback ran and
    // delivered null. For the texture it is the call count that proves the answer, as got is null
    // from the start.
    std::shared_ptr<eng::Sprite> sprite = SolidSprite(1, 1);
    WebTextureCacheV2::Instance()->GetSprite(url, [&](std::shared_ptr<eng::Sprite> s) { sprite = std::move(s); });
    app.RunFrames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(sprite, nullptr);
    // Uses count and not the index operator, which would insert an empty entry for the address it
    // looks up.
    EXPECT_EQ(WebTextureCacheV2::Instance()->textureCacheDict.count(url), 0u);
    EXPECT_TRUE(app.log().Contains(std::string(url) + " : ")) << app.log().Dump();
  }
}

// The two popups with the dev server's own pictures, in both languages, at
// the 1920 x 1080 reference frame; written to the build tree for a look.
class PromotionScreens : public ::testing::TestWithParam<nautilo::ELanguage> {};

// Opened in binary mode so that the image bytes arrive unchanged. A file that cannot be opened
// gives an empty string, which the caller has to check for.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_P(PromotionScreens, BothPopupsShowTheirPictureBigWithTheButtonAndTheCloseButton) {
  const char* assets = std::getenv("NAUTILO_ASSETS");
  ASSERT_NE(assets, nullptr) << "run through ctest: the baked assets are needed";
  const std::filesystem::path images = std::filesystem::path(assets) / "Server" / "images";
  const bool english = GetParam() == nautilo::ELanguage::English;
  struct Case {
    EType type;
    const char* image;
    const char* title;
    const char* button;
  };
  const Case cases[] = {
      {EType::Advertisement, "promo_octopus_paint.png",
       english ? "Colour the Sea with Octopus" : "문어랑 알록달록 색칠 놀이",
       english ? "Go to Store" : "앱스토어 가기"},
      {EType::Affiliate, "event_sticker_book.png", "", english ? "Get Stickers" : "스티커 받기"},
  };
  // Each picture gets its own run and app, so no popup, template or camera carries over. The app
  // is declared after the run and is therefore torn down before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    testing_support::RunScope run;
    testing_support::HeadlessOptions o;
    // Pixels must be switched on here, since the test takes a screenshot and reads single pixels
    // back.
    o.pixels = true;
    o.width = 1920;
    o.height = 1080;
    testing_support::HeadlessApp app(o);
    eng::InstallTweens(app.engine());
    nautilo::content::RegisterPromotionTemplates();
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>()->backgroundColor = {0x4D / 255.0f, 0xB4 / 255.0f, 0xF2 / 255.0f, 1};
    const std::string bytes = ReadFile(images / c.image);
    ASSERT_FALSE(bytes.empty()) << images / c.image;
    eng::image::Image decoded;
    std::string error;
    ASSERT_TRUE(
        eng::image::DecodeImage(bytes, eng::image::ImageLimits{eng::net::kDefaultMaxImageBytes, 4096}, decoded, error))
        << error;
    auto sprite = eng::Sprite::Create(eng::Texture::FromImage(decoded, c.image), {0.5f, 0.5f}, 100.0f);
    PopupExtension& ext = PopupManager::Instance()->Extension();
    PopupBase* popup = c.type == EType::Advertisement
                           ? ext.CreateAdvertisementOrNull(sprite, c.title, c.button, nullptr, 0, false)
                           : ext.CreateAffiliateOrNull(sprite, c.button, nullptr, 0, false);
    ASSERT_NE(popup, nullptr) << app.log().Dump();
    // Past the end of the opening tween, so the screenshot shows the popup at full size.
    app.RunFrames(15);
    // The label is a member of each concrete popup, so the cast has to follow the same type test
    // that created the popup above.
    eng::Text* label = c.type == EType::Advertisement ? static_cast<Advertisement*>(popup)->confirmText.get()
                                                      : static_cast<Affiliate*>(popup)->confirmText.get();
    ASSERT_NE(label->font(), nullptr) << "the round font is not baked";
    const auto& buttonRect = static_cast<const eng::RectTransform&>(label->transform());
    // Despite its name, buttonRect is the rectangle of the label itself. The text may exceed it by
    // at most one unit.
    EXPECT_LE(label->preferredWidth(), buttonRect.size().x + 1) << "the label fits its button";
    const std::filesystem::path dir = NAUTILO_PROMOTION_SHOTS_DIR;
    std::filesystem::create_directories(dir);
    // Kind and language together give names such as advertisement_en.png or affiliate_ko.png, so
    // the runs do not overwrite each other's pictures.
    const std::string name = std::string(c.type == EType::Advertisement ? "advertisement" : "affiliate") + "_" +
                             (english ? "en" : "ko") + ".png";
    EXPECT_TRUE(app.Screenshot((dir / name).string())) << dir / name;
    // The picture's middle shows the picture, not the dimmed sea.
    const eng::Color32 middle = app.ReadPixel(960, 540);
    const eng::Color32 corner = app.ReadPixel(20, 20);
    // Packs the three channels into one number, so a difference in any of them counts: 1, 2, 3
    // becomes 66051.
    EXPECT_NE(middle.r * 65536 + middle.g * 256 + middle.b, corner.r * 65536 + corner.g * 256 + corner.b);
    // The camera clears to a blue of 0xF2, which is 242. A value under 200 in the corner can only
    // be reached with the dimming layer over it.
    EXPECT_LT(corner.b, 200) << "the sea behind is dimmed";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PromotionScreens,
                         ::testing::Values(nautilo::ELanguage::Korean, nautilo::ELanguage::English));

}  // namespace
