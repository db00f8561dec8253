// CPaintManagerUI: life, binding, the layout pass inside WM_PAINT, double-buffered and
// layered painting, invalidation, size settings and pictures of the control tree.
#include "ui/engine/paint_manager.h"

#include <algorithm>
#include <utility>

#include "ui/base/cairo_state_scope.h"
#include "ui/core/resource_settings.h"
#include "ui/engine/control.h"
#include "ui/engine/paint_manager_tables.h"
#include "ui/engine/pointer_lists.h"
#include "ui/platform/accessibility.h"
#include "ui/platform/private_fonts.h"
#include "ui/platform/window_api.h"
#include "ui/render/canvas_pixels.h"
#include "ui/render/renderer.h"

namespace Nimbo {
namespace {

// Fill for the client area while no control tree is attached.
constexpr DWORD kBlack = 0xFF000000;
// Outline colour for the painted area while showUpdateRect_ is on.
constexpr DWORD kUpdateRectColor = 0xFFDC0000;

// Layered painting and window opacity both need the window's layered style.
void AddLayeredStyle(HWND window) {
  // The style is written back only when the layered bit is missing, so calling this before every
  // layered paint costs one read.
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  if ((exStyle & WS_EX_LAYERED) == 0)
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
}

// FindControl callback: appends each control with a pending layout to the vector passed as data
// and returns it; any other control returns null.
CControlUI* CollectPendingLayout(CControlUI* control, void* data) {
  if (!control->IsLayoutPending()) return nullptr;
  static_cast<std::vector<CControlUI*>*>(data)->push_back(control);
  return control;
}

// Buttons, named by their tooltip or else their text: what a screen reader can offer of
// the painted content.
CControlUI* CollectAccessibleButton(CControlUI* control, void* data) {
  // Only controls answering to the "Button" interface are listed; a button with neither tooltip
  // nor text is left out.
  if (control->QueryInterfaceByName(L"Button") == nullptr) return nullptr;
  CUIString name = control->GetToolTip();
  if (name.IsEmpty()) name = control->GetText();
  if (!name.IsEmpty()) {
    static_cast<std::vector<AccessibleElement>*>(data)->push_back(
        AccessibleElement{std::wstring(name.Data(), name.Length()), control->GetPos()});
  }
  // Null for every control: the vector, not FindControl's result, carries what was found.
  return nullptr;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() : tables_(std::make_unique<ResourceTables>()) {
  // Each manager takes its own copy of the shared colour table, so changing this manager's colours
  // leaves the shared ones alone.
  SharedResources& shared = Shared();
  for (int i = 0; i < kColorCount; ++i)
    colors_[i] = shared.colors[i];
  CShadowUI::RegisterClassOnce(ResourceSettings::Instance().ModuleInstance());
}

CPaintManagerUI::~CPaintManagerUI() {
  // Deferred destroys, queued notifications and names are dropped before the root is released;
  // RemoveFromRegistry comes last, after the DC is released.
  deferredDestroy_.clear();
  queuedNotifications_.clear();
  nameTable_.RemoveAll();
  root_.reset();
  ClearWindowTables();
  DestroyTooltip();
  for (HFONTRESOURCE font : privateFonts_)
    RemoveFontMemResourceEx(font);
  if (paintDC_) ReleaseDC(paintWindow_, paintDC_);
  paintDC_ = nullptr;
  RemoveFromRegistry();
}

void CPaintManagerUI::ClearWindowTables() {
  // Shared by AttachWindow and the destructor: empties every per-window table and stops the
  // timers.
  ClearFonts(false);
  ClearImages(false);
  ClearStyles(false);
  ClearDefaultAttributes(false);
  ClearOptionGroups();
  StopAllTimers();
  ClearDrawDescriptions();
}

// ---- Binding --------------------------------------------------------------------------

bool CPaintManagerUI::AttachWindow(HWND window, const UIChar* name) {
  // Every attach starts with an empty name table and empty window tables, even when the same
  // window is attached again.
  nameTable_.Reset(CStringPtrMap::kDefaultBuckets);
  ClearWindowTables();
  name_.Clear();
  if (name) name_ = name;
  // Only a different window swaps the DC; the old window's drop target is revoked only when it is
  // this manager's own.
  if (window != paintWindow_) {
    if (paintDC_) ReleaseDC(paintWindow_, paintDC_);
    if (paintWindow_ && DropTargetOf(paintWindow_) == &dropTarget_) RevokeDropTarget(paintWindow_);
    // Only a manager that had no window yet is added to the registry; moving to another window
    // keeps its entry.
    const bool registered = paintWindow_ != nullptr;
    paintWindow_ = window;
    paintDC_ = GetDC(window);
    if (!registered) AddToRegistry();
  }
  // True when the window ends up with this manager's drop target.
  return EnableDropTarget();
}

bool CPaintManagerUI::AttachRoot(CControlUI* root) {
  shadow_.AttachTo(this);
  SetFocusControl(nullptr);
  keyControl_ = nullptr;
  hover_ = nullptr;
  pressed_ = nullptr;
  // Overlay painters belong to the old tree, so they are dropped with it; the old root goes to
  // DeferDestroy instead of being deleted here.
  if (root_) {
    overlayPainters_.clear();
    DeferDestroy(root_.release());
    // The old tree's names would keep the new tree's controls out of the table.
    nameTable_.RemoveAll();
  }
  root_.reset(root);
  // Read by HandlePaint: the next paint lays the tree out, moves focus by tab and sends
  // "windowinit".
  firstLayout_ = true;
  layoutPending_ = true;
  focusNeeded_ = true;
  return RegisterControlTree(root_.get(), nullptr);
}

CControlUI* CPaintManagerUI::Root() {
  return root_.get();
}

// ---- Invalidation ---------------------------------------------------------------------

void CPaintManagerUI::InvalidateWindow() {
  if (!paintWindow_) return;
  RECT client;
  GetClientRect(paintWindow_, &client);
  // The union matters for layered windows, which paint pendingUpdate_ rather than the system's
  // update rectangle.
  UnionRect(&pendingUpdate_, &pendingUpdate_, &client);
  InvalidateRect(paintWindow_, nullptr, 0);
}

void CPaintManagerUI::InvalidateArea(const RECT& rect) {
  RECT area = rect;
  // Negative edges are clamped and the far edges kept no smaller than the near ones: {-5, 10, -2,
  // 20} becomes {0, 10, 0, 20}, an empty area.
  area.left = std::max(area.left, 0);
  area.top = std::max(area.top, 0);
  area.right = std::max(area.right, area.left);
  area.bottom = std::max(area.bottom, area.top);
  UnionRect(&pendingUpdate_, &pendingUpdate_, &area);
  if (paintWindow_) InvalidateRect(paintWindow_, &area, 0);
}

// ---- WM_PAINT -------------------------------------------------------------------------

void CPaintManagerUI::HandlePaint() {
  if (!root_) {
    PAINTSTRUCT paint;
    Canvas* dc = BeginPaint(paintWindow_, &paint);
    // The paint is still begun and ended so the update region is validated.
    if (dc) CRenderer::FillColor(*dc, paint.rcPaint, kBlack);
    EndPaint(paintWindow_, &paint);
    return;
  }

  RECT client;
  GetClientRect(paintWindow_, &client);
  RECT area;
  if (layered_) {
    // Layered windows paint what pendingUpdate_ gathered; with nothing pending the paint only
    // validates, and the area is cut to the client's right and bottom.
    area = pendingUpdate_;
    offscreenPainting_ = true;
    if (IsRectEmpty(&area)) {
      PAINTSTRUCT paint;
      BeginPaint(paintWindow_, &paint);
      EndPaint(paintWindow_, &paint);
      return;
    }
    area.right = std::min(area.right, client.right);
    area.bottom = std::min(area.bottom, client.bottom);
    pendingUpdate_ = RECT{};
  } else if (!GetUpdateRect(paintWindow_, &area, 0)) {
    return;
  }

  if (focusNeeded_) MoveFocusByTab(true);
  painting_ = true;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  bool sizeChanged = false;

  if (layoutPending_) {
    layoutPending_ = false;
    if (!IsRectEmpty(&client) && !IsIconic(paintWindow_)) {
      // A root with a pending layout lays out the whole tree at the client rectangle, and both
      // buffers are dropped because the size may have changed; otherwise only the pending controls
      // are laid out again.
      if (root_->IsLayoutPending()) {
        offscreen_.reset();
        background_.reset();
        root_->SetPos(client, true);
      } else {
        foundControls_.clear();
        root_->FindControl(CollectPendingLayout, &foundControls_,
                           kFindVisible | kFindUpdateTest | kFindContainerFirst);
        for (CControlUI* control : foundControls_) {
          // A floating control is placed again from its relative position, any other from its
          // current position.
          control->SetPos(control->IsFloat() ? control->RelativePos() : control->GetPos(), true);
        }
      }
      sizeChanged = true;
      // The list for screen readers is rebuilt only when marked stale, after layout, so the button
      // rectangles are current.
      if (accessibleElementsStale_) {
        accessibleElementsStale_ = false;
        std::vector<AccessibleElement> buttons;
        root_->FindControl(CollectAccessibleButton, &buttons, kFindVisible);
        SetAccessibleElements(paintWindow_, std::move(buttons));
      }
      if (firstLayout_) {
        firstLayout_ = false;
        SendNotification(root_.get(), L"windowinit");
        // When "windowinit" left a layered update pending, the whole client is queued and this
        // paint stops, so the next paint draws with those settings; the shadow is refreshed only
        // on the other branch.
        if (layered_ && layeredUpdateNeeded_) {
          InvalidateWindow();
          painting_ = false;
          return;
        }
        shadow_.Refresh(paintWindow_);
      }
    }
  } else if (layered_ && layeredUpdateNeeded_ && offscreen_) {
    // A layered update without a pending layout (opacity or image changed) clears the buffer and
    // lays the tree out again.
    ClearPixels(*offscreen_);
    root_->SetPos(client, true);
  }

  if (layered_) {
    AddLayeredStyle(paintWindow_);
    offscreenPainting_ = true;
    // Areas invalidated during the layout pass joined pendingUpdate_; they are merged in and cut
    // to the client.
    UnionRect(&area, &area, &pendingUpdate_);
    IntersectRect(&area, &area, &client);
    pendingUpdate_ = RECT{};
  }

  // A top-level window's own surface keeps its pixels between paints and shows nothing
  // before the paint ends: painting straight into it spares copying every update from a
  // second buffer. Layered and child windows keep the offscreen buffer.
  paintsOwnSurface_ =
      !layered_ && (static_cast<DWORD>(GetWindowLongPtrW(paintWindow_, GWL_STYLE)) & WS_CHILD) == 0;
  const bool offscreen = offscreenPainting_ && !paintsOwnSurface_;
  if (!offscreen) {
    offscreen_.reset();
  } else if (!offscreen_ || offscreen_->Width() != width || offscreen_->Height() != height) {
    // The buffer is remade only when its size differs from the client, and never smaller than 1 x
    // 1.
    offscreen_ = Canvas::CreateOffscreen(std::max(width, 1), std::max(height, 1));
  }

  PAINTSTRUCT paint;
  Canvas* dc = BeginPaint(paintWindow_, &paint);
  // Areas the layout pass invalidated are part of this paint: BeginPaint validates them.
  if (!layered_) UnionRect(&area, &area, &paint.rcPaint);

  if (offscreen && offscreen_) {
    Canvas& canvas = *offscreen_;
    // Layered pixels keep their alpha, so the area is cleared before painting instead of painting
    // over the previous frame.
    if (layered_) ClearArea(canvas, area);
    PaintTree(canvas, area);
    if (layered_) {
      PaintLayered(area, client);
    } else if (dc) {
      CopyArea(*dc, canvas, area);
      if (showUpdateRect_) {
        RECT outline = area;
        CRenderer::DrawRectFrame(*dc, outline, 1, kUpdateRectColor);
      }
    }
  } else if (dc) {
    PaintTree(*dc, area);
    if (showUpdateRect_) {
      RECT outline = area;
      CRenderer::DrawRectFrame(*dc, outline, 1, kUpdateRectColor);
    }
  }

  EndPaint(paintWindow_, &paint);
  painting_ = false;
  // Reset after every paint, including ones that did not use it.
  layeredUpdateNeeded_ = false;
  // A focus move put off until after the layout needs a paint of its own: the invalidation
  // made before this paint began was swallowed by it.
  if (layoutPending_ || focusNeeded_) InvalidateWindow();
  // Sent after EndPaint, so a handler that resizes or invalidates starts a new paint.
  if (sizeChanged) SendNotification(root_.get(), L"windowsize", 0, 0, true);
}

const Canvas* CPaintManagerUI::OffscreenCanvas() const {
  // When painting straight into the window, its surface is the picture; otherwise the buffer,
  // which can be null.
  return paintsOwnSurface_ ? GetWindowSurface(paintWindow_) : offscreen_.get();
}

void CPaintManagerUI::PaintTree(Canvas& canvas, const RECT& area) {
  // The scope restores the canvas state afterwards; overlay painters draw after the tree, on top
  // of it.
  CairoStateScope state(canvas);
  root_->Paint(canvas, area, nullptr);
  for (size_t i = 0; i < overlayPainters_.size(); ++i)
    overlayPainters_[i]->PaintOverlay(canvas, area);
}

void CPaintManagerUI::PaintLayered(const RECT& area, const RECT& client) {
  Canvas& canvas = *offscreen_;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // Without a layered image, coloured pixels of the area are made opaque; with one, the image is
  // drawn into a client-sized background, remade on size change or a pending update, and used as
  // the alpha mask.
  if (layeredImage_.description.IsEmpty()) {
    MakeColoredPixelsOpaque(canvas, area);
  } else {
    if (!background_ || layeredUpdateNeeded_ || background_->Width() != width ||
        background_->Height() != height) {
      background_ = Canvas::CreateOffscreen(std::max(width, 1), std::max(height, 1));
      if (background_) {
        CRenderer::DrawImageRecord(*background_, *this, client, client, layeredImage_, client);
      }
    }
    if (background_) ApplyAlphaMask(canvas, *background_, area);
  }
  RECT window;
  GetWindowRect(paintWindow_, &window);
  const POINT destination{window.left, window.top};
  const SIZE size{width, height};
  const POINT origin{0, 0};
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  blend.SourceConstantAlpha = opacity_;
  blend.AlphaFormat = AC_SRC_ALPHA;
  // The window is placed at its own screen position, and opacity_ scales the per-pixel alpha of
  // the whole client.
  UpdateLayeredWindow(paintWindow_, &destination, &size, &canvas, &origin, 0, &blend, ULW_ALPHA);
}

void CPaintManagerUI::HandlePrintClient(WPARAM wParam, LPARAM lParam) {
  // WM_PRINTCLIENT hands the target canvas in wParam; the whole client is painted regardless of
  // any update area.
  auto* dc = reinterpret_cast<Canvas*>(wParam);
  if (!root_ || !dc) return;
  RECT client;
  GetClientRect(paintWindow_, &client);
  CairoStateScope state(*dc);
  root_->Paint(*dc, client, nullptr);
  if (lParam & PRF_CHILDREN) {
    for (HWND child = GetWindow(paintWindow_, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      RECT place;
      GetWindowRect(child, &place);
      POINT origin{place.left, place.top};
      ScreenToClient(paintWindow_, &origin);
      CairoStateScope childState(*dc);
      // Each child is printed with the origin moved to its top-left in client coordinates, and
      // PRF_NONCLIENT is added.
      childState.Translate(origin.x, origin.y);
      SendMessageW(child, WM_PRINT, wParam, lParam | PRF_NONCLIENT);
    }
  }
}

// ---- Pictures of the tree -------------------------------------------------------------

std::unique_ptr<Canvas> CPaintManagerUI::RenderToBitmap(const RECT& rect, CControlUI* stop,
                                                        DWORD filterColor) {
  if (!root_) return nullptr;
  return RenderControlToBitmap(root_.get(), rect, filterColor, stop);
}

std::unique_ptr<Canvas> CPaintManagerUI::RenderControlToBitmap(CControlUI* control,
                                                               const RECT& rect, DWORD filterColor,
                                                               CControlUI* stop) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (!control || width <= 0 || height <= 0) return nullptr;
  auto picture = Canvas::CreateOffscreen(width, height);
  if (!picture) return nullptr;
  {
    CairoStateScope state(*picture);
    // The rectangle's top-left becomes the picture's origin: for {100, 50, 300, 150} the picture
    // is 200 x 100 and point (100, 50) lands at (0, 0).
    state.Translate(-rect.left, -rect.top);
    control->Paint(*picture, rect, stop);
  }
  // A filter colour with a zero top byte is skipped; any other one is filled over the whole
  // picture.
  if ((filterColor >> 24) != 0) {
    CRenderer::FillColor(*picture, RECT{0, 0, width, height}, filterColor);
  }
  picture->Flush();
  return picture;
}

// ---- Size settings and transparency ---------------------------------------------------

void CPaintManagerUI::SetInitialSize(int cx, int cy) {
  initialSize_ = SIZE{cx, cy};
  // The window is resized only before a tree is attached.
  if (!root_ && paintWindow_) {
    SetWindowPos(paintWindow_, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CPaintManagerUI::SetMinTrackSize(int cx, int cy) {
  minTrackSize_ = SIZE{cx, cy};
}

void CPaintManagerUI::SetMaxTrackSize(int cx, int cy) {
  maxTrackSize_ = SIZE{cx, cy};
}

void CPaintManagerUI::SetWindowAlpha(BYTE alpha) {
  // Stored even when no window or compositor exists, so a later layered paint uses it.
  opacity_ = alpha;
  if (!paintWindow_ || !IsCompositorAvailable()) return;
  AddLayeredStyle(paintWindow_);
  SetLayeredWindowAttributes(paintWindow_, 0, alpha, LWA_ALPHA);
}

void CPaintManagerUI::SetLayeredMode(bool on) {
  if (!paintWindow_ || on == layered_) return;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(paintWindow_, GWL_STYLE));
  // Child windows and desktops without a compositor keep their current mode; otherwise the layout
  // is requested and the whole client queued.
  if (style & WS_CHILD) return;
  // Without a compositor per-pixel alpha cannot show: painting stays opaque.
  if (on && !IsCompositorAvailable()) return;
  layered_ = on;
  if (on) AddLayeredStyle(paintWindow_);
  if (root_) root_->RequestLayout();
  InvalidateWindow();
}

void CPaintManagerUI::SetLayeredOpacity(BYTE alpha) {
  opacity_ = alpha;
  layeredUpdateNeeded_ = true;
  InvalidateWindow();
}

void CPaintManagerUI::SetLayeredImage(const UIChar* description) {
  CRenderer::ParseImageDescription(layeredImage_, description, nullptr);
  // Loaded at once, so the first layered paint finds it cached.
  if (!layeredImage_.imageName.IsEmpty()) {
    ImageByNameOrLoad(layeredImage_.imageName.Data(),
                      layeredImage_.resType.IsEmpty() ? nullptr : layeredImage_.resType.Data(),
                      layeredImage_.mask, false, nullptr);
  }
  layeredUpdateNeeded_ = true;
  InvalidateWindow();
}

void CPaintManagerUI::AddOverlayPainter(CControlUI* control) {
  overlayPainters_.push_back(control);
}

void CPaintManagerUI::RemoveOverlayPainter(CControlUI* control) {
  RemoveFirst(overlayPainters_, control);
}

DpiScale* CPaintManagerUI::DpiScaleHelper() {
  if (!dpiScale_) {
    dpiScale_ = std::make_unique<DpiScale>();
    dpiScale_->SetDpi(static_cast<int>(GetDpiForSystem()));
  }
  return dpiScale_.get();
}

void CPaintManagerUI::SetDpi(int dpi) {
  DpiScale& scale = *DpiScaleHelper();
  const int before = scale.Percent();
  scale.SetDpi(dpi);
  const int after = scale.Percent();
  // Unchanged or unknown scales do nothing. From 100 to 150 %, a minimum track width of 400
  // becomes MulDiv(400, 150, 100) = 600.
  if (after == before || before <= 0) return;
  // The window's own lengths were scaled when the skin was read: they follow the ratio.
  const auto follow = [before, after](auto& length) { length = MulDiv(length, after, before); };
  for (SIZE* size : {&initialSize_, &minTrackSize_, &maxTrackSize_, &roundCorner_}) {
    follow(size->cx);
    follow(size->cy);
  }
  for (LONG* edge : {&sizeBox_.left, &sizeBox_.top, &sizeBox_.right, &sizeBox_.bottom,
                     &captionArea_.left, &captionArea_.top, &captionArea_.right}) {
    follow(*edge);
  }
  // A caption bottom of -1 is kept as it is rather than scaled.
  if (captionArea_.bottom != -1) follow(captionArea_.bottom);
  RemakeFontsAtScale();
  if (paintWindow_ && !IsZoomed(paintWindow_) && !IsIconic(paintWindow_)) {
    RECT bounds;
    GetWindowRect(paintWindow_, &bounds);
    int width = MulDiv(bounds.right - bounds.left, after, before);
    int height = MulDiv(bounds.bottom - bounds.top, after, before);
    int left = bounds.left;
    int top = bounds.top;
    // A window that grows stays on its monitor's work area.
    MONITORINFO monitor;
    if (GetMonitorInfoW(MonitorFromWindow(paintWindow_, MONITOR_DEFAULTTONEAREST), &monitor)) {
      const RECT& work = monitor.rcWork;
      // Size is capped before the position is clamped, so the clamp's bounds stay ordered: a 2400
      // wide window on a 1920 wide work area becomes 1920 wide with its left at the work area's
      // left.
      width = std::min(width, work.right - work.left);
      height = std::min(height, work.bottom - work.top);
      left = std::clamp(left, work.left, work.right - width);
      top = std::clamp(top, work.top, work.bottom - height);
    }
    SetWindowPos(paintWindow_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (root_) root_->RequestLayout();
  InvalidateWindow();
}

// ---- Drag and drop --------------------------------------------------------------------

void CPaintManagerUI::StartDrag() {
  // Capture is released before the drag loop; without a drag bitmap no drag starts, and
  // dragPending_ is cleared either way.
  ReleaseCapture();
  if (dragBitmap_) {
    DragDropBitmap picture;
    picture.width = dragBitmap_->Width();
    picture.height = dragBitmap_->Height();
    picture.pixels = CopyPixels(*dragBitmap_);
    DoDragDrop(paintWindow_, picture, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  }
  dragPending_ = false;
}

bool CPaintManagerUI::EnableDropTarget() {
  if (!paintWindow_) return false;
  // Already registered: nothing to do.
  if (DropTargetOf(paintWindow_) == &dropTarget_) return true;
  return ::Nimbo::EnableDropTarget(paintWindow_, &dropTarget_) != 0;
}

bool CPaintManagerUI::HandleDrop(const DropData& data) {
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(paintWindow_, &cursor);
  // The window first gets a left-button-up at the cursor's client position.
  SendMessageW(paintWindow_, WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
  DragDropBitmap picture = data.bitmap;
  // Without a dropped bitmap, only the first file is decoded.
  if (picture.IsEmpty() && !data.files.empty()) {
    if (auto image = CRenderer::DecodeImage(data.files.front().c_str(), nullptr, 0)) {
      picture.width = image->width;
      picture.height = image->height;
      picture.pixels = CopyPixels(*image);
    }
  }
  if (picture.IsEmpty()) return false;
  // The picture lives on this stack, so the pointer is valid only during the SendMessageW call.
  SendMessageW(paintWindow_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(&picture));
  return true;
}

}  // namespace Nimbo
