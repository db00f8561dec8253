// CEditUI: a single-line text input. The framework draws it like a label (text, grey
// hint text, password dots); while it has the keyboard focus a native "Edit" window
// (CEditWnd) lies exactly over its text area, so typing, caret, selection, clipboard and
// input methods are the system's, and every change comes back as "textchanged".
#pragma once

#include "ui/base/win_constants.h"
#include "ui/controls/label.h"
#include "ui/controls/native_edit_wnd.h"

namespace Nimbo {

class CEditUI;

// Bits of an edit box's state.
inline constexpr UINT kEditFocused = 0x01;
inline constexpr UINT kEditDisabled = 0x04;
inline constexpr UINT kEditHot = 0x08;

// The native overlay of a focused CEditUI: closes itself when it loses the focus and
// deletes itself after its last message.
class CEditWnd : public CNativeEditWndFor<CEditUI> {
 public:
  explicit CEditWnd(CEditUI* owner) : CNativeEditWndFor(owner) {}
  ~CEditWnd() override;

  // Creates the native window over the owner's text area and hands it the owner's
  // text, font, limit and flags; then focuses it with the caret at the end.
  void Init();
  // Where the native window goes: the owner's text area (the font's height, centred)
  // clipped by every ancestor; empty when an ancestor hides it.
  RECT EditArea() const;

  const UIChar* WindowClassName() const override;
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The brush answering WM_CTLCOLOREDIT, null for the system's colours.
  HBRUSH NativeBrush(Canvas* dc);

  HBRUSH nativeBrush_ = nullptr;
  bool translucentBrush_ = false;
};

class CEditUI : public CLabelUI {
 public:
  // Text padding 4,3,4,3 on opaque white.
  CEditUI();
  ~CEditUI() override;

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // kControlFlagTabStop | kControlFlagSetCursor while enabled.
  UINT ControlFlags() const override;
  // Always stores and repaints; also replaces the native window's text.
  void SetText(const UIChar* text) override;
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void Move(int dx, int dy, bool invalidate = true) override;
  // Hiding closes the native window by taking the focus away.
  void SetVisible(bool visible = true) override;
  void SetParentVisibility(bool visible) override;
  void SetEnabled(bool enabled = true) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // Without a fixed height: (fixed width, the font's text height + 6), both scaled.
  CUISize DesiredSize(SIZE available) override;
  void PaintStateImages(Canvas& dc) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- Edit -----------------------------------------------------------------------------

  int GetMaxChar() const { return maxChar_; }
  void SetMaxChar(int maxChar);
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  bool IsPasswordMode() const { return passwordMode_; }
  void SetPasswordMode(bool passwordMode);
  UIChar GetPasswordChar() const { return passwordChar_; }
  void SetPasswordChar(UIChar passwordChar);
  bool IsNumberOnly() const { return (extraStyle_ & ES_NUMBER) != 0; }
  void SetNumberOnly(bool numberOnly);
  const CUIString& GetTipValue() const { return tipValue_; }
  void SetTipValue(const UIChar* tip);
  DWORD GetTipValueColor() const { return tipValueColor_; }
  void SetTipValueColor(DWORD color);
  DWORD GetNativeBkColor() const { return nativeBkColor_; }
  void SetNativeBkColor(DWORD color);
  UINT GetEditState() const { return editState_; }
  // The native window while editing, else null.
  HWND NativeWindow() const { return editWindow_.Handle(); }

 private:
  friend class CEditWnd;
  friend class CNativeEditWndFor<CEditUI>;

  NativeEditSlot<CEditWnd> editWindow_;
  int maxChar_ = 255;
  bool readOnly_ = false;
  bool passwordMode_ = false;
  UIChar passwordChar_ = L'*';
  UINT editState_ = 0;
  CUIString normalImage_;
  CUIString hotImage_;
  CUIString focusedImage_;
  CUIString disabledImage_;
  CUIString tipValue_;
  DWORD tipValueColor_ = 0xFFBAC0C5;
  DWORD nativeBkColor_ = 0xFFFFFFFF;
  UINT extraStyle_ = 0;
};

}  // namespace Nimbo
