/*
 * Checks Md5UpperHex against known digests, then TopClient::SignedParams on a fixed request. The
 * checks cover the protocol fields it adds, their sorted order with sign last, the exact text that
 * is hashed and where an optional session lands. The fixture's client is used only for signing and
 * sends no request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/openplatform/md5_digest.h"
#include "app/openplatform/top_client.h"

namespace lumo {
namespace {

constexpr char kAppKey[] = "70318264";
// A fixed secret makes the expected signature reproducible.
constexpr char kSecret[] = "5fc7462da42f8ef041abea3093967d47";
constexpr char kLink[] =
    "https://uland.taobao.com/coupon/edetail?activityId=a1&itemId=42&pid=mm_1_2_3&mt=1";

TEST(Md5UpperHex, MatchesKnownDigests) {
  // RFC 1321 test suite values, and one more from `printf '%s' ... | md5sum`.
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
      {std::string("a\0b", 3), "70350F6027BCE3713F6B76473084309B"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Md5UpperHex(c.input), c.digest) << c.input;
}

class TopSigning : public ::testing::Test {
 protected:
  // Five request parameters, one of them empty, which end up among the client's own fields once
  // sorted.
  TopSigning() : client_("http://127.0.0.1:1/router/rest", kAppKey, kSecret) {
    request_.SetApiName("taobao.tbk.tpwd.create");
    request_.AddParam("user_id", "99");
    request_.AddParam("text", "连衣裙");
    request_.AddParam("url", kLink);
    request_.AddParam("logo", "");
    request_.AddParam("ext", "{}");
  }

  static std::vector<std::string> Names(const TopParamList& params) {
    std::vector<std::string> names;
    for (const TopParam& param : params)
      names.push_back(param.name);
    return names;
  }

  TopClient client_;
  TopRequest request_;
};

TEST_F(TopSigning, SortsEveryParameterByNameAndAppendsTheSignature) {
  // nullopt means no session; the fixed timestamp string keeps the signature deterministic.
  TopParamList params = client_.SignedParams(request_, std::nullopt, "1700000000");
  // Seven client fields and five request fields in byte order; sign is appended after sorting and
  // is not part of the signed text.
  EXPECT_EQ(Names(params), (std::vector<std::string>{"app_key", "ext", "format", "logo", "method",
                                                     "partner_id", "sign_method", "text",
                                                     "timestamp", "url", "user_id", "v", "sign"}));
  EXPECT_EQ(params.Find("format")->value, "json");
  EXPECT_EQ(params.Find("sign_method")->value, "md5");
  EXPECT_EQ(params.Find("method")->value, "taobao.tbk.tpwd.create");
  EXPECT_EQ(params.Find("v")->value, "2.0");
  EXPECT_EQ(params.Find("app_key")->value, kAppKey);
  EXPECT_EQ(params.Find("partner_id")->value, "topsdkcpp");
  EXPECT_EQ(params.Find("timestamp")->value, "1700000000");
  EXPECT_EQ(params.Find("session"), nullptr);
}

TEST_F(TopSigning, SignsSecretNameValuePairsSecretWithUpperCaseMd5) {
  TopParamList params = client_.SignedParams(request_, std::nullopt, "1700000000");
  // The empty "logo" contributes just its name.
  const std::string expectedText = std::string(kSecret) +
                                   "app_key70318264ext{}formatjsonlogo"
                                   "methodtaobao.tbk.tpwd.createpartner_idtopsdkcpp"
                                   "sign_methodmd5text连衣裙timestamp1700000000url" +
                                   kLink + "user_id99v2.0" + kSecret;
  TopParamList signedPart;
  // Every pair except the final sign, gathered into a separate list so TopSigningText can be
  // checked on its own.
  for (size_t i = 0; i + 1 < params.Count(); ++i)
    signedPart.Add(params[i].name, params[i].value);
  // The signing text is the secret, then each name directly followed by its value in sorted order,
  // then the secret again, with no separators.
  EXPECT_EQ(TopSigningText(signedPart, kSecret), expectedText);
  // Computed apart from this code: printf '%s' "<the text above>" | md5sum, upper-cased.
  EXPECT_EQ(params.Find("sign")->value, "71595EACC9B4E5B2A31260B30FDAAA73");
}

TEST_F(TopSigning, PutsAGivenSessionAmongTheSignedParameters) {
  TopParamList params = client_.SignedParams(request_, "6100e23", "1700000000");
  ASSERT_NE(params.Find("session"), nullptr);
  EXPECT_EQ(params.Find("session")->value, "6100e23");
  // Index 6, because app_key, ext, format, logo, method and partner_id sort before it.
  EXPECT_EQ(Names(params)[6], "session");  // between "partner_id" and "sign_method"
  // The session is part of the signed text, so adding it changes the signature.
  EXPECT_NE(params.Find("sign")->value,
            client_.SignedParams(request_, std::nullopt, "1700000000").Find("sign")->value);
}

TEST_F(TopSigning, SignatureIs32UpperCaseHexDigitsThatChangeWithTheTimestamp) {
  std::string first = client_.SignedParams(request_, std::nullopt, "1").Find("sign")->value;
  std::string second = client_.SignedParams(request_, std::nullopt, "2").Find("sign")->value;
  // An upper-case hex 128-bit digest is 32 characters drawn from 0-9 and A-F.
  EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(first.size(), 32u);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace lumo
