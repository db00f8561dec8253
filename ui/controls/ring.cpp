/*
 * Draws the ring image turned about the control's centre and advances its angle on a paint-manager
 * timer. SetAttribute routes the exact name "bkimage" to SetRingImage, which starts or stops the
 * timer. InitSelf starts it again once attached, because StartTurning does nothing without a
 * manager. Each tick adds the step to angle_ and invalidates, and PaintBackgroundImage draws the
 * label's background first and the turned image over it.
 */
#include "ui/controls/ring.h"

#include <cairo.h>

#include <cmath>
#include <cwchar>
#include <numbers>

#include "ui/base/cairo_state_scope.h"
#include "ui/base/canvas.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/image_description.h"
#include "ui/render/image_info.h"

namespace Nimbo {

CRingUI::CRingUI() = default;

const UIChar* CRingUI::ClassName() const {
  return L"RingUI";
}

void* CRingUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Ring")) return this;
  return CLabelUI::QueryInterfaceByName(name);
}

void CRingUI::InitSelf() {
  CLabelUI::InitSelf();
  StartTurning();
}

void CRingUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && std::wcscmp(name, L"bkimage") == 0) {
    SetRingImage(value);
    return;
  }
  CLabelUI::SetAttribute(name, value);
}

void CRingUI::SetRingImage(const UIChar* image) {
  ringImage_ = image;
  if (ringImage_.IsEmpty()) {
    // An empty image stops the timer but keeps angle_, so a later image resumes from the same
    // angle.
    if (manager_ != nullptr) manager_->StopTimer(this, kRotateTimerId);
  } else {
    StartTurning();
  }
  Invalidate();
}

void CRingUI::StartTurning() {
  if (manager_ != nullptr && !ringImage_.IsEmpty()) {
    manager_->StartTimer(this, kRotateTimerId, kRotateElapse);
  }
}

void CRingUI::HandleEvent(UIEvent& event) {
  if (event.type == UIEventType::Timer && event.wParam == kRotateTimerId) {
    angle_ = (angle_ + kAngleStep) % 360;
    Invalidate();
    return;
  }
  CLabelUI::HandleEvent(event);
}

void CRingUI::PaintBackgroundImage(Canvas& dc) {
  CLabelUI::PaintBackgroundImage(dc);
  // The label's own background is still drawn above when there is no image, no manager or an empty
  // position.
  if (ringImage_.IsEmpty() || manager_ == nullptr || IsEmptyRect(pos_)) return;
  const ImageDescription* description = manager_->DrawDescriptionFor(ringImage_.Data(), nullptr);
  if (description == nullptr) return;
  const ImageInfo* image = manager_->ImageByNameOrLoad(
      description->imageName.Data(),
      description->resType.IsEmpty() ? nullptr : description->resType.Data(), description->mask,
      nullptr);
  if (image == nullptr || image->width <= 0 || image->height <= 0) return;

  cairo_t* cr = dc.Cairo();
  CairoStateScope state(cr);
  RECT visible;
  // The clip keeps the turned image's corners, which reach past pos_ while rotated, inside the
  // visible part of the control.
  if (!IntersectRects(visible, pos_, paintRect_)) return;
  cairo_rectangle(cr, visible.left, visible.top, WidthOf(visible), HeightOf(visible));
  cairo_clip(cr);
  // The order is fixed: move to the centre, rotate, then scale image pixels to the control size,
  // and place the source at minus half the image size so its centre sits on the origin. Example: a
  // 32x32 image in a 64x48 control is scaled by 2 and 1.5.
  cairo_translate(cr, (pos_.left + pos_.right) / 2.0, (pos_.top + pos_.bottom) / 2.0);
  cairo_rotate(cr, angle_ * std::numbers::pi / 180.0);
  cairo_scale(cr, static_cast<double>(pos_.Width()) / image->width,
              static_cast<double>(pos_.Height()) / image->height);
  cairo_set_source_surface(cr, image->bitmap.get(), -image->width / 2.0, -image->height / 2.0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // fade is taken as 0–255 and mapped to an alpha of 0–1.
  cairo_paint_with_alpha(cr, description->fade / 255.0);
}

}  // namespace Nimbo
