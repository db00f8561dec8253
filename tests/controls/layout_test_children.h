// The children of the layout case tables: a plain control with a size, limits and
// margins, made from one line of a table.
#pragma once

#include "ui/engine/control.h"

namespace Nimbo::testing {

// The rectangle with x and y swapped.
inline RECT Transposed(const RECT& r) {
  return RECT{r.top, r.left, r.bottom, r.right};
}

// A child as a table writes it: width and height asked for, margins, limits.
struct Child {
  int width = 0;
  int height = 0;
  RECT padding{0, 0, 0, 0};
  int minWidth = 0;
  int maxWidth = 9999;
  int minHeight = 0;
  int maxHeight = 9999;
  bool isFloat = false;
  bool hidden = false;

  // The same child for the other axis.
  Child Transposed() const {
    return {height,    width,     ::Nimbo::testing::Transposed(padding),
            minHeight, maxHeight, minWidth,
            maxWidth,  isFloat,   hidden};
  }
};

// A plain control asking for what `wanted` says (a float child sits 5, 5 into the box).
inline CControlUI* MakeChild(const Child& wanted) {
  auto* child = new CControlUI;
  child->SetFixedWidth(wanted.width);
  child->SetFixedHeight(wanted.height);
  child->SetPadding(wanted.padding);
  child->SetMinWidth(wanted.minWidth);
  child->SetMaxWidth(wanted.maxWidth);
  child->SetMinHeight(wanted.minHeight);
  child->SetMaxHeight(wanted.maxHeight);
  if (wanted.isFloat) {
    child->SetFloat(true);
    child->SetFloatOffset(SIZE{5, 5});
  }
  if (wanted.hidden) child->SetVisible(false);
  return child;
}

}  // namespace Nimbo::testing
