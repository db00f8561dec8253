// CControlUI: the base of every element of a skinned window. It holds what all controls
// share (name, text, rectangle, size limits, state, decoration, markup attributes) and
// the painting skeleton and default event handling that subclasses build on. Lengths
// are stored in 96-DPI units; the getters that say so scale them by the manager's DPI.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/base/win_types.h"
#include "ui/core/delegate_list.h"
#include "ui/core/geometry.h"
#include "ui/core/lazy_ui_string.h"
#include "ui/core/string_ptr_map.h"
#include "ui/core/ui_string.h"
#include "ui/engine/ui_event.h"

namespace Nimbo {

class Canvas;
class CPaintManagerUI;

// Bits of the float alignment.
inline constexpr UINT kFloatCenter = 0x1;
inline constexpr UINT kFloatRight = 0x2;
inline constexpr UINT kFloatVCenter = 0x4;
inline constexpr UINT kFloatBottom = 0x8;

// The float rectangle as fractions of the parent's size.
struct FloatFractions {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
};

class CControlUI {
 public:
  CControlUI();
  // Runs onTeardown, frees the custom attributes and makes the manager forget the control.
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  // Controls constructed and not yet destroyed, in every thread: tests check that what a
  // builder or a container made is all freed again.
  static int LiveCount();

  // ---- Observers --------------------------------------------------------------------

  DelegateList<CControlUI> onInit;      // after InitSelf
  DelegateList<CControlUI> onTeardown;  // at the start of destruction
  DelegateList<CControlUI> onSize;      // when SetPos stores a rectangle while attached
  DelegateList<UIEvent> onEvent;        // before HandleEvent; false vetoes the event
  DelegateList<UINotify> onNotify;      // notifications sent by this control

  // ---- Identity ---------------------------------------------------------------------

  virtual CUIString GetName() const;
  virtual void SetName(const UIChar* name);
  virtual const UIChar* ClassName() const;
  // The control for its own markup name ("Control", any case), else null.
  virtual void* QueryInterfaceByName(const UIChar* name);
  // kControlFlagTabStop | kControlFlagSetCursor; 0 for the base.
  virtual UINT ControlFlags() const;
  // True when visible and enabled; subclasses perform their action.
  virtual bool Activate();

  virtual CPaintManagerUI* GetManager() const;
  // Stores both; with init and a parent, runs Init.
  virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
  virtual CControlUI* GetParent() const;

  // ---- Text -------------------------------------------------------------------------

  // The text, or the resource index's text for it as a key when resourcetext is set.
  virtual CUIString GetText() const;
  virtual void SetText(const UIChar* text);
  virtual bool IsResourceText() const;
  virtual void SetResourceText(bool resourceText);

  virtual bool IsDragEnabled() const;
  virtual void SetDragEnabled(bool enabled);
  virtual bool IsDropEnabled() const;
  virtual void SetDropEnabled(bool enabled);

  // ---- Placement --------------------------------------------------------------------

  // pos relative to the parent's top-left corner; all 0 without a parent.
  virtual CUIRect RelativePos() const;
  // Where the content goes; containers narrow it.
  virtual CUIRect ClientRect() const;
  virtual const CUIRect& GetPos() const;
  virtual void SetPos(const RECT& rect, bool invalidate = true);
  // Moves the float offset and asks the parent for a layout; invalidate is not used.
  virtual void Move(int dx, int dy, bool invalidate = true);
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual int GetX() const;
  virtual int GetY() const;
  virtual CUIRect GetPadding() const;  // scaled
  virtual void SetPadding(const RECT& padding);
  virtual CUISize FloatOffset() const;  // scaled
  virtual void SetFloatOffset(SIZE offset);
  virtual int FixedWidth() const;  // scaled
  // Negative values are ignored.
  virtual void SetFixedWidth(int width);
  virtual int FixedHeight() const;  // scaled
  virtual void SetFixedHeight(int height);
  virtual int GetMinWidth() const;  // scaled
  // Negative or unchanged values are ignored, as for the other limits.
  virtual void SetMinWidth(int width);
  virtual int GetMaxWidth() const;  // scaled
  virtual void SetMaxWidth(int width);
  virtual int GetMinHeight() const;  // scaled
  virtual void SetMinHeight(int height);
  virtual int GetMaxHeight() const;  // scaled
  virtual void SetMaxHeight(int height);
  virtual FloatFractions FloatRatios() const;
  virtual void SetFloatRatios(double left, double top, double right, double bottom);
  virtual void SetFloatAlign(UINT align);
  virtual UINT GetFloatAlign() const;

