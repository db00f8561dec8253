// CPaintManagerUI: the object every skinned window owns. It turns the window's messages
// into events for its controls (hover, capture, focus, Tab, shortcuts, timers), carries
// notifications from controls to the window's receivers, lays the control tree out and
// paints it double-buffered inside WM_PAINT, and keeps the window's resources (fonts,
// images, draw descriptions, default attribute lists, styles, colours, option groups),
// each table once per window and once shared by the whole process.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/base/canvas.h"
#include "ui/base/module_resources.h"
#include "ui/base/win_types.h"
#include "ui/core/ptr_vector.h"
#include "ui/core/string_ptr_map.h"
#include "ui/core/ui_string.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/drop_shadow.h"
#include "ui/engine/drop_target.h"
#include "ui/engine/timer_table.h"
#include "ui/engine/ui_event.h"
#include "ui/render/font_info.h"
#include "ui/render/image_description.h"
#include "ui/render/image_info.h"
#include "ui/render/render_resources.h"

namespace Nimbo {

class CControlUI;

class CPaintManagerUI : public IRenderResources {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI() override;
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // ---- Binding and tree ---------------------------------------------------------------

  bool AttachWindow(HWND window, const UIChar* name = nullptr);
  // Installs the root; the previous root is destroyed from the message loop.
  bool AttachRoot(CControlUI* root);
  bool RegisterControlTree(CControlUI* control, CControlUI* parent);
  CControlUI* Root();
  HWND PaintWindow() const { return paintWindow_; }
  Canvas* PaintDC() const { return paintDC_; }
  const UIChar* Name() const { return name_.Data(); }

  // ---- Messages -----------------------------------------------------------------------

  // Called by the window procedure after the window's own handlers.
  bool HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Queue-side: true when the queued message is consumed.
  bool PreDispatchFilter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool TranslateAcceleratorKeys(MSG* message);
  // True when the queued message is consumed (not to be translated or dispatched).
  static bool RouteQueuedMessage(MSG* message);
  static void RunMessageLoop();
  // Every manager bound to a window, in the order they were bound.
  static const std::vector<CPaintManagerUI*>& Managers();

  bool AddNotificationReceiver(INotifyUI* receiver);
  bool RemoveNotificationReceiver(INotifyUI* receiver);
  bool AddPreDispatchFilter(IMessageFilterUI* filter);
  bool RemovePreDispatchFilter(IMessageFilterUI* filter);
  bool AddWindowMessageFilter(IMessageFilterUI* filter);
  bool RemoveWindowMessageFilter(IMessageFilterUI* filter);
  bool AddAcceleratorTranslator(ITranslateAccelerator* translator);
  bool RemoveAcceleratorTranslator(ITranslateAccelerator* translator);

  // Synchronous: the sender's notify delegates, then every receiver. Async: queued and
  // delivered on the wake message (WM_APP + 1).
  void SendNotification(UINotify& notify, bool async = false);
  void SendNotification(CControlUI* control, const UIChar* type, WPARAM wParam = 0,
                        LPARAM lParam = 0, bool async = false);

  // ---- Focus, lookup, timers, capture -------------------------------------------------

  void SetFocusControl(CControlUI* control);
  CControlUI* FocusControl() const { return focus_; }
  void RequestInitialFocus(CControlUI* control);
  bool MoveFocusByTab(bool forward = true);
  CControlUI* HoverControl() const { return hover_; }
  CControlUI* PressedControl() const { return pressed_; }

  CControlUI* ControlAtPoint(POINT point);
  CControlUI* ControlByName(const UIChar* name);

  bool StartTimer(CControlUI* control, UINT id, UINT elapse);
  bool StopTimer(CControlUI* control, UINT id);
  void StopTimersOf(CControlUI* control);
  void StopAllTimers();

  void CaptureMouse();
  void ReleaseMouse();
  bool HasMouseCapture() const { return captured_; }

