// TLS peers are verified: a loopback HTTPS server with a throwaway
// certificate is reached only when the client trusts that certificate and
// the certificate names the host.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "eng/net/curl_transport.h"
#include "eng/net/http.h"
#include "support/http/loopback_server.h"
#include "support/http/test_certificate.h"
#include "support/light/temp_dir.h"

using namespace eng::net;
using testing_support::LoopbackServer;
using testing_support::TestCertificate;

namespace {

// Binary mode keeps the text unchanged. The temporary stream is destroyed at the end of its
// statement, so the file is flushed and closed before the path is returned.
std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

TEST(HttpsCurl, OnlyATrustedCertificateForThisHostIsAccepted) {
  const TestCertificate forLoopback("IP:127.0.0.1");
  const TestCertificate forOtherHost("DNS:other.example");
  // Names the same address as forLoopback, so the second case can fail on trust alone and not on
  // the host name.
  const TestCertificate unrelated("IP:127.0.0.1");
  testing_support::TempDir dir;
  struct Case {
    const char* name;
    const TestCertificate* served;
    const TestCertificate* trusted;  // the only entry of the client's CA file
    bool accepted;
  };
  const Case cases[] = {
      {"trusted, names 127.0.0.1", &forLoopback, &forLoopback, true},
      {"not trusted (self-signed stranger)", &forLoopback, &unrelated, false},
      {"trusted but names another host", &forOtherHost, &forOtherHost, false},
  };
  for (const Case& c : cases) {
    LoopbackServer server(*c.served);
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure hello", "text/plain");
    });
    server.Start();
    CurlOptions options;
    // Keeps a proxy set in the environment from standing between the client and the loopback
    // server.
    options.noProxy = "127.0.0.1";
    // The case name becomes the file name, so the cases do not overwrite each other's CA file in
    // the shared folder.
    options.caBundlePath = WriteFile(dir / (std::string(c.name) + ".pem"), c.trusted->Pem());
    Http http(MakeCurlTransport(options));

    Response got;
    bool done = false;
    http.GetBytes(server.Url("/hello"), Owner::None(), [&](Response r) {
      got = std::move(r);
      done = true;
    });
    // 400 rounds with waits of 50 ms bound the test to about 20 s. The second check of done skips
    // a wait once the answer is in.
    for (int i = 0; i < 400 && !done; ++i) {
      http.Poll();
      if (!done) http.Wait(std::chrono::milliseconds(50));
    }
    // Stops here on a timeout, because got would still be a default response.
    ASSERT_TRUE(done) << c.name;
    if (c.accepted) {
      EXPECT_TRUE(got.ok()) << c.name << ": " << got.message;
      EXPECT_EQ(got.body, "secure hello") << c.name;
    } else {
      EXPECT_EQ(got.error, ErrorKind::Network) << c.name;
      EXPECT_TRUE(got.body.empty()) << c.name;
      EXPECT_NE(got.message.find("SSL"), std::string::npos) << c.name << ": " << got.message;
    }
  }
}

}  // namespace
