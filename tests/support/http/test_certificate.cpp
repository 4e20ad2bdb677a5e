/*
 * Builds and signs an X.509 certificate through OpenSSL's C API. The constructor fills in every
 * field and extension before signing, because the signature covers them all; a change made later
 * would invalidate it. The object owns the certificate and key, and the accessors lend them out.
 */
#include "support/http/test_certificate.h"

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace testing_support {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("TestCertificate: ") + what);
}

void AddExtension(X509* cert, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  Check(ext != nullptr, "bad extension");
  // This stores a copy, so the local extension is still ours to free; -1 appends it.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

}  // namespace

TestCertificate::TestCertificate(const std::string& subjectAltName) {
  key_ = EVP_EC_gen("P-256");
  Check(key_ != nullptr, "key generation failed");
  cert_ = X509_new();
  Check(cert_ != nullptr, "X509_new failed");
  // The field counts from zero: 2 means version 3, which extensions require.
  X509_set_version(cert_, 2);
  static long serial = 1;
  ASN1_INTEGER_set(X509_get_serialNumber(cert_), serial++);
  X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert_), 24 * 3600);
  X509_set_pubkey(cert_, key_);
  X509_NAME* name = X509_get_subject_name(cert_);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("loopback test"), -1, -1,
                             0);
  // Issuer equals subject because the certificate's own key signs it.
  X509_set_issuer_name(cert_, name);
  AddExtension(cert_, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert_, NID_subject_alt_name, subjectAltName);
  Check(X509_sign(cert_, key_, EVP_sha256()) > 0, "signing failed");
}

TestCertificate::~TestCertificate() {
  X509_free(cert_);
  EVP_PKEY_free(key_);
}

std::string TestCertificate::Pem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert_);
  char* data = nullptr;
  // `data` points into the BIO's own buffer, which has no terminator, so the text is copied by
  // length before BIO_free.
  const long n = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<std::size_t>(n));
  BIO_free(bio);
  return pem;
}

}  // namespace testing_support
