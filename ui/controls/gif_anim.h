// CGifAnimUI: plays an animated GIF ("bkimage": a skin image name, file or resource)
// stretched over the control, each frame shown for its own delay on the frame timer.
// "autoplay" (default true) starts playing once attached; "autosize" makes the GIF's
// size the control's fixed size. A GIF that cannot be read (damaged, cut short, too
// large) shows nothing.
#pragma once

#include <optional>

#include "ui/engine/control.h"
#include "ui/render/gif_frames.h"

namespace Nimbo {

class CGifAnimUI : public CControlUI {
 public:
  static constexpr UINT kFrameTimerId = 1;

  CGifAnimUI();
  ~CGifAnimUI() override;

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Loads the GIF and, with autoplay, starts playing.
  void InitSelf() override;
  // Hidden: the frames stop; shown again: they go on with autoplay.
  void SetVisible(bool visible = true) override;
  void HandleEvent(UIEvent& event) override;
  // "bkimage", "autoplay", "autosize"; others as CControlUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // With autosize, the GIF's size.
  CUISize DesiredSize(SIZE available) override;
  void PaintBackgroundImage(Canvas& dc) override;

  // ---- Playing --------------------------------------------------------------------------

  const CUIString& GetGifImage() const { return gifImage_; }
  // Stops playing and forgets the frames; they are read again when next needed.
  void SetGifImage(const UIChar* image);
  bool IsAutoPlay() const { return autoPlay_; }
  void SetAutoPlay(bool autoPlay);
  bool IsAutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  // Starts at the current frame; false without a manager or with a single frame.
  bool PlayGif();
  void PauseGif();
  // Pauses and goes back to the first frame.
  void StopGif();
  bool IsPlaying() const { return playing_; }

  // Reads the GIF unless done already; false when it cannot be had.
  bool LoadGif();
  int FrameCount() const;
  int CurrentFrame() const { return frame_; }
  // Milliseconds frame `index` is shown; 0 for no such frame.
  int FrameDelay(int index) const;

 private:
  void StartFrameTimer();

  CUIString gifImage_;
  bool autoPlay_ = true;
  bool autoSize_ = false;
  bool playing_ = false;
  bool loadTried_ = false;
  int frame_ = 0;
  std::optional<GifFrames> gif_;
};

}  // namespace Nimbo
