/*
 * Draws a soft shadow around a top-level window in a separate layered popup kept just behind it,
 * either stretched from a nine-grid image or computed from the window's region outline. The
 * setters check ranges and redraw at once while the shadow is shown. AttachTo creates the popup
 * and replaces the owner's window procedure with OwnerHook, recording the shadow and the old
 * procedure in a process-wide map keyed by window handle. The hook passes each message to
 * HandleOwnerMessage, which keeps the status bits and moves, hides or redraws the popup, then
 * calls the old procedure. Refresh renders offscreen and hands premultiplied pixels to
 * UpdateLayeredWindow.
 */
#include "ui/engine/drop_shadow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "ui/base/canvas.h"
#include "ui/core/resource_settings.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Spread and offsets may range from -35 to 35 and softness from 0 to 35, so each fits the 8-bit
// field it is cast into.
constexpr int kMaxReach = 35;

bool InReach(int value) {
  return value >= -kMaxReach && value <= kMaxReach;
}

}  // namespace

// Only stores the flag: AttachTo and Refresh do nothing while it is off, but a popup already shown
// is neither hidden nor destroyed.
bool CShadowUI::EnableShadow(bool on) {
  enabled_ = on;
  return true;
}

// A spread of 0 makes Refresh draw nothing in computed mode; a negative spread makes the popup
// smaller than the owner.
bool CShadowUI::SetSpread(int size) {
  if (!InReach(size)) return false;
  size_ = static_cast<int8_t>(size);
  RefreshIfShown();
  return true;
}

bool CShadowUI::SetSoftness(int sharpness) {
  if (sharpness < 0 || sharpness > kMaxReach) return false;
  sharpness_ = static_cast<uint8_t>(sharpness);
  RefreshIfShown();
  return true;
}

// The alpha of the fully dark part of a computed shadow.
bool CShadowUI::SetStrength(int darkness) {
  if (darkness < 0 || darkness > 255) return false;
  darkness_ = static_cast<uint8_t>(darkness);
  RefreshIfShown();
  return true;
}

// Offsets only shift a computed shadow; ShadowOrigin ignores them in image mode.
bool CShadowUI::SetOffset(int x, int y) {
  if (!InReach(x) || !InReach(y)) return false;
  xOffset_ = static_cast<int8_t>(x);
  yOffset_ = static_cast<int8_t>(y);
  RefreshIfShown();
  return true;
}

bool CShadowUI::SetTint(DWORD color) {
  color_ = color;
  RefreshIfShown();
  return true;
}

// In image mode the spread still sets the margin around the owner, but offsets, softness, strength
// and tint are not used.
bool CShadowUI::SetShadowImage(const UIChar* image) {
  if (image == nullptr) return false;
  image_ = image;
  imageMode_ = true;
  RefreshIfShown();
  return true;
}

// The corners are in skin lengths; DrawImage converts them to the image's pixels.
bool CShadowUI::SetImageCorners(int left, int top, int right, int bottom) {
  if (left < 0 || top < 0 || right < 0 || bottom < 0) return false;
  corner_ = CUIRect(left, top, right, bottom);
  RefreshIfShown();
  return true;
}

// ---- The shadow window ------------------------------------------------------------------

namespace {

constexpr const wchar_t* kShadowClass = L"NimboShadowWnd";

bool& ClassRegistered() {
  static bool registered = false;
  return registered;
}

// Owners and their shadows. The owner's procedure before the hook stays here even after
// its shadow object is gone, until the owner's last message.
struct HookedOwner {
  CShadowUI* shadow = nullptr;
  WNDPROC previous = nullptr;
};

// Entries are added by AttachTo and removed only when OwnerHook sees WM_NCDESTROY.
std::map<HWND, HookedOwner>& HookedOwners() {
  static std::map<HWND, HookedOwner> owners;
  return owners;
}

// One row of a window's outline: [left, right), empty when left >= right.
struct Span {
  int left = 0;
  int right = 0;
  bool IsEmpty() const { return left >= right; }
  bool Covers(int x) const { return x >= left && x < right; }
};

// The rows of the owner's region (its whole rectangle when it has none).
std::vector<Span> OwnerSpans(HWND owner, int width, int height) {
  // Every row starts as the full width, which is what remains when GetWindowRgn reports that the
  // owner has no region.
  std::vector<Span> spans(static_cast<size_t>(std::max(height, 0)), Span{0, width});
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(owner, region) != ERROR) {
    // Only the outer ends of each row are found, so holes inside a row are treated as covered;
    // each test is one PtInRegion call per pixel.
    for (int y = 0; y < height; ++y) {
      int left = 0;
      while (left < width && !PtInRegion(region, left, y))
        ++left;
      int right = width;
      while (right > left && !PtInRegion(region, right - 1, y))
        --right;
      spans[static_cast<size_t>(y)] = Span{left, right};
    }
  }
  DeleteObject(region);
  return spans;
}

