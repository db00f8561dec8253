// CRichEditUI: a text editor of several lines. The framework draws the text (wrapped,
// scrolled by the container's bars, the grey hint "tipvalue" while empty, dots for a
// password); while it has the keyboard focus a native multi-line "Edit" window
// (CRichEditWnd) lies over its text area, so typing, caret, selection, clipboard and the
// input method are the system's. "textchanged" follows every change, "return" a Return
// the editor does not take ("wantreturn" off, or Ctrl+Return without
// "wantctrlreturn"), "scroll" a scroll of the drawn text. The text is plain: "rich" is
// kept but formats nothing. A password editor has one line, as passwords do.
#pragma once

#include "ui/controls/container.h"
#include "ui/controls/input_state_images.h"
#include "ui/controls/native_edit_wnd.h"

namespace Nimbo {

class CRichEditUI;

// The native overlay of a focused CRichEditUI: closes itself when it loses the focus and
// deletes itself after its last message.
class CRichEditWnd : public CNativeEditWndFor<CRichEditUI> {
 public:
  explicit CRichEditWnd(CRichEditUI* owner) : CNativeEditWndFor(owner) {}
  ~CRichEditWnd() override;

  // Creates the native window over the owner's text area with the owner's text, font,
  // limit and flags, and focuses it with the caret at the end.
  void Init();

  const UIChar* WindowClassName() const override;
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Whether the editor takes this Return itself (a line break) or leaves it to "return".
  bool TakesReturn() const;

  HBRUSH brush_ = nullptr;
};

class CRichEditUI : public CContainerUI {
 public:
  // Several lines, Return typing a line break, at most 30000 characters; text padding
  // 4,3,4,3 on opaque white.
  CRichEditUI();
  ~CRichEditUI() override;

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  UINT ControlFlags() const override;
  // Stores, repaints and replaces the native window's text.
  void SetText(const UIChar* text) override;
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetEnabled(bool enabled = true) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintStateImages(Canvas& dc) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- Rich edit ------------------------------------------------------------------------

  bool IsMultiLine() const { return multiLine_; }
  void SetMultiLine(bool multiLine);
  bool IsWantTab() const { return wantTab_; }
  void SetWantTab(bool want) { wantTab_ = want; }
  bool IsWantReturn() const { return wantReturn_; }
  void SetWantReturn(bool want) { wantReturn_ = want; }
  bool IsWantCtrlReturn() const { return wantCtrlReturn_; }
  void SetWantCtrlReturn(bool want) { wantCtrlReturn_ = want; }
  bool IsRich() const { return rich_; }
  bool IsTransparent() const { return transparent_; }
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  bool IsPasswordMode() const { return password_; }
  void SetPasswordMode(bool password);
  int GetMaxChar() const { return maxChar_; }
  // Also the native window's limit; a longer text keeps its characters.
  void SetMaxChar(int maxChar);
  int GetFont() const { return font_; }
  DWORD GetTextColor() const { return textColor_; }
  const CUIString& GetTipValue() const { return tipValue_; }
  // The native window while editing, else null.
  HWND NativeWindow() const { return editWindow_.Handle(); }
  // Where the text goes: the client area less the text padding.
  CUIRect TextArea() const;

 private:
  friend class CRichEditWnd;
  friend class CNativeEditWndFor<CRichEditUI>;

  UINT DrawStyle() const;
  // The drawn text's height, and the scroll range it makes.
  void UpdateTextRange();

  NativeEditSlot<CRichEditWnd> editWindow_;
  bool multiLine_ = true;
  bool wantTab_ = false;
  bool wantReturn_ = true;
  bool wantCtrlReturn_ = false;
  bool rich_ = true;
  bool transparent_ = false;
  bool readOnly_ = false;
  bool password_ = false;
  bool hot_ = false;
  int maxChar_ = 30000;
  int font_ = -1;
  UINT align_ = DT_LEFT;
  DWORD textColor_ = 0;
  DWORD disabledTextColor_ = 0;
  CUIRect textPadding_{4, 3, 4, 3};
  CUIString tipValue_;
  DWORD tipValueColor_ = 0xFFBAC0C5;
  UINT tipValueAlign_ = DT_LEFT;
  InputStateImages images_;
};

}  // namespace Nimbo
