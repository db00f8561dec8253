/*
 * Lays children out in two passes along one axis. EstimateChildren sums what sized children, all
 * margins and all gaps take, and counts the adjustable children. SetPos then walks the children
 * again: it gives each adjustable one an equal share of what is left and the last adjustable one
 * the rest, and places each child across the axis by the layout's alignment. The extent needed
 * goes to UpdateScrollBars. Events, the overlay and the thickness attribute are passed to the
 * separator, which handles the drag.
 */
#include "ui/controls/box_layout.h"

#include <algorithm>

#include "ui/base/text_case.h"
#include "ui/core/attribute_values.h"

namespace Nimbo {

namespace {

// Keeps a length within the child's minimum and maximum on that axis.
int ClampAlong(LayoutAxis axis, const CControlUI& child, int length) {
  return ClampToLimits(length, MinLengthAlong(axis, child), MaxLengthAlong(axis, child));
}

// A child's fixed length on `axis`, else its maximum.
int FixedOrMaxAlong(LayoutAxis axis, const CControlUI& child) {
  // A fixed length below 1 counts as unset.
  const int fixed = FixedLengthAlong(axis, child);
  return fixed >= 1 ? fixed : MaxLengthAlong(axis, child);
}

}  // namespace

// The separator is bound to the layout's position and to its fixed height for a column or its
// fixed width for a row.
CBoxLayoutUI::CBoxLayoutUI(const Orientation& orientation)
    : orientation_(orientation),
      separator_(orientation.axis, *this, pos_,
                 orientation.axis == LayoutAxis::Vertical ? fixedHeight_ : fixedWidth_) {}

UINT CBoxLayoutUI::ControlFlags() const {
  // Cursor requests are wanted only while enabled and while a separator strip exists.
  return IsEnabled() && separator_.Thickness() != 0 ? kControlFlagSetCursor : 0;
}

void CBoxLayoutUI::SetPos(const RECT& rect, bool invalidate) {
  CControlUI::SetPos(rect, invalidate);
  const CUIRect rc = ChildArea();
  // With no children the scroll range shrinks to nothing.
  if (items_.IsEmpty()) {
    UpdateScrollBars(rc, 0, 0);
    return;
  }
  const LayoutAxis main = orientation_.axis;
  const LayoutAxis cross = CrossAxis(main);
  const CUISize scrollPos = GetScrollPos();
  const CUISize scrollRange = GetScrollRange();
  // With shareScrollRange the scroll range along the axis is added, so adjustable children may
  // grow past the visible length.
  const int mainAvailable =
      LengthAlong(main, rc) + (orientation_.shareScrollRange ? Along(main, scrollRange) : 0);
  const int crossPos = Along(cross, scrollPos);
  const int crossRange = Along(cross, scrollRange);
  const int crossAvailable = LengthAlong(cross, rc) + crossRange;

  const int gap = GetChildPadding();
  const Estimate estimate = EstimateChildren(mainAvailable, crossAvailable);
  const int adjustable = estimate.adjustable;
  // This is the equal share for each adjustable child, never negative. Example: with 301
  // available, 100 fixed and two adjustable children, each gets 100 here, and the last adjustable
  // one is given the remaining 101 below.
  const int expand =
      adjustable > 0 ? std::max(0, (mainAvailable - estimate.fixedSum) / adjustable) : 0;

  // Placement, from the start of the axis.
  const CrossAlign align = CrossAlignment();
  int remaining = mainAvailable;
  // Content starts at the area's edge, moved back by the scroll offset.
  int cursor = StartEdge(main, rc) - Along(main, scrollPos);
  // fixedLeft holds what the children after the current one still need: their sized lengths, their
  // margins and the gaps between them. Each child takes off its own margins and gap before its
  // length is worked out.
  int fixedLeft = estimate.fixedSum;
  int placed = 0;
  int adjustableSeen = 0;
  int mainNeeded = 0;
  PlaceChildren([&](int, CControlUI& child) {
    ++placed;
    const CUIRect padding = child.GetPadding();
    remaining -= StartEdge(main, padding);
    const CUISize limits = LimitsOf(child, padding, remaining, crossAvailable);
    fixedLeft -= MarginsAlong(main, padding);
    if (placed > 1) fixedLeft -= gap;
    int length = Along(main, child.DesiredSize(limits));
    if (length == 0) {
      ++adjustableSeen;
      // The last adjustable child takes everything not reserved for later children, so whatever
      // the integer share lost to rounding lands on it.
      length = adjustableSeen == adjustable
                   ? std::max(0, remaining - EndEdge(main, padding) - fixedLeft)
                   : expand;
      length = ClampAlong(main, child, length);
    } else {
      length = ClampAlong(main, child, length);
      fixedLeft -= length;
    }

    // Across: the child's maximum, else the whole breadth less its margins.
    int breadth = MaxLengthAlong(cross, child);
    // A maximum of 0 across means none, so the child spans the breadth less its margins. It is
    // then held between 0, the cross limit and its minimum.
    if (breadth == 0) breadth = crossAvailable - MarginsAlong(cross, padding);
    breadth = std::min(std::max(breadth, 0), Along(cross, limits));
    breadth = std::max(breadth, MinLengthAlong(cross, child));

    int crossStart = 0;
    switch (align) {
      case CrossAlign::Center: {
        const int center = (StartEdge(cross, rc) + EndEdge(cross, rc)) / 2;
        // Example: an area spanning 0..100 across, with no scroll and a breadth of 40, gives a
        // start of 50 - 20 = 30.
        crossStart = center + crossRange / 2 - crossPos - breadth / 2;
        break;
      }
      case CrossAlign::End:
        // End alignment puts the child's far edge at the area's end plus the scroll range, less
        // its end margin.
        crossStart = EndEdge(cross, rc) + crossRange - crossPos - EndEdge(cross, padding) - breadth;
        break;
      case CrossAlign::Start:
        crossStart = StartEdge(cross, rc) - crossPos + StartEdge(cross, padding);
        break;
    }
    const int start = cursor + StartEdge(main, padding);
    child.SetPos(RectAlong(main, start, start + length, crossStart, crossStart + breadth), false);

    cursor += length + MarginsAlong(main, padding) + gap;
    mainNeeded += length + MarginsAlong(main, padding);
    remaining -= length + EndEdge(main, padding) + gap;
  });
  // The loop adds each child's length and margins but not the gaps, so inFlow-1 gaps are added
  // here.
  mainNeeded += gap * (estimate.inFlow - 1);
  const CUISize needed = SizeAlong(main, mainNeeded, estimate.crossNeeded);
  UpdateScrollBars(rc, needed.cx, needed.cy);
}

CUISize CBoxLayoutUI::LimitsOf(const CControlUI& child, const RECT& padding, int length,
                               int crossAvailable) const {
  const LayoutAxis main = orientation_.axis;
  const LayoutAxis cross = CrossAxis(main);
  return SizeAlong(
      main, std::min(length, FixedOrMaxAlong(main, child)),
      std::min(crossAvailable - MarginsAlong(cross, padding), FixedOrMaxAlong(cross, child)));
}

CBoxLayoutUI::Estimate CBoxLayoutUI::EstimateChildren(int mainAvailable, int crossAvailable) const {
  const LayoutAxis main = orientation_.axis;
  const LayoutAxis cross = CrossAxis(main);
  Estimate estimate;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    // Hidden and floating children neither count nor take space.
    if (!child->IsVisible() || child->IsFloat()) continue;
    ++estimate.inFlow;
    const CUIRect padding = child->GetPadding();
    const CUISize size =
        child->DesiredSize(LimitsOf(*child, padding, mainAvailable, crossAvailable));
    int length = Along(main, size);
    if (length == 0) {
      // An adjustable child adds only its margins to fixedSum; its share is decided in SetPos.
      ++estimate.adjustable;
    } else {
      length = ClampAlong(main, *child, length);
    }
    estimate.fixedSum += MarginsAlong(main, padding) + length;
    const int breadth = ClampAlong(cross, *child, std::max(0, Along(cross, size)));
    // crossNeeded ends as the widest clamped child plus its margins.
    estimate.crossNeeded = std::max(estimate.crossNeeded, MarginsAlong(cross, padding) + breadth);
  }
  // One gap is counted between each neighbouring pair of in-flow children.
  estimate.fixedSum += GetChildPadding() * (estimate.inFlow - 1);
  return estimate;
}