  // Detaches the tree and destroys it from the message loop.
  void DeferDestroy(CControlUI* control);
  // Called by a control that is being destroyed.
  void ForgetControl(CControlUI* control);

  void SetNoActivate(bool on) { noActivate_ = on; }
  bool IsNoActivate() const { return noActivate_; }
  void SetHoverTime(UINT milliseconds) { hoverTime_ = milliseconds; }
  UINT HoverTime() const { return hoverTime_; }
  void UseVirtualWindowNames(bool on) { useVirtualWindowNames_ = on; }
  bool UsesVirtualWindowNames() const { return useVirtualWindowNames_; }
  POINT LastMousePos() const override { return lastMouse_; }
  HWND TooltipWindow() const { return tooltipWindow_; }
  bool IsDragPending() const { return dragPending_; }
  // The picture of the control a drag starts from; null when none was taken.
  const Canvas* DragBitmap() const { return dragBitmap_.get(); }

  // ---- Layout and painting ------------------------------------------------------------

  void MarkLayoutPending() { layoutPending_ = true; }
  bool IsLayoutPending() const { return layoutPending_; }
  // A control came, went, moved, or changed its visibility, text or tooltip: the buttons
  // are named for screen readers again after the next layout, and only then.
  void MarkAccessibleElementsStale() { accessibleElementsStale_ = true; }
  void InvalidateWindow();
  void InvalidateArea(const RECT& rect);
  bool IsPainting() const { return painting_; }
  // The picture of the window as last painted (the window's own surface for a top-level
  // window, else the offscreen buffer); null before the first paint.
  const Canvas* OffscreenCanvas() const;

  void SetInitialSize(int cx, int cy);
  SIZE InitialSize() const { return initialSize_; }
  void SetMinTrackSize(int cx, int cy);
  SIZE MinTrackSize() const { return minTrackSize_; }
  void SetMaxTrackSize(int cx, int cy);
  SIZE MaxTrackSize() const { return maxTrackSize_; }
  void SetSizeBox(const RECT& box) { sizeBox_ = box; }
  RECT SizeBox() const { return sizeBox_; }
  // Bottom -1 reaches down to the bottom of the client area.
  void SetCaptionArea(const RECT& caption) { captionArea_ = caption; }
  RECT CaptionArea() const { return captionArea_; }
  void SetRoundCorner(int cx, int cy) { roundCorner_ = SIZE{cx, cy}; }
  SIZE RoundCorner() const { return roundCorner_; }

  // Whole-window opacity (0–255).
  void SetWindowAlpha(BYTE alpha);
  BYTE WindowAlpha() const { return opacity_; }
  // Per-pixel alpha; switched on only where the desktop can show it.
  void SetLayeredMode(bool on);
  bool IsLayered() const override { return layered_; }
  void SetLayeredOpacity(BYTE alpha);
  void SetLayeredImage(const UIChar* description);
  const UIChar* LayeredImage() const { return layeredImage_.description.Data(); }
  void SetShowUpdateRect(bool on) { showUpdateRect_ = on; }
  bool IsShowUpdateRect() const { return showUpdateRect_; }
  void SetUseGdiplusText(bool on) { useGdiplusText_ = on; }
  bool UseGdiplusText() const override { return useGdiplusText_; }
  void SetTextRenderingHint(int hint) { textRenderingHint_ = hint; }
  int TextRenderingHint() const override { return textRenderingHint_; }

  void AddOverlayPainter(CControlUI* control);
  void RemoveOverlayPainter(CControlUI* control);

  DpiScale* DpiScaleHelper();
  // The screen's resolution became `dpi` (96 at 100 %). At the system scale the fonts are
  // made again for it, the window's own lengths and its size follow, and the tree is laid
  // out and painted anew; a custom scale or none stays as it is.
  void SetDpi(int dpi);
  // The window's drop shadow, configured by the skin's Window element.
  CShadowUI& Shadow() { return shadow_; }