// Each step moves every row's ends inwards by one and to the narrower of its neighbours.
void Erode(std::vector<Span>& spans, int steps) {
  for (int step = 0; step < steps; ++step) {
    // Each step reads the previous step's copy, so rows already narrowed in this step do not
    // narrow their neighbours twice. E.g. rows [0,10), [2,8), [0,10) all become [3,7).
    const std::vector<Span> before = spans;
    for (size_t y = 0; y < spans.size(); ++y) {
      int left = before[y].left;
      int right = before[y].right;
      if (y > 0) {
        left = std::max(left, before[y - 1].left);
        right = std::min(right, before[y - 1].right);
      }
      if (y + 1 < before.size()) {
        left = std::max(left, before[y + 1].left);
        right = std::min(right, before[y + 1].right);
      }
      spans[y] = Span{left + 1, right - 1};
    }
  }
}

// Takes a COLORREF-ordered colour (red in the low byte) and yields 0xAARRGGBB with each channel
// scaled by alpha; red 0x0000FF at alpha 128 gives 0x80800000.
uint32_t Premultiplied(DWORD color, int alpha) {
  const uint32_t red = (color & 0xFF) * static_cast<uint32_t>(alpha) / 255;
  const uint32_t green = ((color >> 8) & 0xFF) * static_cast<uint32_t>(alpha) / 255;
  const uint32_t blue = ((color >> 16) & 0xFF) * static_cast<uint32_t>(alpha) / 255;
  return static_cast<uint32_t>(alpha) << 24 | red << 16 | green << 8 | blue;
}

}  // namespace

// The map entry is cleared only while it still names this shadow; the hook stays installed and
// keeps calling the owner's previous procedure without touching the freed object.
CShadowUI::~CShadowUI() {
  if (owner_ != nullptr) {
    auto found = HookedOwners().find(owner_);
    if (found != HookedOwners().end() && found->second.shadow == this)
      found->second.shadow = nullptr;
  }
  if (shadowWindow_ != nullptr && IsWindow(shadowWindow_)) DestroyWindow(shadowWindow_);
}

void CShadowUI::RegisterClassOnce(HINSTANCE instance) {
  if (ClassRegistered()) return;
  WNDCLASSEXW windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  // The popup only shows what UpdateLayeredWindow gives it; owner messages reach the shadow
  // through OwnerHook, not through this procedure.
  windowClass.lpfnWndProc = &DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kShadowClass;
  RegisterClassExW(&windowClass);
  ClassRegistered() = true;
}

// RegisterClassOnce must have run first, or CreateWindowExW finds no class for kShadowClass.
void CShadowUI::AttachTo(CPaintManagerUI* manager) {
  if (!enabled_ || manager == nullptr || manager->PaintWindow() == nullptr) return;
  // Without a compositor a layered window cannot be shown: no shadow, and the owner is
  // left exactly as it is.
  if (!IsCompositorAvailable()) return;
  const HWND owner = manager->PaintWindow();
  // A root attached again keeps the shadow and the hook it has.
  if (HookedOwners().contains(owner)) return;
  manager_ = manager;
  owner_ = owner;
  const auto ownerStyle = static_cast<DWORD>(GetWindowLongPtrW(owner, GWL_STYLE));
  // A zero-sized popup owned by the owner window; Refresh gives it its real position and size.
  shadowWindow_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClass, nullptr,
                                  WS_POPUP | WS_BORDER | WS_SYSMENU | (ownerStyle & WS_DLGFRAME),
                                  CW_USEDEFAULT, 0, 0, 0, owner, nullptr,
                                  ResourceSettings::Instance().ModuleInstance(), nullptr);
  // A hidden owner gets no shadow yet; a maximised or minimised one is visible but shadowless
  // until WM_SIZE restores it.
  if ((ownerStyle & WS_VISIBLE) == 0) {
    status_ = kAttached;
  } else if ((ownerStyle & (WS_MAXIMIZE | WS_MINIMIZE)) != 0) {
    status_ = kAttached | kOwnerVisible;
  } else {
    status_ = kAttached | kShown | kOwnerVisible;
    ShowShadow(true);
    Refresh(owner);
  }
  // The previous procedure is also kept in the map, where it outlives this object.
  previousProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(owner, GWL_WNDPROC));
  HookedOwners()[owner] = HookedOwner{this, previousProc_};
  // The map entry is written before the procedure is swapped, so the first hooked message already
  // finds it.
  SetWindowLongPtrW(owner, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CShadowUI::OwnerHook));
}

