// A throw-away self-signed TLS certificate for loopback servers in tests.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace lumo {

class SelfSignedCertificate {
 public:
  // A certificate for `subjectAltName` in OpenSSL's notation ("IP:127.0.0.1",
  // "DNS:localhost"), valid from now for a day.
  explicit SelfSignedCertificate(const std::string& subjectAltName);
  ~SelfSignedCertificate();
  SelfSignedCertificate(const SelfSignedCertificate&) = delete;
  SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

  X509* Certificate() const { return certificate_; }
  EVP_PKEY* Key() const { return key_; }
  // Writes the certificate in PEM form, as a CA file for clients; false on failure.
  bool WritePem(const std::string& path) const;

 private:
  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
};

}  // namespace lumo