// A column aligns across with childAlign_ and a row with childVAlign_; any other value means
// Start.
CBoxLayoutUI::CrossAlign CBoxLayoutUI::CrossAlignment() const {
  if (orientation_.axis == LayoutAxis::Vertical) {
    if (childAlign_ == kChildAlignCenter) return CrossAlign::Center;
    if (childAlign_ == kChildAlignRight) return CrossAlign::End;
    return CrossAlign::Start;
  }
  if (childVAlign_ == kChildAlignVCenter) return CrossAlign::Center;
  if (childVAlign_ == kChildAlignBottom) return CrossAlign::End;
  return CrossAlign::Start;
}

void CBoxLayoutUI::HandleEvent(UIEvent& event) {
  // The separator sees each event first, and an event it consumes never reaches the container.
  if (separator_.HandleEvent(event)) return;
  CContainerUI::HandleEvent(event);
}

void CBoxLayoutUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  // The attribute name comes from the orientation, so a row and a column read their thickness from
  // different attributes.
  if (NameIs(name, orientation_.separatorAttribute)) {
    SetSepThickness(ParseIntValue(value));
  } else if (NameIs(name, L"sepimm")) {
    SetSepImmMode(ParseBoolValue(value));
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

// Only the separator's ghost is drawn on top.
void CBoxLayoutUI::PaintOverlay(Canvas& dc, const RECT& /*area*/) {
  separator_.PaintGhost(dc);
}

void CBoxLayoutUI::SetSepImmMode(bool immediate) {
  separator_.SetImmediate(immediate);
}

bool CBoxLayoutUI::IsSepImmMode() const {
  return separator_.IsImmediate();
}

bool CBoxLayoutUI::IsDraggingSeparator() const {
  return separator_.IsDragging();
}

void CBoxLayoutUI::SetSepThickness(int thickness) {
  separator_.SetThickness(thickness);
}

int CBoxLayoutUI::GetSepThickness() const {
  return separator_.Thickness();
}

}  // namespace Nimbo
