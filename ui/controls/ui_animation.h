// CUIAnimation: frame-stepped animations of a control, each on the control's own timer
// of the animation's id. The control hands its timer events to OnAnimationElapse and is
// called back when an animation starts, at every step and when it ends; a looping
// animation starts over, another one stops its timer and is dropped.
#pragma once

#include <vector>

#include "ui/base/win_types.h"

namespace Nimbo {

class CControlUI;

class IUIAnimation {
 public:
  // Starts (or restarts) animation `id`: `frames` steps, one every `elapse` ms; false
  // when the control has no manager to run its timer.
  virtual bool StartAnimation(UINT elapse, int frames, int id = 0, bool loop = false) = 0;
  virtual void StopAnimation(int id = 0) = 0;
  virtual bool IsAnimationRunning(int id = 0) const = 0;
  // The last frame stepped to (0 before the first step); -1 when not running.
  virtual int CurrentFrame(int id = 0) const = 0;
  // Called by the control for each of its timer events with the animation's id.
  virtual void OnAnimationElapse(int id) = 0;

  virtual void OnAnimationStart(int id, bool firstLoop) = 0;
  virtual void OnAnimationStep(int frames, int currentFrame, int id) = 0;
  virtual void OnAnimationStop(int id) = 0;

 protected:
  ~IUIAnimation() = default;
};

class CUIAnimation : public IUIAnimation {
 public:
  explicit CUIAnimation(CControlUI* owner);
  CUIAnimation(const CUIAnimation&) = delete;
  CUIAnimation& operator=(const CUIAnimation&) = delete;

  bool StartAnimation(UINT elapse, int frames, int id = 0, bool loop = false) override;
  void StopAnimation(int id = 0) override;
  bool IsAnimationRunning(int id = 0) const override;
  int CurrentFrame(int id = 0) const override;
  void OnAnimationElapse(int id) override;

  // The callbacks do nothing unless the owner overrides them.
  void OnAnimationStart(int id, bool firstLoop) override;
  void OnAnimationStep(int frames, int currentFrame, int id) override;
  void OnAnimationStop(int id) override;

 protected:
  ~CUIAnimation();

 private:
  struct Animation {
    int id = 0;
    int frames = 0;
    int currentFrame = 0;
    bool loop = false;
  };
  Animation* Find(int id);
  const Animation* Find(int id) const;

  CControlUI* owner_;
  std::vector<Animation> animations_;
};

}  // namespace Nimbo