  // The root painted into a new ARGB32 picture of `rect` (window client coordinates),
  // stopping at `stop`; covered with `filterColor` when its alpha is not 0. Null when
  // there is nothing to paint.
  std::unique_ptr<Canvas> RenderToBitmap(const RECT& rect, CControlUI* stop, DWORD filterColor);
  // One control painted alone into a picture of `rect`.
  std::unique_ptr<Canvas> RenderControlToBitmap(CControlUI* control, const RECT& rect,
                                                DWORD filterColor, CControlUI* stop = nullptr);

  // ---- Fonts --------------------------------------------------------------------------

  void SetWindowDefaultFont(const UIChar* face, int size, bool bold, bool underline, bool italic,
                            bool shared);
  HFONT RegisterFont(int id, const UIChar* face, int size, bool bold, bool underline, bool italic,
                     bool shared);
  HFONT FontById(int id);
  HFONT FindFont(const UIChar* face, int size, bool bold, bool underline, bool italic);
  const FontInfo* FontInfoById(int id) override;
  const FontInfo* FontInfoByHandle(HFONT font);
  const FontInfo* DefaultFontInfo() override;
  // Markup text's fonts: an exact match, else a font made for it and kept alive until
  // the manager ends.
  const FontInfo* FindOrRegisterFont(const UIChar* face, int size, bool bold, bool underline,
                                     bool italic) override;
  void ClearFonts(bool shared);
  // A private font file of the skin (or a plain path) for the whole process.
  bool LoadFontFile(const UIChar* path);

  // ---- Images and draw descriptions ---------------------------------------------------

  const ImageInfo* ImageByName(const UIChar* name);
  const ImageInfo* RegisterImage(const UIChar* name, const UIChar* type = nullptr, DWORD mask = 0,
                                 bool keepOriginal = false, bool shared = false,
                                 HMODULE module = nullptr);
  const ImageInfo* ImageByNameOrLoad(const UIChar* name, const UIChar* type, DWORD mask,
                                     bool keepOriginal, HMODULE module);
  const ImageInfo* ImageByNameOrLoad(const UIChar* name, const UIChar* type, DWORD mask,
                                     HMODULE module) override;
  // The image at the window's scale: above 100 % the skin's picture made for 2× when it
  // has one ("name@2x.png"), else the picture, each brought to the scale once and kept.
  const ImageInfo* ScreenImageByNameOrLoad(const UIChar* name, const UIChar* type, DWORD mask,
                                           HMODULE module) override;
  // Also forgets the image at the window's scale.
  void UnregisterImage(const UIChar* name, bool shared = false);
  void ClearImages(bool shared);

  const ImageDescription* DrawDescriptionFor(const UIChar* image, const UIChar* modify) override;
  void ClearDrawDescriptions();

  // ---- Default attribute lists and styles ---------------------------------------------

  const UIChar* DefaultAttributes(const UIChar* markupName);
  void SetDefaultAttributes(const UIChar* markupName, const UIChar* list, bool shared = false);
  void ClearDefaultAttributes(bool shared);
  const UIChar* StyleAttributes(const UIChar* name);
  // The first definition of a name stays.
  void AddStyle(const UIChar* name, const UIChar* list, bool shared = false);
  void ClearStyles(bool shared);

  // ---- Colours ------------------------------------------------------------------------

  DWORD DisabledColor() const { return colors_[kDisabled]; }
  void SetDisabledColor(DWORD color, bool shared = false) { SetColor(kDisabled, color, shared); }
  DWORD FontColor() const { return colors_[kFont]; }
  void SetFontColor(DWORD color, bool shared = false) { SetColor(kFont, color, shared); }
  DWORD LinkFontColor() const override { return colors_[kLink]; }
  void SetLinkFontColor(DWORD color, bool shared = false) { SetColor(kLink, color, shared); }
  DWORD LinkHoverFontColor() const override { return colors_[kLinkHover]; }
  void SetLinkHoverFontColor(DWORD color, bool shared = false) {
    SetColor(kLinkHover, color, shared);
  }
  DWORD SelectedBkColor() const override { return colors_[kSelected]; }
  void SetSelectedBkColor(DWORD color, bool shared = false) { SetColor(kSelected, color, shared); }

