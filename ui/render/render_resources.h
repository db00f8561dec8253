// IRenderResources: what the render engine needs of a window's shared resources (the
// paint manager implements it): fonts, colours, images, cached image descriptions, the
// mouse position and how text is to be drawn.
#pragma once

#include "ui/base/module_resources.h"
#include "ui/base/win_types.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

struct FontInfo;
struct ImageInfo;
struct ImageDescription;

class IRenderResources {
 public:
  virtual ~IRenderResources() = default;

  // The font registered under `id`; the default font for a negative or unknown id.
  virtual const FontInfo* FontInfoById(int id) = 0;
  virtual const FontInfo* DefaultFontInfo() = 0;
  // A registered font with exactly this face, size and style, or else a new one
  // registered for markup text; null when it cannot be made. Every answered record
  // stays valid while the resources live: markup text keeps earlier answers on its font
  // stack while it asks for further fonts.
  virtual const FontInfo* FindOrRegisterFont(const UIChar* face, int size, bool bold,
                                             bool underline, bool italic) = 0;

  virtual DWORD SelectedBkColor() const = 0;
  virtual DWORD LinkFontColor() const = 0;
  virtual DWORD LinkHoverFontColor() const = 0;
  // Where the mouse was last seen, in window client coordinates.
  virtual POINT LastMousePos() const = 0;

  // A cached image, decoded on first use; null when it cannot be had. With a type, the
  // name is a decimal resource id of that type in `module`.
  virtual const ImageInfo* ImageByNameOrLoad(const UIChar* name, const UIChar* type, DWORD mask,
                                             HMODULE module) = 0;
  // The image as drawn at the window's scale, its `pixelPercent` pixels to 100 of the
  // skin's lengths; resources drawn at 100 % answer ImageByNameOrLoad.
  virtual const ImageInfo* ScreenImageByNameOrLoad(const UIChar* name, const UIChar* type,
                                                   DWORD mask, HMODULE module) {
    return ImageByNameOrLoad(name, type, mask, module);
  }
  // The cached parse of (description, modifier); null for an empty key.
  virtual const ImageDescription* DrawDescriptionFor(const UIChar* description,
                                                     const UIChar* modifier) = 0;

  // Layered windows blend every image and draw text the way GDI+ does.
  virtual bool IsLayered() const = 0;
  // The window asked for GDI+-style text ("gdiplustext").
  virtual bool UseGdiplusText() const = 0;
  // GDI+ text rendering hint, 1 to 5; anything else is the system default.
  virtual int TextRenderingHint() const = 0;
};

}  // namespace Nimbo
