// CAnimationTabLayoutUI: a tab layout that slides the newly selected page in from the
// side (or from below or above with "animation_direction" "vertical"): from the right
// or below when moving forward through the pages, from the left or above going back.
#pragma once

#include "ui/controls/tab_layout.h"
#include "ui/controls/ui_animation.h"

namespace Nimbo {

class CAnimationTabLayoutUI : public CTabLayoutUI, public CUIAnimation {
 public:
  // The slide: its timer id, step and number of steps.
  static constexpr int kSlideAnimationId = 1;
  static constexpr UINT kSlideElapse = 10;
  static constexpr int kSlideFrames = 15;

  CAnimationTabLayoutUI();

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Keeps a sliding page where the slide has got to.
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;

  using CTabLayoutUI::SelectItem;
  // Selects as the tab layout does, then slides the new page in.
  bool SelectItem(int index) override;

  bool IsVerticalSlide() const { return vertical_; }

  // ---- CUIAnimation -----------------------------------------------------------------

  void OnAnimationStart(int id, bool firstLoop) override;
  void OnAnimationStep(int frames, int currentFrame, int id) override;
  void OnAnimationStop(int id) override;

 private:
  // The sliding page at `frame` of kSlideFrames.
  void PlaceSlidingPage(int frame);

  bool vertical_ = false;
  int slideSign_ = 1;  // +1: enters from the right or below
  CUIRect slideTarget_{0, 0, 0, 0};
  int slideFrame_ = 0;
  bool sliding_ = false;
};

}  // namespace Nimbo
