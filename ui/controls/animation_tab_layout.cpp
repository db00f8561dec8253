/*
 * Slides a newly selected tab page into its slot using CUIAnimation. SelectItem records the page's
 * final rectangle and slide direction, then starts the animation. The start, step and stop
 * callbacks place the page at the matching frame. SetPos re-reads the rectangle mid-slide so a
 * layout change updates the target.
 */
#include "ui/controls/animation_tab_layout.h"

#include <cwchar>

#include "ui/core/attribute_values.h"

namespace Nimbo {

CAnimationTabLayoutUI::CAnimationTabLayoutUI() : CUIAnimation(this) {}

const UIChar* CAnimationTabLayoutUI::ClassName() const {
  return L"AnimationTabLayoutUI";
}

void* CAnimationTabLayoutUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"AnimationTabLayout")) return this;
  return CTabLayoutUI::QueryInterfaceByName(name);
}

void CAnimationTabLayoutUI::SetPos(const RECT& rect, bool invalidate) {
  CTabLayoutUI::SetPos(rect, invalidate);
  CControlUI* page = ChildAt(currentIndex_);
  if (!sliding_ || page == nullptr) return;
  slideTarget_ = page->GetPos();
  PlaceSlidingPage(slideFrame_);
}

void CAnimationTabLayoutUI::HandleEvent(UIEvent& event) {
  // Timer events carrying the slide id drive the animation and do not reach the base class.
  if (event.type == UIEventType::Timer && event.wParam == kSlideAnimationId) {
    OnAnimationElapse(kSlideAnimationId);
    return;
  }
  CTabLayoutUI::HandleEvent(event);
}

void CAnimationTabLayoutUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && NameIs(name, L"animation_direction")) {
    // Only the exact text "vertical" selects vertical sliding; any other value, or null, means
    // horizontal.
    vertical_ = value != nullptr && std::wcscmp(value, L"vertical") == 0;
    return;
  }
  CTabLayoutUI::SetAttribute(name, value);
}

bool CAnimationTabLayoutUI::SelectItem(int index) {
  const int old = currentIndex_;
  if (!CTabLayoutUI::SelectItem(index)) return false;
  // Reselecting the current page succeeds without animating.
  if (index == old) return true;
  CControlUI* page = ChildAt(index);
  slideTarget_ = page->GetPos();
  // A higher index enters from the right or bottom, a lower index from the left or top.
  slideSign_ = index > old ? 1 : -1;
  StartAnimation(kSlideElapse, kSlideFrames, kSlideAnimationId);
  return true;
}

void CAnimationTabLayoutUI::OnAnimationStart(int id, bool /*firstLoop*/) {
  if (id != kSlideAnimationId) return;
  sliding_ = true;
  slideFrame_ = 0;
  PlaceSlidingPage(0);
}

void CAnimationTabLayoutUI::OnAnimationStep(int /*frames*/, int currentFrame, int id) {
  if (id != kSlideAnimationId) return;
  slideFrame_ = currentFrame;
  PlaceSlidingPage(currentFrame);
}

void CAnimationTabLayoutUI::OnAnimationStop(int id) {
  if (id != kSlideAnimationId) return;
  sliding_ = false;
  PlaceSlidingPage(kSlideFrames);
}

void CAnimationTabLayoutUI::PlaceSlidingPage(int frame) {
  CControlUI* page = ChildAt(currentIndex_);
  if (page == nullptr) return;
  const int extent = vertical_ ? slideTarget_.Height() : slideTarget_.Width();
  // With extent 400 and sign 1, frame 0 gives offset 400, a whole page beside its slot. The final
  // frame gives 0. Integer division truncates toward zero.
  const int offset = slideSign_ * extent * (kSlideFrames - frame) / kSlideFrames;
  CUIRect place = slideTarget_;
  if (vertical_) {
    place.Offset(0, offset);
  } else {
    place.Offset(offset, 0);
  }
  // The page moves without invalidating itself; Invalidate then repaints the whole layout,
  // covering both old and new areas.
  page->SetPos(place, false);
  Invalidate();
}

}  // namespace Nimbo
