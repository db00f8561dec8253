/*
 * Keeps the running animations of one owner control, each tied to a timer in the owner's manager
 * whose id is the animation id. StartAnimation registers the timer and the entry, each timer event
 * reaches OnAnimationElapse, which advances the frame and calls the step callback, and
 * StopAnimation drops the entry and its timer.
 */
#include "ui/controls/ui_animation.h"

#include "ui/engine/control.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo {

CUIAnimation::CUIAnimation(CControlUI* owner) : owner_(owner) {}

// The owner's timers end with the owner (its manager forgets them).
CUIAnimation::~CUIAnimation() = default;

bool CUIAnimation::StartAnimation(UINT elapse, int frames, int id, bool loop) {
  // Restarting stops the running animation first, with its OnAnimationStop, so ids stay unique and
  // counting starts again at 0.
  StopAnimation(id);
  CPaintManagerUI* manager = owner_->GetManager();
  // On any failure nothing is added.
  if (manager == nullptr || frames <= 0) return false;
  if (!manager->StartTimer(owner_, static_cast<UINT>(id), elapse)) return false;
  animations_.push_back(Animation{id, frames, 0, loop});
  OnAnimationStart(id, true);
  return true;
}

void CUIAnimation::StopAnimation(int id) {
  // Unknown ids do nothing; the entry is erased before the timer stops and the stop callback runs.
  for (auto it = animations_.begin(); it != animations_.end(); ++it) {
    if (it->id != id) continue;
    animations_.erase(it);
    if (CPaintManagerUI* manager = owner_->GetManager()) {
      manager->StopTimer(owner_, static_cast<UINT>(id));
    }
    OnAnimationStop(id);
    return;
  }
}

bool CUIAnimation::IsAnimationRunning(int id) const {
  return Find(id) != nullptr;
}

int CUIAnimation::CurrentFrame(int id) const {
  const Animation* animation = Find(id);
  return animation == nullptr ? -1 : animation->currentFrame;
}

void CUIAnimation::OnAnimationElapse(int id) {
  Animation* animation = Find(id);
  if (animation == nullptr) return;
  // With 3 frames and no loop, the ticks step to 1, 2 and 3, and step 3 also stops. When looping,
  // the tick after step 3 resets to 0 and calls OnAnimationStart without a step.
  if (animation->currentFrame == animation->frames) {
    // Only a looping animation gets here: it starts over.
    animation->currentFrame = 0;
    OnAnimationStart(id, false);
    return;
  }
  // Values are copied out before the step callback, which may start or stop animations and so move
  // or erase this entry.
  const int frame = ++animation->currentFrame;
  const int frames = animation->frames;
  const bool last = frame == frames && !animation->loop;
  OnAnimationStep(frames, frame, id);
  if (last) StopAnimation(id);
}

void CUIAnimation::OnAnimationStart(int /*id*/, bool /*firstLoop*/) {}
void CUIAnimation::OnAnimationStep(int /*frames*/, int /*currentFrame*/, int /*id*/) {}
void CUIAnimation::OnAnimationStop(int /*id*/) {}

CUIAnimation::Animation* CUIAnimation::Find(int id) {
  for (Animation& animation : animations_) {
    if (animation.id == id) return &animation;
  }
  return nullptr;
}

const CUIAnimation::Animation* CUIAnimation::Find(int id) const {
  for (const Animation& animation : animations_) {
    if (animation.id == id) return &animation;
  }
  return nullptr;
}

}  // namespace Nimbo
