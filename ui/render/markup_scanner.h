// The scanner of the inline tag language of markup text: the text cut into runs, line
// feeds, escapes and tags with their arguments read and bounded. Line measuring and
// drawing both work from its tokens, so they always agree on what the text says.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/core/ui_string.h"

namespace Nimbo {

// The most pixels an "x" tag moves the pen, a "y" tag sets as line height or a "p" tag
// adds to it, either way.
inline constexpr int32_t kMaxMarkupPixels = 32767;

enum class MarkupTokenKind {
  Text,      // characters up to the next bracket or line feed; may start with a bracket
             // that begins no tag
  RawText,   // characters inside an "r" tag, up to its closing tag or a line feed
  LineFeed,  // one "\n"
  Escape,    // three characters standing for the brace or angle bracket in the middle
  OpenTag,
  CloseTag,
};

// The letter of a tag and its arguments, read as far as the letter uses them.
struct MarkupTag {
  UIChar letter = 0;
  CUIString text;     // a: link target; f: face name; i: image name
  CUIString resType;  // i: resource type of the image
  int32_t value = 0;  // c: colour; f: font id or size; i: cell count; p, x, y: pixels
  int32_t index = 0;  // i: the cell drawn
  bool fontById = false;
  bool bold = false;       // f
  bool underline = false;  // f
  bool italic = false;     // f: style word; i: no image name, the italic tag
};

struct MarkupToken {
  MarkupTokenKind kind = MarkupTokenKind::Text;
  int start = 0;  // first character in the text
  int end = 0;    // one past the last character
  MarkupTag tag;  // OpenTag (letter and arguments), CloseTag (letter only)
};

// Cuts `text` into tokens that cover it from start to end.
std::vector<MarkupToken> ScanMarkup(const UIChar* text);

}  // namespace Nimbo
