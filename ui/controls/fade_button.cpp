/*
 * Drives the cross-fade from HandleEvent. A change in the button's hot bit starts one of two
 * animation ids. The CUIAnimation callbacks move alpha_ from kFirstAlpha up to 255. While either
 * id runs, PaintStateImages reads alpha_ and fadingIn_ to blend the outgoing and incoming images.
 */
#include "ui/controls/fade_button.h"

#include "ui/core/attribute_values.h"

namespace Nimbo {

CFadeButtonUI::CFadeButtonUI() : CUIAnimation(this) {}

const UIChar* CFadeButtonUI::ClassName() const {
  return L"FadeButtonUI";
}

void* CFadeButtonUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"FadeButton")) return this;
  return CButtonUI::QueryInterfaceByName(name);
}

bool CFadeButtonUI::IsFading() const {
  return IsAnimationRunning(kFadeInId) || IsAnimationRunning(kFadeOutId);
}

void CFadeButtonUI::HandleEvent(UIEvent& event) {
  // The frame timers of the two fades are used up here and never reach the button's own handling.
  if (event.type == UIEventType::Timer &&
      (event.wParam == kFadeInId || event.wParam == kFadeOutId)) {
    OnAnimationElapse(static_cast<int>(event.wParam));
    return;
  }
  // The hot bit is read before and after the button handles the event, so only a real enter or
  // leave starts a fade.
  const bool wasHot = (buttonState_ & kButtonHot) != 0;
  CButtonUI::HandleEvent(event);
  const bool hot = (buttonState_ & kButtonHot) != 0;
  // Nothing to fade to without a hot image.
  if (hot == wasHot || hotImage_.IsEmpty()) return;
  StartFade(hot ? kFadeInId : kFadeOutId);
}

void CFadeButtonUI::StartFade(int id) {
  // Stopping the opposite fade first lets a quick leave after an enter turn the fade around
  // instead of running both ids.
  StopAnimation(id == kFadeInId ? kFadeOutId : kFadeInId);
  fadingIn_ = id == kFadeInId;
  StartAnimation(kFadeElapse, kFadeFrames, id);
}

void CFadeButtonUI::PaintStateImages(Canvas& dc) {
  // Pushed and disabled states take precedence over a fade and show the button's own image.
  if (!IsFading() || (buttonState_ & (kButtonPushed | kButtonDisabled)) != 0) {
    CButtonUI::PaintStateImages(dc);
    return;
  }
  const CUIString& outgoing = fadingIn_ ? normalImage_ : hotImage_;
  const CUIString& incoming = fadingIn_ ? hotImage_ : normalImage_;
  CUIString fade;
  if (!outgoing.IsEmpty()) {
    fade.Format(L"fade='%d'", 255 - alpha_);
    DrawImage(dc, outgoing.Data(), fade.Data());
  }
  if (!incoming.IsEmpty()) {
    fade.Format(L"fade='%d'", alpha_);
    DrawImage(dc, incoming.Data(), fade.Data());
  }
}

void CFadeButtonUI::OnAnimationStart(int /*id*/, bool /*firstLoop*/) {
  alpha_ = kFirstAlpha;
  Invalidate();
}

void CFadeButtonUI::OnAnimationStep(int frames, int currentFrame, int /*id*/) {
  // Integer steps, e.g. 7 frames at frame 3: 10 + 245 * 3 / 7 = 10 + 105 = 115.
  alpha_ = kFirstAlpha + (255 - kFirstAlpha) * currentFrame / frames;
  Invalidate();
}

void CFadeButtonUI::OnAnimationStop(int /*id*/) {
  alpha_ = 255;
  Invalidate();
}

}  // namespace Nimbo