int CShadowUI::Scaled(int length) const {
  return manager_ != nullptr ? manager_->DpiScaleHelper()->Scale(length) : length;
}

// The popup reaches `size` beyond the owner on every side; e.g. owner at (100, 100), spread 10 and
// offset (3, 5) put it at (93, 95).
POINT CShadowUI::ShadowOrigin(const RECT& owner) const {
  const int size = Scaled(size_);
  if (imageMode_) return POINT{owner.left - size, owner.top - size};
  return POINT{owner.left + Scaled(xOffset_) - size, owner.top + Scaled(yOffset_) - size};
}

void CShadowUI::RefreshIfShown() {
  if (shadowWindow_ != nullptr && (status_ & kShown) != 0) Refresh(owner_);
}

void CShadowUI::Refresh(HWND owner) {
  if (!enabled_ || (status_ & kShown) == 0 || shadowWindow_ == nullptr) return;
  // An image shadow needs an image name and a computed one a non-zero spread.
  if (imageMode_ ? image_.IsEmpty() : size_ == 0) return;
  RECT rect;
  GetWindowRect(owner, &rect);
  // The owner plus the spread on both sides: 400×300 with spread 10 at 150% gives 430×330.
  const int width = rect.right - rect.left + 2 * Scaled(size_);
  const int height = rect.bottom - rect.top + 2 * Scaled(size_);
  if (width <= 0 || height <= 0) return;
  std::unique_ptr<Canvas> canvas = Canvas::CreateOffscreen(width, height);
  if (!canvas || !canvas->HasPixels()) return;
  if (imageMode_) {
    if (!DrawImage(*canvas, width, height)) return;
  } else {
    DrawComputed(*canvas, owner, width, height);
  }
  const POINT origin = ShadowOrigin(rect);
  MoveWindow(shadowWindow_, origin.x, origin.y, width, height, FALSE);
  const SIZE size{width, height};
  const POINT source{0, 0};
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  blend.BlendFlags = 0;
  blend.SourceConstantAlpha = 255;
  blend.AlphaFormat = AC_SRC_ALPHA;
  // AC_SRC_ALPHA blends by per-pixel alpha, which needs the premultiplied pixels that both drawing
  // paths produce.
  UpdateLayeredWindow(shadowWindow_, &origin, &size, canvas.get(), &source, 0, &blend, ULW_ALPHA);
}

bool CShadowUI::DrawImage(Canvas& canvas, int width, int height) {
  if (manager_ == nullptr) return false;
  // The picture at the window's scale, its borders (in the skin's lengths) in its pixels.
  const ImageInfo* image = manager_->ScreenImageByNameOrLoad(image_.Data(), nullptr, 0, nullptr);
  if (image == nullptr || !image->bitmap) return false;
  // Converts skin lengths to image pixels: a corner of 8 at pixelPercent 150 becomes 12.
  const auto inPixels = [&](int length) { return MulDiv(length, image->pixelPercent, 100); };
  NineGrid grid;
  grid.source = RECT{0, 0, image->width, image->height};
  grid.corner = RECT{inPixels(corner_.left), inPixels(corner_.top), inPixels(corner_.right),
                     inPixels(corner_.bottom)};
  grid.alpha = true;
  grid.fade = 255;
  grid.hole = true;
  const RECT whole{0, 0, width, height};
  CRenderer::DrawNineGrid(canvas, image->bitmap.get(), whole, whole, grid);
  canvas.Flush();
  return true;
}

