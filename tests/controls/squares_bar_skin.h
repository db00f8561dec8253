// A skin folder for scroll bar pictures: "bar.png" holds four 16 × 16 squares side by
// side (red, green, blue, yellow), each part cut out of it with a source rectangle.
#pragma once

#include <string>
#include <vector>

#include "tests/render/render_test_support.h"
#include "tests/support/temp_folder.h"
#include "ui/core/resource_settings.h"

namespace Nimbo::testing {

// Writes the picture and has the resource settings read the skin from `folder` (not from
// a zip) until ForgetSquaresBarSkin.
inline void UseSquaresBarSkin(const test_support::TempFolder& folder) {
  const Rgba squares[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
  std::vector<Rgba> pixels;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x)
      pixels.push_back(squares[x / 16]);
  }
  const std::vector<unsigned char> png = EncodePng(64, 16, pixels);
  folder.Write("bar.png", std::string(png.begin(), png.end()));
  ResourceSettings& settings = ResourceSettings::Instance();
  settings.SetSkinZipFile(L"", false, L"");
  const std::string path = folder.Path();
  settings.SetSkinFolder(std::wstring(path.begin(), path.end()).c_str());
}

inline void ForgetSquaresBarSkin() {
  ResourceSettings::Instance().SetSkinFolder(L"");
}

}  // namespace Nimbo::testing
