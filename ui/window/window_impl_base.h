// WindowImplBase: the base of an application's skinned top-level window. It builds the
// window's control tree from a skin when the window is created and implements the
// borderless frame: hit testing from the caption area and the size box, the maximised
// size from the monitor's work area, the round-corner region, the standard window
// buttons ("closebtn", "minbtn", "maxbtn", "restorebtn") and the routing of
// notifications to handlers by name.
#pragma once

#include "ui/base/win_types.h"
#include "ui/builder/skin_builder.h"
#include "ui/core/ui_string.h"
#include "ui/engine/paint_manager.h"
#include "ui/engine/ui_event.h"
#include "ui/engine/window_wnd.h"
#include "ui/window/notify_pump.h"

namespace Nimbo {

// A source of control texts by id; no window of the framework supplies texts.
class IQueryControlText {
 public:
  virtual const UIChar* QueryControlText(const UIChar* id, const UIChar* type) = 0;

 protected:
  ~IQueryControlText() = default;
};

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback,
                       public IQueryControlText {
 public:
  WindowImplBase() = default;

  // ---- CWindowWnd ---------------------------------------------------------------------

  // CS_DBLCLKS: a double click on the caption maximises and restores.
  UINT ClassStyle() const override;
  // The handlers below, then the paint manager, then the previous procedure.
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Detaches the window from its manager and lets the manager forget the root.
  void AfterLastMessage(HWND window) override;
  ~WindowImplBase() override = default;

  // ---- Hooks --------------------------------------------------------------------------

  virtual void Prepare() {}
  // Once, after the skin's tree is attached.
  virtual void AfterSkinLoaded() {}
  // The window buttons, by the sender's name.
  virtual void HandleClick(UINotify& notify);
  // True when the control and every ancestor are plain labels or layouts: the caption
  // drags the window only over those.
  virtual bool IsStaticControl(CControlUI* control);
  // Empty: SkinFile names a skin file; otherwise SkinFile is a resource id of this type.
  virtual CUIString SkinType() { return CUIString(); }
  virtual CUIString SkinFile() = 0;
  virtual const UIChar* ManagerName() { return nullptr; }
  // The answer of the pre-dispatch filter for Return and Escape (1 for Escape).
  virtual LRESULT DefaultKeyResult(WPARAM key);

  // Each handler sets `handled` to false to pass the message on.
  virtual LRESULT HandleClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleNcActivate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleNcCalcSize(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleNcPaint(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleNcHitTest(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleGetMinMaxInfo(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleMouseWheel(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleMouseHover(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleSize(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleChar(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleKeyDown(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleKillFocus(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleSetFocus(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleLButtonUp(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleMouseMove(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  // The window's style without WS_CAPTION.
  virtual DWORD CurrentStyle() const;

  // ---- CNotifyPump, INotifyUI, IMessageFilterUI, IDialogBuilderCallback ---------------

  const NotifyMessageTable* MessageTable() const override;
  void ReceiveNotification(UINotify& notify) override;
  LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  CControlUI* CreateCustomControl(const UIChar* name) override;
  const UIChar* QueryControlText(const UIChar* id, const UIChar* type) override;

  CPaintManagerUI& Manager() { return manager_; }

 protected:
  CPaintManagerUI manager_;

 private:
  void ShowWindowButtons(bool maximised);
};

}  // namespace Nimbo