// Pastes the owner's outline into shadow coordinates, erodes it, stamps a round kernel along its
// edges, fills its inside solid and finally clears the pixels under the owner itself.
void CShadowUI::DrawComputed(Canvas& canvas, HWND owner, int width, int height) const {
  RECT rect;
  GetWindowRect(owner, &rect);
  const int ownerWidth = rect.right - rect.left;
  const int ownerHeight = rect.bottom - rect.top;
  const int size = Scaled(size_);
  const int sharpness = Scaled(sharpness_);
  const int darkness = darkness_;
  const int xOffset = Scaled(xOffset_);
  const int yOffset = Scaled(yOffset_);

  // Rows in shadow coordinates: owner row y is shadow row y + size.
  const std::vector<Span> outline = OwnerSpans(owner, ownerWidth, ownerHeight);
  // Rows outside the pasted outline stay empty spans of [0, 0).
  std::vector<Span> spans(static_cast<size_t>(height));
  for (int y = 0; y < ownerHeight; ++y) {
    const int row = y + size;
    // Needed when a negative spread shifts owner rows above or below the popup.
    if (row < 0 || row >= height) continue;
    const Span& span = outline[static_cast<size_t>(y)];
    if (!span.IsEmpty())
      spans[static_cast<size_t>(row)] = Span{span.left + size, span.right + size};
  }
  // When softness exceeds the spread, the outline shrinks by the difference so that the fade still
  // ends near the owner's edge.
  if (sharpness > size) Erode(spans, sharpness - size);

  // Within `solid` of the edge the kernel is fully dark; beyond it alpha falls linearly over
  // softness + 1. E.g. spread 10, softness 4: radius 10, solid 6, and distance 8 gives 0.6 ×
  // darkness.
  const int radius = std::max(size, sharpness);
  const int solid = sharpness < size ? size - sharpness : 0;
  const int side = 2 * radius + 1;
  std::vector<uint32_t> kernel(static_cast<size_t>(side * side), 0);
  for (int j = -radius; j <= radius; ++j) {
    for (int i = -radius; i <= radius; ++i) {
      const double distance = std::sqrt(static_cast<double>(i * i + j * j));
      uint32_t value = 0;
      if (distance < solid) {
        value = Premultiplied(color_, darkness);
      } else if (distance <= radius) {
        const int alpha = static_cast<int>((1.0 - (distance - solid) / (sharpness + 1)) * darkness);
        value = Premultiplied(color_, std::clamp(alpha, 0, 255));
      }
      kernel[static_cast<size_t>((j + radius) * side + i + radius)] = value;
    }
  }

  canvas.Flush();
  uint32_t* pixels = canvas.Pixels();
  // Stride is in bytes, so pitch counts 32-bit pixels and may exceed width.
  const int pitch = canvas.Stride() / 4;
  // Starts from a fully transparent buffer, including any padding past width.
  std::fill_n(pixels, static_cast<size_t>(pitch) * height, 0u);
  auto stamp = [&](int cx, int cy) {
    for (int j = -radius; j <= radius; ++j) {
      const int y = cy + j;
      if (y < 0 || y >= height) continue;
      for (int i = -radius; i <= radius; ++i) {
        const int x = cx + i;
        if (x < 0 || x >= width) continue;
        uint32_t& pixel = pixels[static_cast<size_t>(y) * pitch + x];
        // Comparing whole pixels picks the darker one, because alpha is the top byte and every
        // kernel entry uses the same tint.
        pixel = std::max(pixel, kernel[static_cast<size_t>((j + radius) * side + i + radius)]);
      }
    }
  };
  // The outline: each row's ends and the stretches a neighbouring row does not cover.
  const Span none;
  for (int y = 0; y < height; ++y) {
    const Span& span = spans[static_cast<size_t>(y)];
    if (span.IsEmpty()) continue;
    const Span& above = y > 0 ? spans[static_cast<size_t>(y - 1)] : none;
    const Span& below = y + 1 < height ? spans[static_cast<size_t>(y + 1)] : none;
    for (int x = span.left; x < span.right; ++x) {
      if (x == span.left || x == span.right - 1 || !above.Covers(x) || !below.Covers(x))
        stamp(x, y);
    }
  }
  const uint32_t fill = Premultiplied(color_, darkness);
  // Rows are clipped to the canvas, because spans keep the owner's coordinates shifted by the
  // spread.
  for (int y = 0; y < height; ++y) {
    const Span& span = spans[static_cast<size_t>(y)];
    for (int x = std::max(span.left, 0); x < std::min(span.right, width); ++x)
      pixels[static_cast<size_t>(y) * pitch + x] = fill;
  }
  // Never under the window itself, which lies at (size - x offset, size - y offset).
  for (int y = 0; y < ownerHeight; ++y) {
    const int row = y + size - yOffset;
    if (row < 0 || row >= height) continue;
    const Span& span = outline[static_cast<size_t>(y)];
    const int shift = size - xOffset;
    for (int x = std::max(span.left + shift, 0); x < std::min(span.right + shift, width); ++x)
      pixels[static_cast<size_t>(row) * pitch + x] = 0;
  }
  canvas.MarkDirty();
}

