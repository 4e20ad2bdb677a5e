/*
 * Exercises a local HTTP server that answers a mobile client's init, report, image and ping
 * requests, plus the parts it is built from: form decoding, records parsing, the image table and
 * the options taken from build settings. Tests on the fixture call Start, which binds a real
 * loopback port, then send requests through one client and compare the answers, the counters from
 * Stats and the collected log lines. Other tests call the parts directly, and the last one runs
 * the server on the baked data. Records, images and field lists are shared, so a change to one
 * reaches many tests.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "config_options.h"
#include "dev_server.h"
#include "eng/data/config.h"
#include "form.h"
#include "image_store.h"
#include "records.h"
#include "responses.h"
#include "support/light/temp_dir.h"

using namespace nautilo::devserver;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Fixed time in place of the real clock, so the "time" value of an init answer can be compared
// exactly.
constexpr std::int64_t kClock = 1700000000123;

// A PNG header of the given size: enough for the image table, which reads
// nothing past IHDR, and byte-exact to compare with what is served.
std::string TinyPng(unsigned w, unsigned h, char fill = 'x') {
  // The result is 49 bytes: 8 of signature, 4 of length, 4 of chunk name, 8 of width and height, 5
  // of further header bytes, 4 in the checksum's place and 16 of fill.
  std::string b("\x89PNG\r\n\x1a\n", 8);
  // The explicit length is needed because the literal begins with zero bytes, at which a plain C
  // string would end. The value 0x0d is 13, the size of the IHDR data: two 4-byte numbers and 5
  // more bytes.
  b += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (unsigned v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xff));
  // The fill byte makes images of equal size differ in content, so a test can tell which one was
  // served.
  b += std::string("\x08\x06\0\0\0", 5) + "crc!" + std::string(16, fill);
  return b;
}

// Percent-encodes everything but letters, digits and - . _ ~, so a space becomes %20 and a newline
// %0A. The loop variable is unsigned because a negative char would be invalid for isalnum and
// would give a wrong index into the hex digits.
std::string Encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// Builds a form body in list order, for example os=android&home=1. Fields is a vector of pairs
// rather than a map so that order is kept and a name can appear twice, which the duplicate field
// case relies on.
std::string Body(const Fields& fields) {
  std::string b;
  for (const auto& [k, v] : fields) b += (b.empty() ? "" : "&") + Encode(k) + "=" + Encode(v);
  return b;
}

// Works on a copy, so the shared field lists stay whole, and drops every pair with the given name.
Fields Without(Fields f, const std::string& name) {
  std::erase_if(f, [&](const auto& kv) { return kv.first == name; });
  return f;
}

// Chosen to cover several shapes at once: the first popup has no apple_id, the second gives one
// text for all languages, and view_order runs 2 then 1 to show that the server does not sort. The
// key review_preiod is spelled the same in the records and in the answer, and tests match it
// exactly.
const char* kRecords = R"({
  "popup_period": 6,
  "review_preiod": 48,
  "status_info": { "use_banner": 0, "use_interstitial": 1, "active": 1 },
  "youtube_info": { "image": "tv.png" },
  "more_info": { "view_order": 4, "package": "com.example.more", "apple_id": "55", "image": "more.png" },
  "event_info": [ { "tbl_key": "stickers_1", "event_name": "sticker book", "interval": 3600000,
                    "event_link": "https://example.com/stickers", "image": "event.png",
                    "btn_text": { "korean": "받기", "english": "Get" }, "fix_date": 42 } ],
  "popup_list": [
    { "view_order": 2, "package": "com.example.b", "img_text": { "korean": "비", "english": "Bee" },
      "image": "b.png", "fix_date": 7 },
    { "view_order": 1, "package": "com.example.a", "apple_id": "12", "img_text": "Same in all",
      "image": "a.png", "fix_date": 7 } ],
  "more_apps": [ { "package_name": "com.example.a", "name": "App A", "image": "a.png" } ]
})";

// Holds every image that kRecords names, as the server refuses to start without them. Add returns
// an empty string on success. The fill byte is the first letter of the name, which lets a test
// rebuild a.png as TinyPng(64, 32, 'a').
ImageStore FixtureImages() {
  ImageStore images;
  for (const char* name : {"tv.png", "more.png", "event.png", "a.png", "b.png"})
    EXPECT_EQ(images.Add(name, TinyPng(64, 32, name[0])), "");
  return images;
}

// Collects the request log. The server logs a request before its answer
// goes out, so once the client holds an answer its line is here: a test
// reads the lines without waiting for them.
class LogLines {
public:
  // The returned function keeps a pointer to this object, so the collector must outlive the server
  // that calls it. The lock is there because requests are logged from the server's side while the
  // test reads.
  std::function<void(const std::string&)> Sink() {
    return [this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    };
  }
  // Returns a copy made under the lock, so the caller can index it while more lines arrive.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class DevServerTest : public ::testing::Test {
protected:
  // Starts a server with the given parts and connects a client to it. The options are taken by
  // value, and port and log are overwritten here: a test cannot choose them through this call,
  // while a clock it sets is kept.
  void Start(DevServerOptions options = {}, Records records = Records::Parse(kRecords, "fixture"),
             ImageStore images = FixtureImages()) {
    // Port 0 lets the system pick a free port, so tests do not collide. The real number is known
    // only after Bind, which is why the client is created last.
    options.port = 0;
    if (!options.clockMs) options.clockMs = [] { return kClock; };
    options.log = log_.Sink();
    server_ = std::make_unique<DevServer>(std::move(records), std::move(images), std::move(options));
    server_->Bind();
    server_->Start();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    // Paths go out exactly as written, so traversal attempts reach the server.
    client_->set_url_encode(false);
    client_->set_connection_timeout(5, 0);
    client_->set_read_timeout(5, 0);
  }
  void TearDown() override {
    client_.reset();
    // The server must end here and not with the fixture: members are destroyed in reverse order,
    // so log_ would go first and the server would still hold a sink that points to it.
    server_.reset();
  }

  httplib::Result Post(const std::string& path, const Fields& fields) {
    return client_->Post(path.c_str(), Body(fields), "application/x-www-form-urlencoded");
  }
  // Posts a form, checks status and content type, and returns the parsed body. The content type is
  // checked for refusals as well, so a 400 must also carry JSON. ASSERT macros cannot be used in a
  // function that returns a value, so a failed connection is recorded and a null Json is returned.
  Json PostJson(const std::string& path, const Fields& fields, int expectStatus = 200) {
    auto res = Post(path, fields);
    EXPECT_TRUE(res) << path;
    if (!res) return {};
    EXPECT_EQ(res->status, expectStatus) << path << " " << Body(fields) << " -> " << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
    return Json::parse(res->body);
  }
  Json Init(const std::string& language = "korean") {
    return PostJson(std::string(kInitPath),
                    {{"package_name", "com.example.nautilo"}, {"os", "android"}, {"language", language}});
  }

  std::unique_ptr<DevServer> server_;
  std::unique_ptr<httplib::Client> client_;
  LogLines log_;
};

// Gives the key names as a set, so one comparison catches both a missing key and an unexpected
// one.
std::set<std::string> Keys(const Json& j) {
  std::set<std::string> k;
  for (auto it = j.begin(); it != j.end(); ++it) k.insert(it.key());
  return k;
}

const Fields kInitFields = {{"package_name", "com.example.nautilo"}, {"os", "android"}, {"language", "korean"}};
// home=1 is what makes the server count this as "show home". popup_package is empty on purpose:
// the field may be empty but must be present.
const Fields kShowFields = {{"package", "com.example.nautilo"},
                            {"os", "android"},
                            {"country", "korean"},
                            {"home", "1"},
                            {"list", "0"},
                            {"banner", "0"},
                            {"popup", "0"},
                            {"popup_package", ""}};
// popup=1 together with click_package is counted as "click popup com.example.a".
const Fields kClickFields = {{"package", "com.example.nautilo"},
                             {"os", "android"},
                             {"country", "english"},
                             {"home", "0"},
                             {"list", "0"},
                             {"banner", "0"},
                             {"popup", "1"},
                             {"click_package", "com.example.a"}};
// type must stay at index 3, because the report test changes it by position.
const Fields kEventFields = {{"package", "com.example.nautilo"},
                             {"os", "android"},
                             {"country", "korean"},
                             {"type", "show"},
                             {"event_name", "sticker book"}};
const Fields kMoreAppsFields = {{"package", "com.example.nautilo"}, {"os", "android"}};

}  // namespace

TEST_F(DevServerTest, InitAnswersEveryWireKeyWithTheBuildsVersionAndTheRequestedLanguage) {
  DevServerOptions o;
  o.versionName = "2.3.4";
  o.versionCode = 17;
  o.videoChannelAddress = "https://example.com/videos";
  Start(o);
  // BaseUrl can be read only after Start, since it holds the port chosen at bind time.
  const std::string images = server_->BaseUrl() + "/images/";
  Json r = Init("korean");

  EXPECT_EQ(Keys(r), (std::set<std::string>{"os", "status_info", "youtube_info", "more_info", "event_info",
                                            "popup_list", "popup_period", "review_preiod", "time"}));
  EXPECT_EQ(r["os"], "android");
  EXPECT_EQ(r["popup_period"], 6);
  EXPECT_EQ(r["review_preiod"], 48);
  EXPECT_EQ(r["time"], kClock);
  // This object is put together from three sources: the flags come from the records, the language
  // from the request, and the version and its code from the options.
  EXPECT_EQ(r["status_info"], (Json{{"use_banner", 0},
                                    {"use_interstitial", 1},
                                    {"language", "korean"},
                                    {"version", "2.3.4"},
                                    {"version_code", 17},
                                    {"active", 1}}));
  // The records give no link for this entry, so the address from the options is used.
  EXPECT_EQ(r["youtube_info"], (Json{{"link", "https://example.com/videos"}, {"img", images + "tv.png"}}));
  EXPECT_EQ(
      r["more_info"],
      (Json{{"view_order", 4}, {"package", "com.example.more"}, {"apple_id", "55"}, {"icon", images + "more.png"}}));
  ASSERT_EQ(r["event_info"].size(), 1u);
  EXPECT_EQ(r["event_info"][0], (Json{{"tbl_key", "stickers_1"},
                                      {"event_name", "sticker book"},
                                      {"interval", 3600000},
                                      {"event_link", "https://example.com/stickers"},
                                      {"img_url", images + "event.png"},
                                      {"btn_text", "받기"},
                                      {"fix_date", 42}}));
  // Server order is kept (the client sorts by view_order itself); the image
  // address comes in two parts that the client joins as they are.
  ASSERT_EQ(r["popup_list"].size(), 2u);
  // An apple_id absent from the records is sent as an empty string, so the client finds the same
  // keys in each entry. img_url ends in a slash, which makes joining it with b.png give a full
  // address.
  EXPECT_EQ(r["popup_list"][0], (Json{{"view_order", 2},
                                      {"package", "com.example.b"},
                                      {"apple_id", ""},
                                      {"img_text", "비"},
                                      {"img_url", images},
                                      {"img", "b.png"},
                                      {"fix_date", 7}}));
  EXPECT_EQ(r["popup_list"][1]["img_text"], "Same in all");
  EXPECT_EQ(r["popup_list"][1]["apple_id"], "12");

  Json en = Init("english");
  EXPECT_EQ(en["event_info"][0]["btn_text"], "Get");
  EXPECT_EQ(en["popup_list"][0]["img_text"], "Bee");
  EXPECT_EQ(en["status_info"]["language"], "english");
  // A language without its own texts gets the English ones.
  EXPECT_EQ(Init("japanese")["popup_list"][0]["img_text"], "Bee");
}

// Forcing an update raises the build's own version, 2.3.4 with code 17, to 2.3.5 with code 18. It
// does so even when the records name 9.0 with code 90, so the flag outranks the records and the
// records outrank the build.
TEST_F(DevServerTest, InitAnnouncesANewerVersionOnlyWhenAskedTo) {
  struct Case {
    const char* status;
    bool force;
    const char* version;
    int code;
  };
  const Case cases[] = {
      {R"({})", false, "2.3.4", 17},                                     // follows the build: no update
      {R"({})", true, "2.3.5", 18},                                      // --force-update
      {R"({"version": "9.0", "version_code": 90})", false, "9.0", 90},   // the records file decides
      {R"({"version": "9.0", "version_code": 90})", true, "2.3.5", 18},  // the flag wins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + (c.force ? " forced" : ""));
    Json text = Json::parse(kRecords);
    // Replaces the whole object, so the "{}" cases leave out the version keys and the flags alike.
    text["status_info"] = Json::parse(c.status);
    DevServerOptions o;
    o.versionName = "2.3.4";
    o.versionCode = 17;
    o.forceUpdate = c.force;
    Start(o, Records::Parse(text.dump(), "case"));
    Json r = Init();
    EXPECT_EQ(r["status_info"]["version"], c.version);
    EXPECT_EQ(r["status_info"]["version_code"], c.code);
    // Ends this round's server before the next Start. The framework calls TearDown once more after
    // the test, which then only resets empty pointers.
    TearDown();
  }
}

TEST_F(DevServerTest, EveryMissingFormFieldIsA400NamingIt) {
  Start();
  struct Endpoint {
    std::string path;
    Fields fields;
  };
  const Endpoint endpoints[] = {{std::string(kInitPath), kInitFields},
                                {std::string(kShowLogPath), kShowFields},
                                {std::string(kClickLogPath), kClickFields},
                                {std::string(kEventLogPath), kEventFields},
                                {"/more-apps", kMoreAppsFields}};
  for (const auto& e : endpoints) {
    // The complete form must pass first, so that a later 400 can be blamed on the one field taken
    // out. It also produces the single report per kind that is counted at the end.
    PostJson(e.path, e.fields, 200);
    for (const auto& [name, value] : e.fields) {
      SCOPED_TRACE(e.path + " without " + name);
      Json r = PostJson(e.path, Without(e.fields, name), 400);
      // success is the text "false", not a JSON boolean.
      EXPECT_EQ(r["success"], "false");
      EXPECT_EQ(r["data"], "missing field \"" + name + "\"");
    }
  }
  // Fields in the query string do not count: only the form body does.
  auto res = client_->Post((std::string(kInitPath) + "?package_name=x&os=android&language=korean").c_str(), "",
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  // The refused requests were not counted as reports.
  Json reports = server_->Stats()["reports"];
  // Each count is 1, from the one complete request; had refused forms been counted, the numbers
  // would be higher.
  EXPECT_EQ(reports["show home"], 1);
  EXPECT_EQ(reports["click popup com.example.a"], 1);
  EXPECT_EQ(reports["event show sticker book"], 1);
}

TEST_F(DevServerTest, MalformedFieldValuesAreRefused) {
  Start();
  // Returns a copy with one value replaced, leaving the shared list as it was. A name that is not
  // in the list changes nothing.
  auto with = [](Fields f, const std::string& name, const std::string& value) {
    for (auto& kv : f)
      if (kv.first == name) kv.second = value;
    return f;
  };
  struct Case {
    std::string path;
    Fields fields;
    std::string why;
  };
  const std::string show(kShowLogPath), event(kEventLogPath), init(kInitPath);
  Fields twice = kShowFields;
  twice.push_back({"home", "0"});
  // Each value breaks one rule and the whole message is compared. 99999999999 is all digits but
  // too large for a 32-bit integer. In the UTF-8 case, C3 opens a two-byte sequence and 28 cannot
  // continue it.
  const Case cases[] = {
      {show, with(kShowFields, "home", "1x"), "field \"home\" is not a decimal integer"},
      {show, with(kShowFields, "home", " 1"), "field \"home\" is not a decimal integer"},
      {show, with(kShowFields, "popup", "99999999999"), "field \"popup\" is not a decimal integer"},
      {show, with(kShowFields, "popup_package", "../x"), "field \"popup_package\" is not a package name"},
      {show, twice, "field \"home\" given more than once"},
      {event, with(kEventFields, "type", "view"), "field \"type\" must be one of: show, click"},
      {event, with(kEventFields, "event_name", "a\nb"), "field \"event_name\" holds a control character"},
      {event, with(kEventFields, "event_name", std::string(129, 'e')), "field \"event_name\" is too long"},
      {init, with(kInitFields, "language", "ko rean"), "field \"language\" is not a plain word"},
      {init, with(kInitFields, "package_name", "com.example/x"), "field \"package_name\" is not a package name"},
      {init, with(kInitFields, "os", "\xC3\x28"), "field \"os\" is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(PostJson(c.path, c.fields, 400)["data"], c.why);
  }
  // Sent without Body, which would encode the percent sign as %25 and turn the broken escape into
  // a valid one.
  auto res = client_->Post(show.c_str(), "package=a%zz", "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(Json::parse(res->body)["data"], "malformed percent escape in form body");
  // Bodies far beyond what the protocol needs are cut off by size.
  res = client_->Post(show.c_str(), std::string(200 * 1024, 'a'), "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  // None of the refused requests may leave a trace in the report counters.
  EXPECT_TRUE(server_->Stats()["reports"].empty());
}

TEST_F(DevServerTest, ReportsAnswerTheLogRecordAndAreCountedByPlaceAndPackage) {
  Start();
  // The show report is sent twice on purpose, to see its counter reach 2 instead of being set to
  // 1.
  for (const auto& [path, fields] :
       std::vector<std::pair<std::string, Fields>>{{std::string(kShowLogPath), kShowFields},
                                                   {std::string(kShowLogPath), kShowFields},
                                                   {std::string(kClickLogPath), kClickFields},
                                                   {std::string(kEventLogPath), kEventFields}}) {
    EXPECT_EQ(PostJson(path, fields), (Json{{"success", "true"}, {"data", ""}}));
  }
  // Moves the click from the popup to the home place and names youtube as its target, which is
  // counted as "click home youtube". The loop binds by reference, so it edits this copy in place.
  Fields video = kClickFields;
  for (auto& [k, v] : video) {
    if (k == "home") v = "1";
    if (k == "popup") v = "0";
    if (k == "click_package") v = "youtube";
  }
  PostJson(std::string(kClickLogPath), video);
  Fields click = kEventFields;
  click[3].second = "click";
  PostJson(std::string(kEventLogPath), click);

  Json stats = server_->Stats();
  // Compares the whole object, so an extra counter fails as well as a wrong number.
  EXPECT_EQ(stats["reports"], (Json{{"show home", 2},
                                    {"click popup com.example.a", 1},
                                    {"click home youtube", 1},
                                    {"event show sticker book", 1},
                                    {"event click sticker book", 1}}));
  EXPECT_EQ(stats["requests"]["show"], 2);
  // Requests are counted per endpoint, so the show and the click event add up to 2 here although
  // they are separate reports.
  EXPECT_EQ(stats["requests"]["event"], 2);
}

TEST_F(DevServerTest, ImagesComeOnlyFromTheTableAsPng) {
  Start();
  auto res = client_->Get("/images/a.png");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(res->body, TinyPng(64, 32, 'a'));
  // HEAD must succeed like GET but carry no body. It counts as an image request too.
  auto head = client_->Head("/images/a.png");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());

  struct Case {
    const char* path;
    int status;
  };
  // A name that is not a plain .png file name gives 400, and a well-formed name that is not in the
  // table gives 404. Escapes are decoded before the check, so %2e%2e%2f is refused like ../
  // itself. A.png is not found because names are matched by case.
  const Case cases[] = {
      {"/images/../records.json", 400},
      {"/images/..%2Frecords.json", 400},
      {"/images/%2e%2e%2fa.png", 400},
      {"/images/sub/a.png", 400},
      {"/images/..\\a.png", 400},
      {"/images/a.png.txt", 400},
      {"/images/.png", 400},
      {"/images/", 400},
      {"/images/missing.png", 404},
      {"/images/A.png", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = client_->Get(c.path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    EXPECT_NE(r->get_header_value("Content-Type"), "image/png");
  }
  // Just the GET and the HEAD that were answered count; the ten refused paths do not.
  EXPECT_EQ(server_->Stats()["requests"]["image"], 2);
}

TEST(DevServerImages, TheFolderIsReadOnceAndOnlyPlainPngsGetIn) {
  testing_support::TempDir dir;
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before Load reads the folder.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  };
  write("good.png", TinyPng(10, 10));
  // The text is 35 bytes, longer than a PNG header, so being too short is not what gives it away.
  write("notes.png", "just text, not an image at all.....");
  write("huge.png", TinyPng(5000, 10));
  write("two.dots.png", TinyPng(10, 10));
  write("readme.txt", "hello");
  // A folder whose name ends in .png checks that the extension alone does not make an entry an
  // image.
  fs::create_directory(dir / "sub.png");
  ImageStore store = ImageStore::Load(dir.path());
  EXPECT_EQ(store.Names(), std::vector<std::string>{"good.png"});
  // Everything else is listed with a reason (the folder entry is not a file).
  EXPECT_EQ(store.skipped().size(), 4u);
  // A file added after Load must stay unknown: Find looks in the table in memory, not in the
  // folder.
  write("later.png", TinyPng(10, 10));
  EXPECT_EQ(store.Find("later.png"), nullptr);
  EXPECT_THROW(ImageStore::Load(dir / "absent"), std::runtime_error);
}

TEST_F(DevServerTest, PingAnswersHeadAndGetWithTheIdentityHeader) {
  DevServerOptions o;
  o.pingPath = "/health.check";
  Start(o);
  auto head = client_->Head("/health.check");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value(std::string(kIdentityHeader).c_str()), "1");
  auto get = client_->Get("/health.check");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(get->body, "pong\n");
  // The path is literal text, not a pattern: the dot matches only a dot.
  auto other = client_->Head("/healthXcheck");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);
}

TEST_F(DevServerTest, AGetOnAFormRouteIsAnswered405) {
  Start();
  auto res = client_->Get(std::string(kInitPath).c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 405);
  // Allow tells the client which method the route takes.
  EXPECT_EQ(res->get_header_value("Allow"), "POST");
}

TEST_F(DevServerTest, MoreAppsListsEachAppWithItsImageAddressInTwoParts) {
  DevServerOptions o;
  o.moreAppsPath = "/legacy/more";
  Start(o);
  Json r = PostJson("/legacy/more", kMoreAppsFields);
  // The same app is expected in both lists, moreApp and moreAppIOS, although the request names
  // only android.
  const Json app = {{"package_name", "com.example.a"},
                    {"name", "App A"},
                    {"img_url", server_->BaseUrl() + "/images/"},
                    {"img_name", "a.png"}};
  EXPECT_EQ(r, (Json{{"moreApp", Json::array({app})}, {"moreAppIOS", Json::array({app})}}));
}

TEST_F(DevServerTest, EachRequestIsLoggedOnOneLineWithControlBytesEscaped) {
  Start();
  PostJson(std::string(kShowLogPath), kShowFields);
  // Logged before the answer went out: the line is there now, and the next
  // request cannot be logged ahead of it.
  ASSERT_EQ(log_.Lines().size(), 1u);
  // %0A decodes to a newline, which would split the log entry in two if it were written as it is.
  auto res = client_->Get("/images/a%0Ab.png");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  auto lines = log_.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The line holds the peer, method, path, status, body size and the form fields in the order
  // sent. The 28 bytes are the length of {"success":"true","data":""}.
  EXPECT_EQ(lines[0],
            "127.0.0.1 POST /rpc/mobile/advertise/show/ 200 28B package=com.example.nautilo os=android "
            "country=korean home=1 list=0 banner=0 popup=0 popup_package=");
  EXPECT_EQ(lines[1].find('\n'), std::string::npos);
  // The doubled backslash makes the expected text a literal \x0A, four visible characters in place
  // of the newline.
  EXPECT_NE(lines[1].find("GET /images/a\\x0Ab.png 400"), std::string::npos) << lines[1];
}

TEST_F(DevServerTest, ASecondServerCannotTakeAPortInUse) {
  Start();
  DevServerOptions o;
  o.port = server_->port();
  // The constructor does not take the port; the conflict shows at Bind.
  DevServer second(Records::Parse(kRecords, "fixture"), FixtureImages(), o);
  EXPECT_THROW(second.Bind(), BindError);
  // The first one still answers.
  auto res = client_->Get("/ping");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(DevServerStartup, RecordsNamingAnImageThatIsNotThereStopTheStart) {
  ImageStore images = FixtureImages();
  ImageStore partial;
  // Four named images are missing from this store, and the message reports a.png. That is the
  // first of them in alphabetical order, not the first in the records, where more.png comes
  // earlier.
  partial.Add("tv.png", TinyPng(1, 1));
  EXPECT_NO_THROW(DevServer(Records::Parse(kRecords, "fixture"), std::move(images), {}));
  try {
    DevServer s(Records::Parse(kRecords, "fixture"), std::move(partial), {});
    FAIL() << "started without a.png";
  } catch (const RecordsError& e) {
    EXPECT_STREQ(e.what(), "the records name image \"a.png\", which is not in the image folder");
  }
}

TEST(DevServerRecords, ParsingNamesThePathOfEveryMistake) {
  struct Case {
    std::string edit;
    std::string message;
  };
  // Parses a fresh copy of the records and sets the value at a JSON pointer. A key that does not
  // exist is created, which is how the unknown popup_peroid and the youtube link get in.
  auto patched = [](const std::string& pointer, const Json& value) {
    Json j = Json::parse(kRecords);
    j[Json::json_pointer(pointer)] = value;
    return j.dump();
  };
  // Pointers count from 0 and so do the messages: /popup_list/1/image is reported as
  // popup_list[1].image. The "t" in front is the source name given to Parse.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {patched("/popup_peroid", 1), "t: popup_peroid: unknown key"},
      {patched("/popup_list/1/image", "../secret.png"),
       "t: popup_list[1].image: not a plain .png file name: \"../secret.png\""},
      {patched("/popup_list/0/image", "b.jpg"), "t: popup_list[0].image: not a plain .png file name: \"b.jpg\""},
      {patched("/popup_list/0/view_order", "1"), "t: popup_list[0].view_order: expected an integer"},
      {patched("/more_info/package", "com example"), "t: more_info.package: not a package name: \"com example\""},
      {patched("/event_info/0/event_link", "javascript:alert(1)"),
       "t: event_info[0].event_link: expected an http:// or https:// address"},
      {patched("/event_info/0/interval", -1), "t: event_info[0].interval: out of range 0..9223372036854775807"},
      {patched("/youtube_info/link", "ftp://x"), "t: youtube_info.link: expected an http:// or https:// address"},
      {patched("/popup_period", 100000), "t: popup_period: out of range 0..8760"},
      {"[1, 2]", "t: top level: expected an object"},
      {"{", "t: not valid JSON"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    try {
      Records::Parse(text, "t");
      ADD_FAILURE() << "accepted";
    } catch (const RecordsError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  Json dup = Json::parse(kRecords);
  // Repeats the first event unchanged, so each entry is valid alone and only the repetition can be
  // refused.
  dup["event_info"].push_back(dup["event_info"][0]);
  EXPECT_THROW(Records::Parse(dup.dump(), "t"), RecordsError);
}

TEST(DevServerForm, DecodesLikeABrowserAndRefusesBrokenEscapes) {
  // Six parts give five fields, as the empty one between && is skipped. A part without = has an
  // empty value, an empty name is kept, and only the first = splits, so d gets x=y.
  auto fields = ParseForm("a=1+2&&b=%41%c3%a9&c&=e&d=x=y");
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[0].value, "1 2");
  EXPECT_EQ(fields[1].value, "A\xC3\xA9");
  EXPECT_EQ(fields[2].name, "c");
  EXPECT_EQ(fields[2].value, "");
  EXPECT_EQ(fields[3].name, "");
  EXPECT_EQ(fields[4].value, "x=y");
  // Covers an escape cut off after none or one digit, a digit that is not hex, and a broken escape
  // in a name.
  for (const char* bad : {"a=%", "a=%4", "a=%g1", "a%=1"}) EXPECT_THROW(ParseForm(bad), FormError) << bad;
  // Building the reader must not throw: these values are well-formed as a form and are refused
  // only when read as a type. 2147483648 is one more than a 32-bit signed integer can hold.
  FormReader r(ParseForm("n=-12&m=2147483648&p=&u=%ED%A0%80"));
  EXPECT_EQ(r.Int("n"), -12);
  EXPECT_THROW(r.Int("m"), FormError);
  // The second argument lets an empty value pass; without it the same field is refused.
  EXPECT_EQ(r.Package("p", true), "");
  EXPECT_THROW(r.Package("p"), FormError);
  // A UTF-8 encoded surrogate is not valid UTF-8.
  EXPECT_THROW(r.Text("u"), FormError);
}

TEST(DevServerVersions, NextVersionRaisesTheLastNumber) {
  // The last part is raised as a number, so 1.9 becomes 1.10 and not 2.0. Text that is not two to
  // four numbers joined by dots gives 9999.0: one number, five numbers, a letter, nothing at all
  // or an empty part.
  const std::pair<const char*, const char*> cases[] = {
      {"0.1.0", "0.1.1"}, {"1.9", "1.10"},         {"1.2.3.9", "1.2.3.10"}, {"1.0b", "9999.0"},
      {"7", "9999.0"},    {"1.2.3.4.5", "9999.0"}, {"", "9999.0"},          {"1..2", "9999.0"},
  };
  for (const auto& [from, to] : cases) EXPECT_EQ(NextVersion(from), to) << from;
}

TEST(DevServerConfig, PortAndPathsFollowTheBuildSettings) {
  DevServerOptions d = OptionsFromBuildSettings(nautilo::BuildSettings{});
  EXPECT_EQ(d.port, 8765);
  EXPECT_EQ(d.pingPath, "/ping");
  EXPECT_EQ(d.moreAppsPath, "/more-apps");
  EXPECT_EQ(d.versionName, nautilo::BuildSettings{}.versionName);
  EXPECT_EQ(d.bind, "127.0.0.1");

  nautilo::BuildSettings s;
  s.serverAddress = "http://localhost:9100";
  s.internetCheckAddress = "http://127.0.0.1:9100/alive?x=1";
  s.moreAppsAddress = "http://127.0.0.1:9100/pkg/info";
  s.versionName = "3.1";
  s.versionCode = 31;
  DevServerOptions o = OptionsFromBuildSettings(s);
  // The port comes from serverAddress, while the two paths come from their own addresses. The
  // query ?x=1 is not part of the ping path.
  EXPECT_EQ(o.port, 9100);
  EXPECT_EQ(o.pingPath, "/alive");
  EXPECT_EQ(o.moreAppsPath, "/pkg/info");
  EXPECT_EQ(o.versionName, "3.1");
  EXPECT_EQ(o.versionCode, 31);
  // A game pointed at a real server elsewhere says nothing about our port.
  s.serverAddress = "https://api.example.com:4443";
  // Both server addresses must point elsewhere to get the default port. internetCheckAddress still
  // names port 9100 on this machine, so it has no say in the port.
  s.serverAddressDev = "https://api.example.com";
  EXPECT_EQ(OptionsFromBuildSettings(s).port, 8765);

  // The brackets around an IPv6 host are removed, and an address without a path gets "/".
  auto parts = SplitAddress("http://[::1]:8080");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->host, "::1");
  EXPECT_EQ(parts->port, 8080);
  EXPECT_EQ(parts->path, "/");
  for (const char* bad : {"ftp://x", "http://", "http://h:0", "http://h:70000", "http://h:8a", "http://[::1"})
    EXPECT_FALSE(SplitAddress(bad)) << bad;
}

// The data the build bakes for run.sh: every record must load, every image
// named in an answer must come back as a PNG, and the build must not be told
// to update.
TEST(DevServerBundledData, EveryAnswerAndImageOfTheBakedDataWorks) {
  const char* assets = std::getenv("NAUTILO_ASSETS");
  // Must stop the test here, since building a path from a null pointer is not allowed.
  ASSERT_NE(assets, nullptr) << "NAUTILO_ASSETS is not set";
  const fs::path data = fs::path(assets) / "Server";
  nautilo::BuildSettings settings =
      nautilo::BuildSettings::FromConfig(eng::Config::Load(fs::path(assets) / "config" / "default.json"));
  DevServerOptions o = OptionsFromBuildSettings(settings);
  // Replaces the configured port with a free one, so the test can run beside a server already
  // using it.
  o.port = 0;
  o.log = [](const std::string&) {};
  DevServer server(Records::Load(data / "records.json"), ImageStore::Load(data / "images"), o);
  server.Bind();
  server.Start();
  {
    // The client lives in an inner block, so it is gone before the server is destroyed.
    httplib::Client client("127.0.0.1", server.port());
    auto post = [&](const std::string& path, const Fields& f) {
      auto res = client.Post(path.c_str(), Body(f), "application/x-www-form-urlencoded");
      EXPECT_TRUE(res && res->status == 200) << path;
      return res ? Json::parse(res->body) : Json();
    };
    std::vector<std::string> imageUrls;
    for (const char* language : {"korean", "english"}) {
      Json r = post(std::string(kInitPath),
                    {{"package_name", settings.packageId}, {"os", "android"}, {"language", language}});
      // An answer equal to the build's own version and code is what keeps the client from being
      // told to update.
      EXPECT_EQ(r["status_info"]["version"], settings.versionName);
      EXPECT_EQ(r["status_info"]["version_code"], settings.versionCode);
      EXPECT_GE(r["popup_list"].size(), 2u);
      EXPECT_LE(r["popup_list"].size(), 3u);
      EXPECT_EQ(r["event_info"].size(), 1u);
      for (const auto& p : r["popup_list"]) {
        // The game must not advertise itself in its own popups.
        EXPECT_NE(p["package"], settings.packageId);
        EXPECT_FALSE(p["img_text"].get<std::string>().empty());
        // Popups and listed apps give the address in two parts to be joined; events, more_info and
        // youtube_info give it whole.
        imageUrls.push_back(p["img_url"].get<std::string>() + p["img"].get<std::string>());
      }
      for (const auto& e : r["event_info"]) {
        EXPECT_FALSE(e["btn_text"].get<std::string>().empty());
        imageUrls.push_back(e["img_url"]);
      }
      imageUrls.push_back(r["more_info"]["icon"]);
      imageUrls.push_back(r["youtube_info"]["img"]);
    }
    const Json listed = post("/more-apps", kMoreAppsFields);
    EXPECT_EQ(listed["moreApp"].size(), 3u);
    for (const auto& app : listed["moreApp"])
      imageUrls.push_back(app["img_url"].get<std::string>() + app["img_name"].get<std::string>());
    const std::string base = server.BaseUrl();
    for (const auto& url : imageUrls) {
      SCOPED_TRACE(url);
      // Searching only at position 0 makes this a prefix test. It has to stop the test on failure,
      // because the request path is cut from the address by the length of base.
      ASSERT_EQ(url.rfind(base, 0), 0u);
      auto res = client.Get(url.substr(base.size()).c_str());
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 200);
      EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
      EXPECT_EQ(res->body.compare(0, 4, "\x89PNG"), 0);
    }
    // Pings the path the baked settings name, which shows that the server's ping route follows the
    // same address as the game.
    auto ping = client.Head(fs::path(SplitAddress(settings.internetCheckAddress)->path).string().c_str());
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, 200);
  }
}
