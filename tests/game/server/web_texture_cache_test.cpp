/*
 * Checks how images are fetched through the shared texture cache: a miss downloads the picture and
 * stores it, and a hit hands back the same texture without another request. Each test starts the
 * fetch as a task on a caller object, then runs frames so that the scripted transport can answer,
 * and looks at the callback, the request list and the cache's maps. Failures must call back with
 * null and leave nothing in the cache, so a later fetch can try again. A fetch ends with the
 * object that started it, although the cache itself lives on.
 */
#include "game/server/web_texture_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/scene/game_object.h"
#include "server_fixture.h"
#include "support/image/png_writer.h"

using Velmo::Module::Server::WebTextureCache;
using namespace server_test;

namespace {

const std::string kIcon = "http://127.0.0.1/icon.png";

std::string Png2x1() { return image_test::MakePng(2, 1, {0xFF0000FFu, 0x00FF00FFu}); }

class WebTextureCacheTest : public ServerTest {
protected:
  // Owns the fetch tasks and is separate from the cache, so a test can destroy the requester
  // alone.
  Caller* caller = eng::GameObject::Create("caller")->AddComponent<Caller>();
  int calls = 0;
  std::shared_ptr<eng::Texture> got;

  // Counts the callbacks as well as keeping the texture, because a null result and a callback that
  // never came would otherwise look alike.
  void Fetch(const std::string& url) {
    caller->StartTask(WebTextureCache::Instance()->CGetTexture(url, [this](std::shared_ptr<eng::Texture> t) {
      ++calls;
      got = std::move(t);
    }));
  }
  size_t RequestsFor(const std::string& url) const {
    size_t n = 0;
    for (const auto& r : http->requests()) n += r.url == url;
    return n;
  }
};

TEST_F(WebTextureCacheTest, AMissAnswersAFrameLaterAndAHitInsideTheCallWithTheSameTexture) {
  http->Respond(kIcon, eng::net::FakeReply(200, Png2x1(), "image/png"));
  Fetch(kIcon);
  EXPECT_EQ(calls, 0) << "a miss never answers inside the call";
  app.RunFrames(1);
  EXPECT_EQ(calls, 0) << "the download starts after one frame";
  app.RunFrames(2);
  ASSERT_EQ(calls, 1) << app.log().Dump();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->width(), 2);
  EXPECT_EQ(got->height(), 1);
  EXPECT_EQ(got->cpuPixels()[0], 0xFF);
  const std::shared_ptr<eng::Texture> first = got;

  Fetch(kIcon);
  EXPECT_EQ(calls, 2) << "a hit answers before StartTask returns";
  // The pointers are equal, so callers share one texture and none of them may treat it as its own
  // copy.
  EXPECT_EQ(got, first);
  app.RunFrames(3);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(RequestsFor(kIcon), 1u) << "one address is downloaded once";
  // Nothing stays listed as in flight once the download has ended.
  EXPECT_TRUE(WebTextureCache::Instance()->requestCache.empty());
}

TEST_F(WebTextureCacheTest, EveryDownloadCarriesTheEnginesTimeOutsAndImageCap) {
  http->Respond(kIcon, eng::net::FakeReply(200, Png2x1(), "image/png"));
  Fetch(kIcon);
  app.RunFrames(3);
  ASSERT_EQ(http->requests().size(), 1u);
  const eng::net::TransportRequest& r = http->requests().front();
  EXPECT_EQ(r.method, eng::net::Method::Get);
  EXPECT_EQ(r.connectTimeout, eng::net::kDefaultConnectTimeout);
  EXPECT_EQ(r.totalTimeout, eng::net::kDefaultTotalTimeout);
  // Images have their own size cap, apart from the kDefaultMaxBytes that the init request carries.
  EXPECT_EQ(r.maxBytes, eng::net::kDefaultMaxImageBytes);
}

struct FailCase {
  const char* name;
  std::string url;
  bool scripted;  // false: the request must never reach the transport
  eng::net::FakeReply reply;
  const char* logged;
};

