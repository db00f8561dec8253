// A clip that lasts as long as a scope: CRenderer::ClipToRect and ClipToRoundRect
// narrow a canvas's clip and remember how to undo it.
#pragma once

#include "ui/base/win_types.h"

namespace Nimbo {

class Canvas;

class ClipScope {
 public:
  ClipScope() = default;
  // Gives the canvas back its previous clip when the inner clip is in force.
  ~ClipScope();
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

  // Narrows the clip of `canvas` to `rect`, further limited to a rounded rectangle when
  // `round` has positive ellipse sizes. A scope already in use is ended first.
  void Begin(Canvas& canvas, const RECT& rect, const RECT& round = {}, int ellipseWidth = 0,
             int ellipseHeight = 0);
  // Selects the clip as it was before Begin; nothing before Begin.
  void UseOuter();
  // Selects the narrowed clip again; nothing before Begin.
  void UseInner();

  const RECT& Rect() const { return rect_; }
  bool IsInnerActive() const { return innerActive_; }

 private:
  bool IsRound() const;
  void PushInner();
  void PopInner();

  Canvas* canvas_ = nullptr;
  RECT rect_;
  RECT round_;
  int ellipseWidth_ = 0;
  int ellipseHeight_ = 0;
  bool innerActive_ = false;
};

}  // namespace Nimbo