void CShadowUI::ShowShadow(bool show) {
  if (shadowWindow_ != nullptr)
    ::Nimbo::ShowWindow(shadowWindow_, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Without `move` only the z-order changes; with it the popup also follows the owner and keeps its
// size.
void CShadowUI::PlaceBehind(HWND owner, bool move) {
  if (shadowWindow_ == nullptr) return;
  if (!move) {
    SetWindowPos(shadowWindow_, owner, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    return;
  }
  RECT rect;
  GetWindowRect(owner, &rect);
  const POINT origin = ShadowOrigin(rect);
  SetWindowPos(shadowWindow_, owner, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void CShadowUI::HandleOwnerMessage(HWND owner, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      if (shadowWindow_ != nullptr) DestroyWindow(shadowWindow_);
      shadowWindow_ = nullptr;
      break;
    case WM_MOVE:
      if (status_ & kShown) PlaceBehind(owner, true);
      break;
    case WM_WINDOWPOSCHANGED:
      PlaceBehind(owner, true);
      break;
    // lParam holds the new client width and height; lastSize_ keeps the previous pair for the
    // growth test below.
    case WM_SIZE:
      if ((status_ & kAttached) == 0) break;
      if (wParam == SIZE_MAXIMIZED || wParam == SIZE_MINIMIZED) {
        ShowShadow(false);
        status_ &= static_cast<uint8_t>(~kShown);
      } else if (status_ & kOwnerVisible) {
        // Shown first, so that coming back from maximised or minimised redraws too.
        if ((status_ & kShown) == 0) {
          ShowShadow(true);
          status_ |= kShown;
        }
        // When the owner grows, the redraw waits for its WM_PAINT; a shrink or an unchanged size
        // redraws at once. E.g. 400×300 to 420×300 defers.
        if (LOWORD(lParam) > LOWORD(lastSize_) || HIWORD(lParam) > HIWORD(lastSize_)) {
          updatePending_ = true;
        } else {
          Refresh(owner);
        }
      }
      lastSize_ = lParam;
      break;
    case WM_PAINT:
      if (updatePending_) {
        Refresh(owner);
        updatePending_ = false;
      }
      break;
    case WM_SHOWWINDOW:
      if ((status_ & kAttached) == 0) break;
      if (wParam != 0 && (status_ & kOwnerVisible) == 0) {
        // The owner's first paint after it appears draws the shadow.
        updatePending_ = true;
        ShowShadow(true);
        status_ |= kShown | kOwnerVisible;
      } else if (wParam == 0) {
        ShowShadow(false);
        status_ &= static_cast<uint8_t>(~(kShown | kOwnerVisible));
      }
      break;
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      // Activation can reorder windows, so the popup is pushed back behind the owner.
      PlaceBehind(owner, false);
      break;
    case WM_EXITSIZEMOVE:
      // One last redraw once a drag or resize ends.
      if (status_ & kShown) Refresh(owner);
      break;
    default:
      break;
  }
}

LRESULT CShadowUI::OwnerHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& owners = HookedOwners();
  auto found = owners.find(window);
  if (found == owners.end()) return DefWindowProcW(window, message, wParam, lParam);
  // The entry is copied because erasing it invalidates `found`, and the previous procedure is
  // still needed below.
  const HookedOwner hooked = found->second;
  if (message == WM_NCDESTROY) {
    owners.erase(found);
    // Clears owner_ so that the shadow's destructor skips the map lookup.
    if (hooked.shadow != nullptr) hooked.shadow->owner_ = nullptr;
  } else if (hooked.shadow != nullptr && !hooked.shadow->frozen_) {
    hooked.shadow->HandleOwnerMessage(window, message, wParam, lParam);
  }
  // Every hooked message, including WM_NCDESTROY, ends in the owner's original procedure, so its
  // behaviour is unchanged.
  return CallWindowProcW(hooked.previous, window, message, wParam, lParam);
}

}  // namespace Nimbo