  // ---- Tooltip, cursor, shortcut, user data -----------------------------------------

  // The tooltip, or the resource index's text for it when resourcetext is set.
  virtual CUIString GetToolTip() const;
  // Every "<n>" becomes a line break.
  virtual void SetToolTip(const UIChar* text);
  virtual void SetToolTipWidth(int width);
  virtual int GetToolTipWidth() const;  // scaled
  // A standard cursor id (IDC_*); 0 means the arrow.
  virtual WORD GetCursor() const;
  virtual void SetCursor(WORD cursor);
  virtual UIChar GetShortcut() const;
  virtual void SetShortcut(UIChar shortcut);
  virtual bool UsesContextMenu() const;
  virtual void SetUsesContextMenu(bool used);
  virtual const CUIString& GetUserData() const;
  virtual void SetUserData(const UIChar* data);
  virtual UINT_PTR GetTag() const;
  virtual void SetTag(UINT_PTR tag);

  // ---- State ------------------------------------------------------------------------

  // Visible itself and not hidden by an ancestor.
  virtual bool IsVisible() const;
  virtual void SetVisible(bool visible = true);
  // Visibility imposed by an ancestor (tab pages, hidden containers); no relayout.
  virtual void SetParentVisibility(bool visible);
  virtual bool IsEnabled() const;
  virtual void SetEnabled(bool enabled = true);
  virtual bool IsMouseEnabled() const;
  virtual void SetMouseEnabled(bool enabled = true);
  virtual bool IsKeyboardEnabled() const;
  virtual void SetKeyboardEnabled(bool enabled = true);
  virtual bool IsFocused() const;
  // Asks the manager to move the focus here.
  virtual void SetFocus();
  virtual bool IsFloat() const;
  virtual void SetFloat(bool isFloat = true);

  // The callback's answer for this control, or null when a filter bit rules it out.
  virtual CControlUI* FindControl(FindControlProc proc, void* data, UINT flags);

  // ---- Life and events --------------------------------------------------------------

  // InitSelf, then onInit.
  virtual void Init();
  virtual void InitSelf();
  // onEvent, then HandleEvent unless a callback vetoed.
  virtual void DispatchEvent(UIEvent& event);
  virtual void HandleEvent(UIEvent& event);

  // Interprets one markup attribute; a value naming a style applies that style instead.
  virtual void SetAttribute(const UIChar* name, const UIChar* value);
  // (fixed width, fixed height), scaled; `available` is not used by the base.
  virtual CUISize DesiredSize(SIZE available);

  // ---- Painting ---------------------------------------------------------------------

  // Paints the part of the control inside `area`; false when `stop` was reached.
  virtual bool Paint(Canvas& dc, const RECT& area, CControlUI* stop);
  // The layers in order, under the rounded clip when the border is round.
  virtual bool PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop);
  virtual void PaintBackgroundColor(Canvas& dc);
  virtual void PaintBackgroundImage(Canvas& dc);
  virtual void PaintStateImages(Canvas& dc);
  virtual void PaintForegroundColor(Canvas& dc);
  virtual void PaintForegroundImage(Canvas& dc);
  virtual void PaintTextLayer(Canvas& dc);
  virtual void PaintBorderLines(Canvas& dc);
  // For controls registered with the manager's AddOverlayPainter; empty in the base.
  virtual void PaintOverlay(Canvas& dc, const RECT& area);

  // ---- Layout and repaint requests --------------------------------------------------

  // Repaints the part of pos that the ancestors' rectangles leave visible.
  void Invalidate();
  void RequestLayout();
  void RequestParentLayout();
  bool IsLayoutPending() const;

  // ---- Decoration -------------------------------------------------------------------

  // The colour after the manager's process-wide hue/saturation/lightness shift, when
  // colorhsl is set.
  DWORD ApplyHslShift(DWORD argb) const;
  void SetGradient(const UIChar* gradient);
  void SetBkColor(DWORD color);
  void SetBkColor2(DWORD color);
  void SetBkColor3(DWORD color);
  void SetForeColor(DWORD color);
  const CUIString& GetBkImage() const;
  // Also drops the window's cached image of that name, so an edited file loads again.
  void SetBkImage(const UIChar* image);
  void SetForeImage(const UIChar* image);
  void SetBorderColor(DWORD color);
  void SetFocusBorderColor(DWORD color);
  void SetColorHSL(bool colorHsl);
  int GetBorderSize() const;  // scaled
  void SetBorderSize(int size);
  void SetSideBorders(int left, int top, int right, int bottom);
  void SetLeftBorderSize(int size);
  void SetTopBorderSize(int size);
  void SetRightBorderSize(int size);
  void SetBottomBorderSize(int size);
  // A Win32 pen style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
  void SetBorderStyle(int style);
  void SetBorderRound(int cx, int cy);
  // Draws an image description over pos, clipped to the paint rectangle; false without
  // a manager or when nothing could be drawn.
  bool DrawImage(Canvas& dc, const UIChar* description, const UIChar* modify = nullptr);

