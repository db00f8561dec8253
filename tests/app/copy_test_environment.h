// What the copy action tests share: a settings file that points the picture cache into a
// fresh temporary folder and the gateway at a demo server started for the tests, a
// catalogue for that server, and sample products with the payloads their copies leave.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/catalog.h"
#include "app/product.h"
#include "tests/app/demo_server_fixture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace lumo {

class CopyTestEnvironment {
 public:
  // Sets LUMO_CONFIG before anything reads the settings, so build it first thing; the
  // variable is restored when the environment goes.
  CopyTestEnvironment();
  ~CopyTestEnvironment();
  CopyTestEnvironment(const CopyTestEnvironment&) = delete;
  CopyTestEnvironment& operator=(const CopyTestEnvironment&) = delete;

  const testing::DemoServer& Server() const { return *server_; }
  const CHaoDanCatalog& Catalog() const { return *catalog_; }
  // The temporary folder; the settings file is its only file, the picture cache lies in
  // its "cache/imgs/", which does not exist before the first copy.
  const std::filesystem::path& Root() const { return folder_.Root(); }

  // A product of the demo catalogue: short title "T", coupon 5, price 25, 20 after the
  // coupon, its picture on the demo server.
  Product SampleProduct() const;
  // The page's product message for `p`.
  static std::string Message(const Product& p);
  std::filesystem::path PictureFile(const Product& p) const;

  // The advertisement a copy of SampleProduct() makes, with its token, in UTF-8.
  std::string SampleAdvertisementUtf8() const;
  // The whole clipboard block a copy of SampleProduct() leaves: the GBK payload and 8
  // zero bytes, built from hand-written GBK texts.
  std::string SampleClipboardBlock() const;

 private:
  test_support::TempFolder folder_;  // outlives the server, which reads its settings file
  test_support::ScopedEnvironmentVariable config_;  // LUMO_CONFIG, the file in folder_
  std::unique_ptr<testing::DemoServer> server_;
  std::unique_ptr<CHaoDanCatalog> catalog_;
};

// The token the gateway gives for `link` (UTF-8).
std::string ShareTokenFor(const std::string& link);

}  // namespace lumo
