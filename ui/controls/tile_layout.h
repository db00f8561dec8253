// CTileLayoutUI: flows its children into a grid of equal columns, row by row; each row
// is as high as its tallest child and each child is centred in its cell.
#pragma once

#include "ui/controls/container.h"

namespace Nimbo {

class CTileLayoutUI : public CContainerUI {
 public:
  CTileLayoutUI();

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;

  // With a positive width, the column count follows the layout's width.
  CUISize GetItemSize() const { return itemSize_; }
  void SetItemSize(SIZE size);
  int GetColumns() const { return columns_; }
  // Kept only when positive.
  void SetColumns(int columns);

 private:
  // The height of the row starting at child `first`: the tallest of its children with
  // their paddings, each offered its cell's width.
  int RowHeight(int first, int cellWidth) const;

  CUISize itemSize_{0, 0};
  int columns_ = 1;
};

}  // namespace Nimbo