  // ---- Markup -----------------------------------------------------------------------

  // Sets the name and, when attached, switches on the manager's virtual window names.
  void SetVirtualWnd(const UIChar* name);
  // The own virtual window name, else the parent's, else empty.
  CUIString GetVirtualWnd() const;
  // Applies name="value" pairs separated by one space or comma; stops at the first
  // malformed pair. Answers the control.
  CControlUI* ApplyAttributeString(const UIChar* list);
  // Keeps the first value given for a name; empty names or values are not stored.
  void StoreCustomAttribute(const UIChar* name, const UIChar* value);
  // The stored value, or null.
  const UIChar* CustomAttribute(const UIChar* name);
  void ClearCustomAttributes();

 protected:
  // For a control that is not mouse-enabled: hands a mouse event to `target` (to the
  // base handling when it is null) and answers true. False for every other case.
  bool ForwardIfMouseDisabled(UIEvent& event, CControlUI* target);

  int Scale(int length) const;
  // Paddings, insets and borders: four lengths, one per side, each scaled on its own (as
  // a rectangle, a right side would come out of the left's rounding and the width's).
  CUIRect ScaleRect(const RECT& rect) const;
  CUISize ScaleSize(SIZE size) const;
  // The border radii, scaled; positive when the border is round.
  CUISize ScaledBorderRound() const;

  // Texts, observers and custom attributes are kept out of line until used, so that a
  // layout pass over thousands of controls walks a few hundred bytes per control.
  CPaintManagerUI* manager_ = nullptr;
  CControlUI* parent_ = nullptr;
  CLazyUIString virtualWnd_;
  CLazyUIString name_;
  bool layoutPending_ = true;
  bool menuUsed_ = false;
  CUIRect pos_{0, 0, 0, 0};
  CUIRect padding_{0, 0, 0, 0};
  CUISize fixedXY_{0, 0};
  int fixedWidth_ = 0;
  int fixedHeight_ = 0;
  int minWidth_ = 0;
  int minHeight_ = 0;
  int maxWidth_ = 9999;
  int maxHeight_ = 9999;
  bool visible_ = true;
  bool internalVisible_ = true;
  bool enabled_ = true;
  bool mouseEnabled_ = true;
  bool keyboardEnabled_ = true;
  bool focused_ = false;
  bool isFloat_ = false;
  FloatFractions floatPercent_;
  UINT floatAlign_ = 0;
  bool inSetPos_ = false;
  bool dragEnabled_ = false;
  bool dropEnabled_ = false;
  bool resourceText_ = false;
  CLazyUIString text_;
  CLazyUIString toolTip_;
  UIChar shortcut_ = 0;
  CLazyUIString userData_;
  UINT_PTR tag_ = 0;
  CLazyUIString gradient_;
  DWORD bkColor_ = 0;
  DWORD bkColor2_ = 0;
  DWORD bkColor3_ = 0;
  DWORD foreColor_ = 0;
  CLazyUIString bkImage_;
  CLazyUIString foreImage_;
  DWORD borderColor_ = 0;
  DWORD focusBorderColor_ = 0;
  bool colorHsl_ = false;
  int borderSize_ = 0;
  int borderStyle_ = 0;
  int toolTipWidth_ = 300;
  WORD cursor_ = 0;
  CUISize borderRound_{0, 0};
  CUIRect paintRect_{0, 0, 0, 0};
  CUIRect sideBorders_{0, 0, 0, 0};
  // Made with its 83 buckets by the first stored attribute: most controls never have
  // one, and the bucket array alone is larger than the rest of the control.
  std::unique_ptr<OwningStringMap<CUIString>> customAttributes_;
};

// Where a container whose rectangle is `parentPos` places its float child `child`:
// by the child's float alignment when it has one, else by its float ratios, both
// shifted by the child's float offset and sized by its fixed size.
CUIRect FloatChildRect(const RECT& parentPos, const CControlUI& child);

}  // namespace Nimbo
