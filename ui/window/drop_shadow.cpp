/*
 * Holds a shadow's settings behind setters that check ranges. A rejected value returns false and
 * leaves the field unchanged. Spread and offsets must stay within ±35 so that they fit int8_t,
 * softness must be 0 to 35, and strength 0 to 255. Setting an image switches on image mode, and
 * nothing here switches it off. CopySettingsTo replays the settings through the other shadow's
 * setters.
 */
#include "ui/window/drop_shadow.h"

namespace Nimbo {

namespace {

// The one bound for spread, both offsets and the top of the softness range.
constexpr int kMaxReach = 35;

bool InReach(int value) {
  return value >= -kMaxReach && value <= kMaxReach;
}

}  // namespace

bool CShadowUI::EnableShadow(bool on) {
  enabled_ = on;
  return true;
}

bool CShadowUI::SetSpread(int size) {
  if (!InReach(size)) return false;
  size_ = static_cast<int8_t>(size);
  return true;
}

bool CShadowUI::SetSoftness(int sharpness) {
  if (sharpness < 0 || sharpness > kMaxReach) return false;
  sharpness_ = static_cast<uint8_t>(sharpness);
  return true;
}

bool CShadowUI::SetStrength(int darkness) {
  if (darkness < 0 || darkness > 255) return false;
  darkness_ = static_cast<uint8_t>(darkness);
  return true;
}

bool CShadowUI::SetOffset(int x, int y) {
  if (!InReach(x) || !InReach(y)) return false;
  xOffset_ = static_cast<int8_t>(x);
  yOffset_ = static_cast<int8_t>(y);
  return true;
}

bool CShadowUI::SetTint(DWORD color) {
  color_ = color;
  return true;
}

bool CShadowUI::SetShadowImage(const UIChar* image) {
  if (image == nullptr) return false;
  image_ = image;
  // Once an image is set, imageMode_ stays true for the object's life.
  imageMode_ = true;
  return true;
}

bool CShadowUI::SetImageCorners(int left, int top, int right, int bottom) {
  if (left < 0 || top < 0 || right < 0 || bottom < 0) return false;
  corner_ = CUIRect(left, top, right, bottom);
  return true;
}

bool CShadowUI::CopySettingsTo(CShadowUI& other) const {
  // In image mode only the image, corners and spread are copied; softness, strength, tint and
  // offsets stay as the target had them. The values passed the same checks when they were set, so
  // the setters' results are not tested.
  if (imageMode_) {
    other.SetShadowImage(image_.Data());
    other.SetImageCorners(corner_.left, corner_.top, corner_.right, corner_.bottom);
    other.SetSpread(size_);
  } else {
    other.SetSpread(size_);
    other.SetSoftness(sharpness_);
    other.SetStrength(darkness_);
    other.SetTint(color_);
    other.SetOffset(xOffset_, yOffset_);
  }
  other.EnableShadow(enabled_);
  return true;
}

}  // namespace Nimbo
