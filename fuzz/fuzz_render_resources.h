// FuzzRenderResources: what the render engine asks of a paint manager, for fuzz targets.
// Fonts are made on demand and kept; images come only from a small fixed set, so no name
// in a fuzzed text ever reaches the file system.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/render/font_info.h"
#include "ui/render/image_description.h"
#include "ui/render/image_info.h"
#include "ui/render/render_resources.h"

namespace lumo::fuzz {

class FuzzRenderResources : public Nimbo::IRenderResources {
 public:
  // Images "a.png" (opaque, 12 × 10) and "b.png" (half transparent, 5 × 7); fonts 0 and 1.
  FuzzRenderResources();

  // Forgets the fonts markup text registered, once there are many; call between inputs.
  void TrimFonts();

  const Nimbo::FontInfo* FontInfoById(int id) override;
  const Nimbo::FontInfo* DefaultFontInfo() override { return defaultFont_.get(); }
  const Nimbo::FontInfo* FindOrRegisterFont(const Nimbo::UIChar* face, int size, bool bold,
                                            bool underline, bool italic) override;
  Nimbo::DWORD SelectedBkColor() const override { return 0xFFBAE4FF; }
  Nimbo::DWORD LinkFontColor() const override { return 0xFF0000FF; }
  Nimbo::DWORD LinkHoverFontColor() const override { return 0xFFD3215F; }
  Nimbo::POINT LastMousePos() const override { return {20, 8}; }
  const Nimbo::ImageInfo* ImageByNameOrLoad(const Nimbo::UIChar* name, const Nimbo::UIChar* type,
                                            Nimbo::DWORD mask, Nimbo::HMODULE module) override;
  const Nimbo::ImageDescription* DrawDescriptionFor(const Nimbo::UIChar* description,
                                                    const Nimbo::UIChar* modifier) override;
  bool IsLayered() const override { return layered; }
  bool UseGdiplusText() const override { return gdiplusText; }
  int TextRenderingHint() const override { return 0; }

  bool layered = false;
  bool gdiplusText = false;

 private:
  std::unique_ptr<Nimbo::FontInfo> defaultFont_;
  std::map<int, std::unique_ptr<Nimbo::FontInfo>> fonts_;
  std::vector<std::unique_ptr<Nimbo::FontInfo>> variants_;
  std::map<std::wstring, std::unique_ptr<Nimbo::ImageInfo>> images_;
  std::map<std::wstring, std::unique_ptr<Nimbo::ImageDescription>> descriptions_;
};

}  // namespace lumo::fuzz
