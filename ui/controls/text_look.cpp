/*
 * Parses the text and state-image attributes of a TextLook, picks the image for a button state and
 * draws the text with colour fallbacks. AlignedTextStyle serves the "align" attribute and, with
 * horizontal false, vertical alignment words.
 */
#include "ui/controls/text_look.h"

#include <cwchar>

#include "ui/base/win_constants.h"
#include "ui/controls/button.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

bool Contains(const UIChar* value, const UIChar* word) {
  // A substring test, so the words may sit anywhere in the value, as in "left,top".
  return std::wcsstr(value, word) != nullptr;
}

}  // namespace

UINT AlignedTextStyle(UINT style, const UIChar* value, bool horizontal) {
  if (horizontal) {
    // Left alignment is the absence of DT_CENTER and DT_RIGHT. Later checks win, so "center right"
    // ends right-aligned.
    if (Contains(value, L"left")) style &= ~(DT_CENTER | DT_RIGHT);
    if (Contains(value, L"center")) style = (style & ~DT_RIGHT) | DT_CENTER;
    if (Contains(value, L"right")) style = (style & ~DT_CENTER) | DT_RIGHT;
    return style;
  }
  // Top alignment is the absence of DT_VCENTER and DT_BOTTOM; vcenter and bottom, checked after
  // it, override it in the same way.
  if (Contains(value, L"top")) style &= ~(DT_VCENTER | DT_BOTTOM);
  if (Contains(value, L"vcenter")) style = (style & ~DT_BOTTOM) | DT_VCENTER;
  if (Contains(value, L"bottom")) style = (style & ~DT_VCENTER) | DT_BOTTOM;
  return style;
}

bool TextLook::SetAttribute(const UIChar* name, const UIChar* value) {
  if (NameIs(name, L"align")) {
    textStyle = AlignedTextStyle(textStyle, value, true);
  } else if (NameIs(name, L"endellipsis")) {
    textStyle =
        ParseBoolValue(value) ? (textStyle | DT_END_ELLIPSIS) : (textStyle & ~DT_END_ELLIPSIS);
  } else if (NameIs(name, L"font")) {
    font = ParseIntValue(value);
  } else if (NameIs(name, L"textcolor")) {
    textColor = ParseColorValue(value);
  } else if (NameIs(name, L"disabledtextcolor")) {
    disabledTextColor = ParseColorValue(value);
  } else if (NameIs(name, L"textpadding")) {
    textPadding = ParseRectValue(value);
  } else if (NameIs(name, L"showhtml")) {
    showHtml = ParseBoolValue(value);
  } else if (NameIs(name, L"normalimage")) {
    normalImage = value;
  } else if (NameIs(name, L"hotimage")) {
    hotImage = value;
  } else if (NameIs(name, L"pushedimage")) {
    pushedImage = value;
  } else if (NameIs(name, L"focusedimage")) {
    focusedImage = value;
  } else if (NameIs(name, L"disabledimage")) {
    disabledImage = value;
  } else {
    // Returning false lets the caller handle names this look does not own.
    return false;
  }
  return true;
}

const CUIString& TextLook::StateImage(UINT state, bool enabled, bool focused) const {
  const CUIString* image = &normalImage;
  // Priority runs disabled, pushed, hot, focused; hot and focused together give the hot image.
  if (!enabled) {
    image = &disabledImage;
  } else if ((state & kButtonPushed) != 0) {
    image = &pushedImage;
  } else if ((state & kButtonHot) != 0) {
    image = &hotImage;
  } else if (focused) {
    image = &focusedImage;
  }
  // An empty chosen image falls back to normalImage.
  return image->IsEmpty() ? normalImage : *image;
}

void TextLook::DrawText(Canvas& dc, CPaintManagerUI* manager, RECT rect, const CUIString& text,
                        bool enabled) const {
  if (text.IsEmpty() || manager == nullptr) return;
  DWORD color = enabled ? textColor : disabledTextColor;
  // A zero colour counts as unset and takes the manager's font or disabled colour.
  if (color == 0) color = enabled ? manager->FontColor() : manager->DisabledColor();
  if (showHtml) {
    int links = 0;
    // No link arrays are passed, and the link count starts at 0.
    CRenderer::DrawMarkupText(dc, manager, rect, text.Data(), color, nullptr, nullptr, links, font,
                              textStyle);
  } else {
    CRenderer::DrawPlainText(dc, manager, rect, text.Data(), color, font, textStyle);
  }
}

}  // namespace Nimbo