TEST_F(WebTextureCacheTest, AFailedOrRefusedImageAnswersWithoutAPictureAndIsNotCached) {
  // One byte over the cap, the smallest body that must be turned down.
  const std::string big(eng::net::kDefaultMaxImageBytes + 1, 'x');
  const FailCase cases[] = {
      {"404", "http://127.0.0.1/missing.png", true, eng::net::FakeReply(404, "no"), "404"},
      {"time-out", "http://127.0.0.1/slow.png", true,
       eng::net::FakeReply::Failure(eng::net::ErrorKind::Timeout, "timed out"), "timed out"},
      {"not an image", "http://127.0.0.1/page.png", true, eng::net::FakeReply(200, "<html>", "image/png"), ""},
      {"bytes over the cap", "http://127.0.0.1/huge.png", true, eng::net::FakeReply(200, big, "image/png"), ""},
      {"sides over the cap", "http://127.0.0.1/wide.png", true,
       eng::net::FakeReply(200, image_test::PngClaiming(5000, 10), "image/png"), ""},
      {"file address", "file:///icons/icon.png", false, eng::net::FakeReply(200, ""), "only http:// and https://"},
      {"ftp address", "ftp://127.0.0.1/icon.png", false, eng::net::FakeReply(200, ""), "only http:// and https://"},
      {"empty address", "", false, eng::net::FakeReply(200, ""), ""},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.scripted) http->Respond(c.url, c.reply);
    calls = 0;
    // A real texture is put in first, so finding null afterwards proves that the callback
    // delivered null.
    got = eng::Texture::Solid(1, 1, {1, 1, 1, 1});
    Fetch(c.url);
    app.RunFrames(3);
    EXPECT_EQ(calls, 1) << app.log().Dump();
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(WebTextureCache::Instance()->imageCache.count(c.url), 0u);
    // The file, ftp and empty addresses must be refused before the transport sees them, so their
    // count stays 0.
    EXPECT_EQ(RequestsFor(c.url), c.scripted ? 1u : 0u);
    EXPECT_EQ(app.log().Count(eng::LogLevel::Error, c.logged), 1) << app.log().Dump();
    // Each row expects exactly one matching error, so the log has to start empty for the next one.
    app.log().Clear();
  }
}

TEST_F(WebTextureCacheTest, AFailureIsNotRememberedTheNextFetchTriesAgain) {
  http->Respond(kIcon, eng::net::FakeReply(503, ""));
  Fetch(kIcon);
  app.RunFrames(3);
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  // The new reply replaces the 503 for the same address. The second request shows that the failure
  // was not kept as a result.
  http->Respond(kIcon, eng::net::FakeReply(200, Png2x1(), "image/png"));
  Fetch(kIcon);
  app.RunFrames(3);
  ASSERT_EQ(calls, 2);
  EXPECT_NE(got, nullptr);
  EXPECT_EQ(RequestsFor(kIcon), 2u);
}

TEST_F(WebTextureCacheTest, AFetchWhoseCallerIsDestroyedCancelsItsDownloadAndNeverCallsBack) {
  http->Respond(kIcon, eng::net::FakeReply(200, Png2x1(), "image/png"));
  http->Hold(kIcon);
  Fetch(kIcon);
  // Two frames are needed for the request to go out, since a miss waits one frame first. It has to
  // be in flight for the destruction to have something to cancel.
  app.RunFrames(2);
  ASSERT_EQ(RequestsFor(kIcon), 1u);
  eng::Destroy(&caller->gameObject());
  app.RunFrames(1);
  // The answer is released only after the caller is gone. A download that had merely been ignored
  // could still fill the cache now, and the checks below exclude that.
  http->Release(kIcon);
  app.RunFrames(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(eng::net::Http::Current().pendingCount(), 0u);
  EXPECT_EQ(WebTextureCache::Instance()->imageCache.count(kIcon), 0u);
}

}  // namespace
