/*
 * Reads the GIF lazily, once per image, with loadTried_ preventing repeated reads. It plays by
 * re-arming one frame timer with each frame's own delay. The timer handler advances frame_ and
 * repaints, and PaintBackgroundImage stretches the current frame over the control. Changing
 * bkimage, hiding the control or pausing stops the timer, while autoplay restarts it on init and
 * on show.
 */
#include "ui/controls/gif_anim.h"

#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/image_description.h"
#include "ui/render/renderer.h"

namespace Nimbo {

CGifAnimUI::CGifAnimUI() = default;
CGifAnimUI::~CGifAnimUI() = default;

const UIChar* CGifAnimUI::ClassName() const {
  return L"GifAnimUI";
}

void* CGifAnimUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"GifAnim")) return this;
  return CControlUI::QueryInterfaceByName(name);
}

void CGifAnimUI::InitSelf() {
  CControlUI::InitSelf();
  // Playing is tried only when the GIF could be read.
  if (LoadGif() && autoPlay_) PlayGif();
}

void CGifAnimUI::SetVisible(bool visible) {
  CControlUI::SetVisible(visible);
  if (!visible) {
    PauseGif();
  } else if (autoPlay_) {
    PlayGif();
  }
}

void CGifAnimUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"bkimage")) {
    SetGifImage(value);
  } else if (NameIs(name, L"autoplay")) {
    SetAutoPlay(ParseBoolValue(value));
  } else if (NameIs(name, L"autosize")) {
    SetAutoSize(ParseBoolValue(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

void CGifAnimUI::SetGifImage(const UIChar* image) {
  if (image == nullptr) image = L"";
  // Setting the same image again keeps the frames, the current frame and any playback.
  if (gifImage_ == image) return;
  PauseGif();
  gifImage_ = image;
  gif_.reset();
  // Clearing the flag lets the next LoadGif read the new image. The parent relayout is needed
  // because autosize depends on the GIF's size.
  loadTried_ = false;
  frame_ = 0;
  RequestParentLayout();
  Invalidate();
}

void CGifAnimUI::SetAutoPlay(bool autoPlay) {
  autoPlay_ = autoPlay;
}

void CGifAnimUI::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  RequestParentLayout();
}

bool CGifAnimUI::LoadGif() {
  // A failed read is not repeated until the image changes. The result, or its absence, stays in
  // gif_.
  if (!loadTried_) {
    loadTried_ = true;
    ImageDescription record;
    CRenderer::ParseImageDescription(record, gifImage_.Data(), nullptr);
    const SkinFileBytes file = CRenderer::ReadImageBytes(
        record.imageName.Data(), record.resType.IsEmpty() ? nullptr : record.resType.Data());
    if (file) gif_ = DecodeGifFrames(file.bytes.data(), file.bytes.size());
  }
  return gif_.has_value();
}

int CGifAnimUI::FrameCount() const {
  return gif_ ? static_cast<int>(gif_->frames.size()) : 0;
}

int CGifAnimUI::FrameDelay(int index) const {
  if (index < 0 || index >= FrameCount()) return 0;
  return gif_->delays[static_cast<size_t>(index)];
}

bool CGifAnimUI::PlayGif() {
  if (playing_) return true;
  // A single-frame GIF is still painted but never timed. Without a manager there is no timer to
  // start.
  if (manager_ == nullptr || !LoadGif() || FrameCount() < 2) return false;
  playing_ = true;
  StartFrameTimer();
  return true;
}

void CGifAnimUI::PauseGif() {
  if (!playing_) return;
  playing_ = false;
  if (manager_ != nullptr) manager_->StopTimer(this, kFrameTimerId);
}

void CGifAnimUI::StopGif() {
  PauseGif();
  frame_ = 0;
  Invalidate();
}

void CGifAnimUI::StartFrameTimer() {
  // Restarting the timer sets its interval to the current frame's delay, since frames can differ.
  manager_->StopTimer(this, kFrameTimerId);
  manager_->StartTimer(this, kFrameTimerId, static_cast<UINT>(FrameDelay(frame_)));
}

void CGifAnimUI::HandleEvent(UIEvent& event) {
  if (event.type == UIEventType::Timer && event.wParam == kFrameTimerId) {
    if (!playing_ || FrameCount() == 0) return;
    // Wraps after the last frame, e.g. with 5 frames, 4 goes to 0.
    frame_ = (frame_ + 1) % FrameCount();
    StartFrameTimer();
    Invalidate();
    return;
  }
  CControlUI::HandleEvent(event);
}

CUISize CGifAnimUI::DesiredSize(SIZE available) {
  if (autoSize_ && LoadGif()) return ScaleSize(CUISize(gif_->width, gif_->height));
  return CControlUI::DesiredSize(available);
}

void CGifAnimUI::PaintBackgroundImage(Canvas& dc) {
  CControlUI::PaintBackgroundImage(dc);
  // Draws nothing over the background when the GIF cannot be read or frame_ has no frame.
  if (!LoadGif() || frame_ >= FrameCount()) return;
  NineGrid grid;
  grid.source = RECT{0, 0, gif_->width, gif_->height};
  // Zero corners make the nine-grid a plain stretch of the whole frame over pos_.
  grid.corner = RECT{0, 0, 0, 0};
  grid.alpha = true;
  CRenderer::DrawNineGrid(dc, gif_->frames[static_cast<size_t>(frame_)].get(), pos_, paintRect_,
                          grid);
}

}  // namespace Nimbo
