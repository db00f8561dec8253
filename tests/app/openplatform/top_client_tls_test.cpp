// The gateway's TLS peer is always verified: against the system store, or against the
// configured CA file.
#include <gtest/gtest.h>

#include <string>

#include "app/openplatform/top_client.h"
#include "tests/app/openplatform/scripted_gateway.h"
#include "tests/support/self_signed_certificate.h"
#include "tests/support/temp_folder.h"

namespace lumo {
namespace {

// Transfer errors are reported as 10000 plus the libcurl code; this one is libcurl's
// peer-verification failure.
constexpr int kPeerFailedVerification = 10000 + 60;  // CURLE_PEER_FAILED_VERIFICATION

class TopClientTls : public ::testing::Test {
 protected:
  // Builds a new client for each call, so a CA file set in one test never carries into the next;
  // an empty caFile leaves the default trust store in use.
  static TopResponse Call(const std::string& url, const std::string& caFile) {
    TopClient client(url, "k", "s");
    if (!caFile.empty()) client.SetCaFile(caFile);
    TopRequest request;
    request.SetApiName("taobao.tbk.tpwd.create");
    return client.Execute(request);
  }

  test_support::TempFolder folder_;
  // Declared after folder_, so it is initialised after folder_ and NativePath runs on a
  // constructed folder.
  const std::string caFile_ = folder_.NativePath("ca.pem");
};

TEST_F(TopClientTls, RefusesAPeerTheSystemStoreDoesNotTrust) {
  SelfSignedCertificate certificate("IP:127.0.0.1");
  ScriptedGateway gateway([](const ReceivedPost&) { return R"({"r":{"data":{}}})"; },
                          certificate.Certificate(), certificate.Key());
  EXPECT_EQ(Call(gateway.Url(), "").code, kPeerFailedVerification);
}

TEST_F(TopClientTls, TrustsAPeerSignedByTheConfiguredCaFile) {
  SelfSignedCertificate certificate("IP:127.0.0.1");
  // Writing the self-signed certificate as the CA file makes it its own trust anchor.
  ASSERT_TRUE(certificate.WritePem(caFile_));
  ScriptedGateway gateway([](const ReceivedPost&) { return R"({"r":{"data":{"model":"t"}}})"; },
                          certificate.Certificate(), certificate.Key());
  TopResponse response = Call(gateway.Url(), caFile_);
  EXPECT_EQ(response.code, 0);
  ASSERT_EQ(response.results.Count(), 1u);
  EXPECT_EQ(response.results[0].value, R"({"model":"t"})");
}

TEST_F(TopClientTls, RefusesATrustedCertificateForAnotherHost) {
  SelfSignedCertificate certificate("DNS:gateway.example");
  ASSERT_TRUE(certificate.WritePem(caFile_));
  ScriptedGateway gateway([](const ReceivedPost&) { return R"({"r":{"data":{}}})"; },
                          certificate.Certificate(), certificate.Key());
  EXPECT_EQ(Call(gateway.Url(), caFile_).code, kPeerFailedVerification);
}

}  // namespace
}  // namespace lumo
