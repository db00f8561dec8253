/*
 * Builds a P-256 key and a version 3 certificate signed by that key, with the same name as subject
 * and issuer, valid from a minute ago for a day, marked as a CA and carrying the given
 * subjectAltName. The destructor frees both, and WritePem writes the certificate alone.
 */
#include "tests/support/self_signed_certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace lumo {

SelfSignedCertificate::SelfSignedCertificate(const std::string& subjectAltName) {
  key_ = EVP_EC_gen("P-256");
  certificate_ = X509_new();
  if (key_ == nullptr || certificate_ == nullptr) throw std::runtime_error("no key");
  // The stored value 2 means X.509 version 3, which is needed for the extensions added below.
  X509_set_version(certificate_, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
  // Starts a minute in the past so that a client checking right away sees it as valid.
  X509_gmtime_adj(X509_getm_notBefore(certificate_), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 60 * 60);
  X509_set_pubkey(certificate_, key_);
  X509_NAME* name = X509_get_subject_name(certificate_);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("lumo test"), -1, -1, 0);
  // Issuer equals subject, so a client given the PEM as its CA file accepts the certificate
  // itself.
  X509_set_issuer_name(certificate_, name);

  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate acts as both issuer and subject for the extensions built below.
  X509V3_set_ctx(&context, certificate_, certificate_, nullptr, nullptr, 0);
  auto addExtension = [&](int nid, const std::string& value) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) throw std::runtime_error("bad extension " + value);
    X509_add_ext(certificate_, extension, -1);
    // X509_add_ext keeps its own copy, so this one is freed here.
    X509_EXTENSION_free(extension);
  };
  addExtension(NID_basic_constraints, "critical,CA:TRUE");
  addExtension(NID_subject_alt_name, subjectAltName);
  // Signing comes last because any later change to the certificate would break the signature.
  if (X509_sign(certificate_, key_, EVP_sha256()) == 0) throw std::runtime_error("not signed");
}

SelfSignedCertificate::~SelfSignedCertificate() {
  X509_free(certificate_);
  EVP_PKEY_free(key_);
}

bool SelfSignedCertificate::WritePem(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  bool written = PEM_write_X509(file, certificate_) == 1;
  // fclose's result counts as well, since buffered data is written when the file closes.
  return std::fclose(file) == 0 && written;
}

}  // namespace lumo
