/*
 * Keeps one narrowed clip on a canvas that can be switched off and on and is removed on
 * destruction. It is two pushes when both ellipse sizes are positive, popped in reverse.
 */
#include "ui/render/clip_scope.h"

#include "ui/base/canvas.h"

namespace Nimbo {

ClipScope::~ClipScope() {
  if (innerActive_) PopInner();
}

void ClipScope::Begin(Canvas& canvas, const RECT& rect, const RECT& round, int ellipseWidth,
                      int ellipseHeight) {
  // Pops with the old settings before they are replaced, so as many clips are removed as were
  // pushed.
  if (innerActive_) PopInner();
  canvas_ = &canvas;
  rect_ = rect;
  round_ = round;
  ellipseWidth_ = ellipseWidth;
  ellipseHeight_ = ellipseHeight;
  PushInner();
}

void ClipScope::UseOuter() {
  if (innerActive_) PopInner();
}

void ClipScope::UseInner() {
  if (canvas_ != nullptr && !innerActive_) PushInner();
}

bool ClipScope::IsRound() const {
  return ellipseWidth_ > 0 && ellipseHeight_ > 0;
}

void ClipScope::PushInner() {
  canvas_->PushClip(rect_);
  if (IsRound()) canvas_->PushRoundClip(round_, ellipseWidth_, ellipseHeight_);
  innerActive_ = true;
}

void ClipScope::PopInner() {
  if (IsRound()) canvas_->PopClip();
  canvas_->PopClip();
  innerActive_ = false;
}

}  // namespace Nimbo
