// CScrollBarUI: the framework's own scroll bar (two arrow buttons, a track, a thumb and a
// grip drawn on it), driven by the mouse with auto-repeat on a control timer. A bar owned
// by a container scrolls that container; a bar without an owner keeps its own position.
#pragma once

#include "ui/engine/control.h"

namespace Nimbo {

class CContainerUI;

class CScrollBarUI : public CControlUI {
 public:
  // Bits of the part states.
  static constexpr UINT kStateDisabled = 0x04;
  static constexpr UINT kStateHot = 0x08;
  static constexpr UINT kStatePushed = 0x10;
  static constexpr UINT kStateCaptured = 0x40;
  // The repeat timer of a held button, track or thumb.
  static constexpr UINT kRepeatTimerId = 10;
  static constexpr UINT kRepeatElapse = 50;

  // A vertical bar 16 wide.
  CScrollBarUI();

  // ---- CControlUI -------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Lays the parts out again.
  void SetPos(const RECT& rect, bool invalidate = true) override;
  // Stores and drops the focus; the owner's layout decides about the rest.
  void SetVisible(bool visible = true) override;
  void SetEnabled(bool enabled = true) override;
  // Focuses the owner instead when there is one.
  void SetFocus() override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  bool PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop) override;

  // ---- Scrolling --------------------------------------------------------------------

  CContainerUI* GetOwner() const { return owner_; }
  void SetOwner(CContainerUI* owner) { owner_ = owner; }
  bool IsHorizontal() const { return horizontal_; }
  // A bar turned horizontal without a fixed height gets 16 (and the other way round).
  void SetHorizontal(bool horizontal = true);
  int GetScrollRange() const { return range_; }
  // Negative ranges become 0; the position is pulled into the range.
  void SetScrollRange(int range);
  int GetScrollPos() const { return scrollPos_; }
  // Clamped into [0, range].
  void SetScrollPos(int pos);
  int GetLineSize() const { return lineSize_; }
  void SetLineSize(int size) { lineSize_ = size; }
  bool IsShowButton1() const { return showButton1_; }
  void SetShowButton1(bool show);
  bool IsShowButton2() const { return showButton2_; }
  void SetShowButton2(bool show);

  // The parts as last laid out; the thumb is empty when there is no room for it.
  const CUIRect& Button1Rect() const { return button1Rect_; }
  const CUIRect& Button2Rect() const { return button2Rect_; }
  const CUIRect& ThumbRect() const { return thumbRect_; }
  UINT Button1State() const { return button1State_; }
  UINT Button2State() const { return button2State_; }
  UINT ThumbState() const { return thumbState_; }

  // ---- Images -----------------------------------------------------------------------

  void SetBkNormalImage(const UIChar* image);
  void SetBkHotImage(const UIChar* image);
  void SetBkPushedImage(const UIChar* image);
  void SetBkDisabledImage(const UIChar* image);
  void SetButton1NormalImage(const UIChar* image);
  void SetButton1HotImage(const UIChar* image);
  void SetButton1PushedImage(const UIChar* image);
  void SetButton1DisabledImage(const UIChar* image);
  void SetButton2NormalImage(const UIChar* image);
  void SetButton2HotImage(const UIChar* image);
  void SetButton2PushedImage(const UIChar* image);
  void SetButton2DisabledImage(const UIChar* image);
  void SetThumbNormalImage(const UIChar* image);
  void SetThumbHotImage(const UIChar* image);
  void SetThumbPushedImage(const UIChar* image);
  void SetThumbDisabledImage(const UIChar* image);
  void SetRailNormalImage(const UIChar* image);
  void SetRailHotImage(const UIChar* image);
  void SetRailPushedImage(const UIChar* image);
  void SetRailDisabledImage(const UIChar* image);

 private:
  // The four state pictures of one part.
  struct PartImages {
    CUIString normal;
    CUIString hot;
    CUIString pushed;
    CUIString disabled;
    // The picture for `state`: disabled, else pushed, else hot; null when that one is
    // not set.
    const CUIString* ForState(UINT state) const;
  };

  void StoreImage(CUIString& field, const UIChar* image);
  // One line or one page back (toward 0) or forward, through the owner when there is one.
  void LineStep(bool forward);
  void PageStep(bool forward);
  // The pointer lies before (true) or after the thumb along the axis.
  bool IsBeforeThumb(POINT point) const;
  bool IsAfterThumb(POINT point) const;
  void SendScroll();
  void PaintBackgroundState(Canvas& dc);
  // A button or the thumb: its state picture, else its normal one, else a plain frame.
  void PaintPart(Canvas& dc, const CUIRect& part, UINT state, const PartImages& images);
  void PaintGrip(Canvas& dc);
  // "dest='l,t,r,b'" of `part` relative to the bar, in 96-DPI units.
  void FormatPartModify(const RECT& part);

  bool horizontal_ = false;
  int range_ = 100;
  int scrollPos_ = 0;
  int lineSize_ = 8;
  CContainerUI* owner_ = nullptr;
  POINT pressPoint_{0, 0};
  int pressScrollPos_ = 0;
  int dragOffset_ = 0;
  int repeatCount_ = 0;
  PartImages bkImages_;
  bool showButton1_ = true;
  CUIRect button1Rect_{0, 0, 0, 0};
  UINT button1State_ = 0;
  PartImages button1Images_;
  bool showButton2_ = true;
  CUIRect button2Rect_{0, 0, 0, 0};
  UINT button2State_ = 0;
  PartImages button2Images_;
  CUIRect thumbRect_{0, 0, 0, 0};
  UINT thumbState_ = 0;
  PartImages thumbImages_;
  PartImages railImages_;
  CUIString partModify_;
};

}  // namespace Nimbo