  // The process-wide hue/saturation/lightness shift colours and kept images go through.
  static void SetHsl(bool use, short hue, short saturation, short lightness);
  static bool IsHslUsed();
  static void GetHsl(short* hue, short* saturation, short* lightness);

  // ---- Option groups ------------------------------------------------------------------

  bool AddToOptionGroup(const UIChar* group, CControlUI* control);
  CPtrVector* OptionGroup(const UIChar* group);
  void RemoveFromOptionGroup(const UIChar* group, CControlUI* control);
  void ClearOptionGroups();

  void SetForceSharedResources(bool on) { forceShared_ = on; }
  bool IsForceSharedResources() const { return forceShared_; }

  // ---- Drag and drop ------------------------------------------------------------------

  // Makes the window accept dropped pictures and files; false when it cannot.
  bool EnableDropTarget();
  // A drop on the window: ends any press, then hands the picture (or the picture file
  // dropped first) to the window with STM_SETIMAGE. False when it carried no picture.
  bool HandleDrop(const DropData& data);

 private:
  enum ColorIndex { kDisabled, kFont, kLink, kLinkHover, kSelected, kColorCount };
  // Posted to the window to deliver queued notifications and destroy deferred controls.
  static constexpr UINT kWakeMessage = WM_APP + 1;
  struct ResourceTables;
  struct SharedResources;
  static SharedResources& Shared();
  ResourceTables& TablesFor(bool shared);

  void AddToRegistry();
  void RemoveFromRegistry();
  void SetColor(int index, DWORD color, bool shared);
  void ClearWindowTables();
  void WakeQueue();
  void RunDeferredWork();
  void DeliverNotification(UINotify& notify);
  UIEvent MakeEvent(UIEventType type, CControlUI* sender) const;
  bool BelongsHere(CControlUI* control) const;
  void StoreClientPoint(LPARAM lParam);
  void StoreScreenPoint(LPARAM lParam);
  void FocusPaintWindow();
  void HideTooltip();
  void DestroyTooltip();
  void StartDrag();

  // Window messages, one family each; HandleWindowMessage picks the family.
  bool FilterWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool HandleLayeredFrame(UINT message, WPARAM wParam, LRESULT& result);
  bool HandlePaintAndSize(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void HandleSetFocus(WPARAM wParam, LPARAM lParam);
  void HandleClose();
  bool HandleSetCursor(WPARAM wParam, LPARAM lParam);
  bool HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);
  void HandleKey(UINT message, WPARAM wParam, LPARAM lParam);
  bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void HandleTimer(WPARAM wParam, LPARAM lParam);

  void HandlePaint();
  // The tree and the overlay painters, their drawing state kept from leaking.
  void PaintTree(Canvas& canvas, const RECT& area);
  void PaintLayered(const RECT& paint, const RECT& client);
  void HandlePrintClient(WPARAM wParam, LPARAM lParam);
  void ApplyTrackSizes(MINMAXINFO* info) const;
  void HandleMouseMove(WPARAM wParam, LPARAM lParam);
  bool HandleMouseHover(WPARAM wParam, LPARAM lParam);
  void HandleMouseLeave();
  void HandleMouseWheel(WPARAM wParam, LPARAM lParam);
  void HandleContextMenu(WPARAM wParam, LPARAM lParam);
  void HandleButtonPress(UINT message, WPARAM wParam, LPARAM lParam);
  void HandleButtonRelease(UINT message, WPARAM wParam, LPARAM lParam);
  // Every font of the window's and the shared tables, and the default fonts, made again
  // at the current scale; the old records are retired, as text may still hold them.
  void RemakeFontsAtScale();
  std::unique_ptr<FontInfo> MakeFont(const UIChar* face, int size, bool bold, bool underline,
                                     bool italic);
  FontInfo* FontEntryById(int id);
  // RegisterFont's record; null when the font cannot be made or stored.
  const FontInfo* StoreFont(int id, const UIChar* face, int size, bool bold, bool underline,
                            bool italic, bool shared);
  // The first font of the window's table, then the process's, that `match` accepts.
  template <typename Match>
  const FontInfo* FirstFont(Match match);
  // FindFont's record.
  const FontInfo* MatchingFont(const UIChar* face, int size, bool bold, bool underline,
                               bool italic);

