// CActiveXUI: a control that hosts an object named by a class id in a child window of
// its own (CActiveXWnd) at the control's rectangle, shown and hidden with the control.
// The object is created on the first layout, or at once when delay-create is off and a
// class id is known. Which class ids have an object is for subclasses to say
// (CreateHostedObject): this platform has no class registry and loads no modules, so a
// plain CActiveXUI stays empty and InstantiateControl answers false.
#pragma once

#include "ui/engine/control.h"
#include "ui/engine/window_wnd.h"
#include "ui/platform/automation.h"

namespace Nimbo {

class CActiveXUI;

// The child window a hosted object lives in: a plain window that paints nothing itself
// and swallows the mouse wheel, as the object's own widget takes its input. When the
// object hands the keyboard on (Tab past its last element, WM_NEXTDLGCTL), the focus
// moves to the control after (or before) its owner.
class CActiveXWnd : public CWindowWnd {
 public:
  explicit CActiveXWnd(CActiveXUI& owner) : owner_(owner) {}

  // Creates the window as a child of `parent` at `rect`, titled "UIActiveX".
  bool Init(HWND parent, const RECT& rect, bool visible);

  const UIChar* WindowClassName() const override;
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CActiveXUI& owner_;
};

class CActiveXUI : public CControlUI {
 public:
  CActiveXUI();
  // Releases the hosted object.
  ~CActiveXUI() override;

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  // The control for "ActiveX" (exact case).
  void* QueryInterfaceByName(const UIChar* name) override;
  // "clsid", "modulename", "delaycreate" (names case-sensitive); others as CControlUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // Creates the object on the first call, then moves the child window to the rectangle.
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void Move(int dx, int dy, bool invalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetParentVisibility(bool visible) override;
  // The object paints itself in its window; nothing is drawn here. Answers true.
  bool PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop) override;
  // A tab stop while an object is hosted: the keyboard reaches it through its window.
  UINT ControlFlags() const override;
  // Focus given to the control goes on to the hosted object's window.
  void HandleEvent(UIEvent& event) override;

  // ---- ActiveX --------------------------------------------------------------------------

  // "{…}" is read as a class id, anything else as a ProgID (at most 99 characters are
  // looked at); then CreateHostedControl with the id.
  bool CreateHostedControl(const UIChar* text);
  // False for the null id. Stores the id, forgets any earlier creation and creates at
  // once unless delay-create is set.
  bool CreateHostedControl(const CLSID& clsid);
  // E_POINTER for a null `object`, E_PENDING while nothing is hosted, else the object's
  // QueryInterface.
  HRESULT QueryHostedControl(REFIID iid, void** object);
  const CLSID& ClassId() const { return clsid_; }
  const CUIString& GetModuleName() const { return moduleName_; }
  void SetModuleName(const UIChar* name);
  // The child window of the hosted object; null while nothing is hosted.
  HWND HostWindow() const;
  bool IsCreated() const { return created_; }

  // Default true.
  virtual bool IsDelayCreate() const;
  // Turning it off creates at once when a class id is set and nothing was created yet.
  virtual void SetDelayCreate(bool delayCreate = true);
  virtual bool KeepsObjectOpen() const;
  // Kept for the contract: the hosted objects here live in the child window, so release
  // always ends them.
  virtual void SetKeepObjectOpen(bool keepOpen);
  // Lets the object go and destroys the child window.
  virtual void ReleaseHostedControl();
  // Releases what was hosted, then creates the object for the class id in a new child
  // window of the paint window; false when nothing provides it. Without a paint window
  // nothing happens (false) and the next layout tries again.
  virtual bool InstantiateControl();

 protected:
  // The object for the class id, living in `host`; null when no provider exists (the
  // default). The answer carries one reference, which the control keeps.
  virtual IUnknown* CreateHostedObject(HWND host);
  // Moves and shows or hides the child window as the control is placed.
  void PlaceHostWindow();

  CLSID clsid_;
  CUIString moduleName_;
  bool created_ = false;
  bool delayCreate_ = true;
  bool keepOpen_ = false;
  IUnknown* object_ = nullptr;
  CActiveXWnd* hostWindow_ = nullptr;
};

}  // namespace Nimbo
