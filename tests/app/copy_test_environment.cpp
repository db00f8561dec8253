/*
 * Sets up the environment the copy tests run in: a settings file in a temporary folder that sends
 * the picture cache into that folder and the gateway to a freshly started demo server, plus a
 * catalogue client for that server. The sample methods derive the expected message, picture path,
 * UTF-8 advertisement and clipboard block from one sample product. The constructor's order
 * matters: the config variable is set in the initializer, the file is written before the server
 * starts, and the gateway line is appended only once the server's port is known.
 */
#include "tests/app/copy_test_environment.h"

#include <fstream>

#include "app/openplatform/share_token.h"
#include "app/settings.h"
#include "tests/app/gbk_texts.h"
#include "tools/demo-server/sample_catalogue.h"

namespace lumo {

namespace fs = std::filesystem;

CopyTestEnvironment::CopyTestEnvironment()
    : config_("LUMO_CONFIG", (folder_.Root() / "lumo.conf").c_str()) {
  // The demo server reads the same file, so both agree on the keys.
  fs::path config = folder_.Root() / "lumo.conf";
  // This first write creates or truncates the file, and the cache folder is written with a
  // trailing separator.
  std::ofstream(config) << "picture_cache=" << (folder_.Root() / "cache" / "imgs").string()
                        << "/\n";
  server_ = std::make_unique<testing::DemoServer>();
  // The file is opened in append mode so the cache line stays; the gateway URL needs the port the
  // server chose.
  std::ofstream(config, std::ios::app) << "top_gateway_url=" << server_->GatewayUrl() << "\n";
  catalog_ = std::make_unique<CHaoDanCatalog>(AppSettings().affiliatePid, server_->CatalogueUrl());
}

CopyTestEnvironment::~CopyTestEnvironment() = default;

Product CopyTestEnvironment::SampleProduct() const {
  Product p;
  // The first catalogue product, so the id is one the demo server knows.
  p.itemId = lumo_demo::SampleCatalogue::Instance().Products()[0].goodsId;
  p.shortTitle = "T";
  p.activityId = "act1";
  p.planType = "营销";
  p.amount = 5;
  p.price = 25;
  p.lastPrice = 20;
  // The picture is named itemId + ".jpg", the same name PictureFile() expects in the cache.
  p.picUrl = server_->BaseUrl() + "pictures/" + p.itemId + ".jpg";
  return p;
}

std::string CopyTestEnvironment::Message(const Product& p) {
  // Fields are inserted without escaping, so they must hold no quotes or backslashes; amount is a
  // bare number while both prices are quoted strings.
  return R"({"list":{"itemId":")" + p.itemId + R"(","shortTitle":")" + p.shortTitle +
         R"(","activityId":")" + p.activityId + R"(","planType":")" + p.planType +
         R"(","amount":)" + std::to_string(p.amount) + R"(,"price":")" + FormatAmount(p.price) +
         R"(","lastPrice":")" + FormatAmount(p.lastPrice) + R"(","picUrl":")" + p.picUrl + R"("}})";
}

fs::path CopyTestEnvironment::PictureFile(const Product& p) const {
  return folder_.Root() / "cache" / "imgs" / (p.itemId + ".jpg");
}

std::string CopyTestEnvironment::SampleAdvertisementUtf8() const {
  std::string link = catalog_->BuildCouponLink(SampleProduct());
  // The numbers are the sample's: coupon 5, price 25 and 20 after the coupon, each shown with one
  // decimal.
  return "【商品名称】T\n【优惠券】5元券\n【购买价格】原价：25.0元，券后：20."
         "0元\n【领券购买链接】" +
         link + "\n复制这条信息 " + ShareTokenFor(link) + " 打开【手机淘宝】即可查看";
}

std::string CopyTestEnvironment::SampleClipboardBlock() const {
  Product p = SampleProduct();
  std::string link = catalog_->BuildCouponLink(p);
  std::string token = ShareTokenFor(link);  // two yen signs (3 bytes each) around 11 letters
  // The expected size is 17 bytes (3 + 11 + 3); any other token yields a marker string, so the
  // comparison fails and shows the token.
  if (token.size() != 3 + 11 + 3) return "<unexpected token " + token + ">";
  // Keeps the 11 letters and swaps each 3-byte UTF-8 yen sign for gbk::kYen.
  std::string tokenGbk = gbk::kYen + token.substr(3, 11) + gbk::kYen;
  return "<QQRichEditFormat><Info version=\"1001\"></Info>"
         "<EditElement type=\"1\" filepath=\"" +
         PictureFile(p).string() +
         "\"></EditElement>"
         "<EditElement type=\"0\"><![CDATA[\r\n" +
         gbk::kAdvertisementForT + link + "\n" + gbk::kTokenLineStart + tokenGbk +
         gbk::kTokenLineEnd + "]]></EditElement></QQRichEditFormat>" + std::string(8, '\0');
}

std::string ShareTokenFor(const std::string& link) {
  // Fixed extra arguments, so the test and the copy action get the same token for one link.
  return CreateShareToken(link, "", "T", "99");
}

}  // namespace lumo
