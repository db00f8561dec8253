// The page's product messages as the card buttons hand them over: the product read from
// the message, its links, the advertisement and the QQ payload with the picture path; and
// as the copy of several hands them over ({"list": [...]}), every clipboard form of their
// advertisement. The first byte's low bit says whether a share token goes into the
// advertisement.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/picture_cache.h"
#include "app/product_actions.h"
#include "app/share_clipboard.h"
#include "fuzz/fuzz_input.h"

namespace {

const lumo::CHaoDanCatalog& Catalog() {
  static const lumo::CHaoDanCatalog catalog("mm_1_2_3", "http://127.0.0.1:1/api/v1/");
  return catalog;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzz::FuzzInput input(data, size);
  const bool withToken = (input.TakeByte() & 1) != 0;
  const std::string message(input.Rest());
  if (const std::optional<std::vector<lumo::Product>> products =
          lumo::ReadProductListMessage(message)) {
    std::vector<lumo::AdvertPiece> pieces;
    for (const lumo::Product& p : *products) {
      const std::string link = Catalog().BuildCouponLink(p);
      pieces.push_back({lumo::BuildAdvertisementText(p, link, withToken ? p.title : std::string()),
                        link, p.picUrl});
    }
    lumo::BuildSharedAdvert(pieces);
  }
  const std::optional<lumo::Product> product = lumo::ReadProductMessage(message);
  if (!product) return 0;
  const std::string couponLink = Catalog().BuildCouponLink(*product);
  Catalog().BuildItemLink(*product);
  // The gateway's token comes from outside too: the product's title stands in for it.
  const std::string adText =
      lumo::BuildAdvertisement(*product, couponLink, withToken ? product->title : std::string());
  const std::optional<std::string> picture =
      lumo::PictureFilePath("/var/cache/lumo/imgs/", product->itemId);
  lumo::BuildQQRichEdit(adText, picture.value_or(product->picUrl));
  return 0;
}
