// ImageDescription: an image description string of the skin, parsed once
// (CRenderer::ParseImageDescription) and drawn many times.
#pragma once

#include "ui/base/win_types.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

struct ImageDescription {
  CUIString description;  // the description text, unchanged
  CUIString modifier;     // the modifier text, unchanged
  CUIString imageName;    // "file" or "res"; else the whole description
  CUIString resType;      // "restype"; empty for a skin file
  RECT dest;              // offset into the item; all 0: the whole item
  RECT source;            // part of the image; all 0: the whole image
  RECT corner;            // nine-grid borders
  DWORD mask = 0;         // colour made transparent when decoding
  BYTE fade = 255;        // constant alpha
  bool hole = false;      // leave the nine-grid's middle out
  bool xtiled = false;
  bool ytiled = false;
  bool hsl = false;  // read from "hsl"; drawing does not use it
};

// Applies the items key='value' of `text` to `record`, later items winning. The scan
// ends at the first malformed item or at anything but a single space after an item.
void ApplyDescriptionItems(ImageDescription& record, const UIChar* text);

}  // namespace Nimbo
