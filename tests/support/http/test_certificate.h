#pragma once
// A throwaway self-signed TLS certificate, made in memory for one test (an
// EC P-256 key, valid from an hour ago for a day). Never written anywhere
// but a test's temporary folder.
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace testing_support {

class TestCertificate {
public:
  // `subjectAltName` in OpenSSL's notation: "IP:127.0.0.1", "DNS:other.example".
  explicit TestCertificate(const std::string& subjectAltName);
  ~TestCertificate();
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  X509* certificate() const { return cert_; }
  EVP_PKEY* key() const { return key_; }
  // The certificate as PEM text, for a client's CA file.
  std::string Pem() const;

private:
  X509* cert_ = nullptr;
  EVP_PKEY* key_ = nullptr;
};

}  // namespace testing_support