  HWND paintWindow_ = nullptr;
  Canvas* paintDC_ = nullptr;
  CUIString name_;
  std::unique_ptr<CControlUI> root_;
  CControlUI* focus_ = nullptr;
  CControlUI* hover_ = nullptr;
  CControlUI* pressed_ = nullptr;
  CControlUI* keyControl_ = nullptr;
  POINT lastMouse_{-1, -1};

  bool captured_ = false;
  bool trackingMouse_ = false;
  bool dragPending_ = false;
  bool noActivate_ = false;
  bool useVirtualWindowNames_ = false;
  bool focusNeeded_ = false;
  bool wakePosted_ = false;

  HWND tooltipWindow_ = nullptr;
  TOOLINFOW toolInfo_;
  CUIString toolTipText_;
  UINT hoverTime_ = 400;

  std::vector<INotifyUI*> receivers_;
  TimerTable timers_;
  std::vector<ITranslateAccelerator*> translators_;
  std::vector<IMessageFilterUI*> preDispatchFilters_;
  std::vector<IMessageFilterUI*> windowFilters_;
  std::vector<std::unique_ptr<CControlUI>> deferredDestroy_;
  std::vector<std::unique_ptr<UINotify>> queuedNotifications_;
  CStringPtrMap nameTable_;

  // Layout and painting.
  std::unique_ptr<Canvas> offscreen_;
  std::unique_ptr<Canvas> background_;
  bool firstLayout_ = true;
  bool layoutPending_ = true;
  bool accessibleElementsStale_ = true;
  bool offscreenPainting_ = true;
  bool paintsOwnSurface_ = false;  // the last paint went straight into the window's surface
  bool painting_ = false;
  bool layered_ = false;
  bool layeredUpdateNeeded_ = false;
  bool showUpdateRect_ = false;
  bool forceShared_ = false;
  bool useGdiplusText_ = false;
  int32_t textRenderingHint_ = 0;
  BYTE opacity_ = 255;
  RECT pendingUpdate_;
  ImageDescription layeredImage_;
  SIZE initialSize_;
  SIZE minTrackSize_;
  SIZE maxTrackSize_;
  RECT sizeBox_;
  RECT captionArea_;
  SIZE roundCorner_;
  std::vector<CControlUI*> overlayPainters_;
  std::vector<CControlUI*> foundControls_;
  std::unique_ptr<Canvas> dragBitmap_;
  std::unique_ptr<DpiScale> dpiScale_;
  CShadowUI shadow_;

  // Resources of this window.
  std::unique_ptr<ResourceTables> tables_;
  std::unique_ptr<FontInfo> defaultFont_;
  // Fonts replaced while records of them may still be in use (markup text keeps the
  // fonts of enclosing tags): freed with the manager.
  std::vector<std::unique_ptr<FontInfo>> retiredFonts_;
  std::vector<HFONTRESOURCE> privateFonts_;
  DWORD colors_[kColorCount] = {};
  OwningStringMap<CPtrVector> optionGroups_;
  CIDropTarget dropTarget_{*this};
};

}  // namespace Nimbo
