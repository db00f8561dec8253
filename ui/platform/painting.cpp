// Update areas, BeginPaint/EndPaint over a top-level window's backing surface, and
// layered windows.
#include <algorithm>
#include <cstdint>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// Puts a window's device context (and its children's) on the top-level surface, at the
// window's place.
void RetargetDeviceContexts(HWND window, cairo_surface_t* surface) {
  auto record = FindWindow(window);
  if (!record) return;
  if (record->deviceContext) {
    const RECT place = RectInTopLevel(*record);
    record->deviceContext->Retarget(surface, WidthOf(place), HeightOf(place));
    cairo_translate(record->deviceContext->Cairo(), place.left, place.top);
  }
  for (HWND child : record->children)
    RetargetDeviceContexts(child, surface);
}

// A window's pixel store is kept larger than the window by a quarter on each side, so
// that while the window is resized a new size is only a new surface over the same pixels:
// nothing is allocated or copied until it grows past the store.
int StoreLength(int length) {
  return length + length / 4;
}

// A surface of `width` × `height` over the store's pixels, which it keeps alive.
CairoSurfacePtr ViewOfStore(cairo_surface_t* store, int width, int height) {
  static const cairo_user_data_key_t kStoreKey{};
  CairoSurfacePtr view(cairo_image_surface_create_for_data(cairo_image_surface_get_data(store),
                                                           CAIRO_FORMAT_ARGB32, width, height,
                                                           cairo_image_surface_get_stride(store)));
  cairo_surface_set_user_data(
      view.get(), &kStoreKey, cairo_surface_reference(store),
      [](void* kept) { cairo_surface_destroy(static_cast<cairo_surface_t*>(kept)); });
  return view;
}

// Whether a store of `store` pixels is the one for a window of `width` × `height`: large
// enough, and not holding four times what the window needs after it shrank.
bool StoreFits(cairo_surface_t* store, int width, int height) {
  const int storeWidth = cairo_image_surface_get_width(store);
  const int storeHeight = cairo_image_surface_get_height(store);
  return storeWidth >= width && storeHeight >= height &&
         static_cast<int64_t>(storeWidth) * storeHeight <=
             4 * static_cast<int64_t>(StoreLength(width)) * StoreLength(height);
}

// Makes the top-level window's backing surface match its size, keeping what it showed;
// what it did not show is transparent.
cairo_surface_t* EnsureSurface(WindowRecord& top) {
  const int width = std::max(1, WidthOf(top.rect));
  const int height = std::max(1, HeightOf(top.rect));
  int keptWidth = 0;
  int keptHeight = 0;
  if (top.surface) {
    keptWidth = cairo_image_surface_get_width(top.surface.get());
    keptHeight = cairo_image_surface_get_height(top.surface.get());
    if (keptWidth == width && keptHeight == height) return top.surface.get();
    cairo_surface_flush(top.surface.get());
  }
  CairoSurfacePtr fresh;
  if (top.surfaceStore && StoreFits(top.surfaceStore.get(), width, height)) {
    fresh = ViewOfStore(top.surfaceStore.get(), width, height);
    // The store still holds what larger sizes showed beyond the last one.
    if (width > keptWidth || height > keptHeight) {
      CairoContextPtr cr(cairo_create(fresh.get()));
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
      cairo_rectangle(cr.get(), keptWidth, 0, std::max(0, width - keptWidth), height);
      cairo_rectangle(cr.get(), 0, keptHeight, width, std::max(0, height - keptHeight));
      cairo_fill(cr.get());
    }
  } else {
    CairoSurfacePtr store(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, StoreLength(width), StoreLength(height)));
    fresh = ViewOfStore(store.get(), width, height);
    if (top.surface) {
      CairoContextPtr cr(cairo_create(fresh.get()));
      cairo_set_source_surface(cr.get(), top.surface.get(), 0, 0);
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr.get());
    }
    top.surfaceStore = std::move(store);
  }
  top.surface = std::move(fresh);
  top.surfaceCanvas = std::make_unique<Canvas>(top.surface.get());
  RetargetDeviceContexts(top.handle, top.surface.get());
  return top.surface.get();
}

// Children the toolkit draws over the window's surface (a web view, a native edit) hide
// whatever is painted beneath them, so a WS_CLIPCHILDREN window leaves their places out.
void ClipOutToolkitChildren(const WindowRecord& window, Canvas& canvas, const RECT& area) {
  const cairo_rectangle_int_t whole{area.left, area.top, WidthOf(area), HeightOf(area)};
  const CairoRegionPtr region(cairo_region_create_rectangle(&whole));
  bool covered = false;
  for (HWND child : window.children) {
    auto record = FindWindow(child);
    if (!record || record->NativeChildWidget() == nullptr || !IsWindowVisible(child)) continue;
    const RECT& place = record->rect;
    const cairo_rectangle_int_t hidden{place.left, place.top, WidthOf(place), HeightOf(place)};
    cairo_region_subtract_rectangle(region.get(), &hidden);
    covered = true;
  }
  if (!covered) return;
  // Lasts as long as the paint's canvas, beneath every clip its painter pushes.
  ClipToRegion(canvas.Cairo(), region.get());
}

void Present(WindowRecord& top, const RECT& area) {
  if (top.role == NativeRole::TopLevel && top.surface)
    Backend().PresentNative(top.handle, top.surface.get(), area);
}

}  // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  auto record = OwnWindow(window);
  if (!record) return 0;
  const RECT client{0, 0, WidthOf(record->rect), HeightOf(record->rect)};
  RECT area = client;
  if (rect && !IntersectRect(&area, rect, &client)) return 1;
  if (record->hasUpdate) {
    UnionRect(&record->updateRect, &record->updateRect, &area);
  } else {
    record->updateRect = area;
    record->hasUpdate = true;
  }
  record->updateErase = record->updateErase || erase;
  return 1;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  auto record = OwnWindow(window);
  if (!record) return 0;
  if (!record->hasUpdate) return 1;
  RECT& update = record->updateRect;
  if (!rect || (rect->left <= update.left && rect->right >= update.right &&
                rect->top <= update.top && rect->bottom >= update.bottom)) {
    record->hasUpdate = false;
    record->updateErase = false;
    return 1;
  }
  // A band across the whole update area trims it; anything else leaves it whole.
  if (rect->left <= update.left && rect->right >= update.right) {
    if (rect->top <= update.top && rect->bottom > update.top) update.top = rect->bottom;
    if (rect->bottom >= update.bottom && rect->top < update.bottom) update.bottom = rect->top;
  } else if (rect->top <= update.top && rect->bottom >= update.bottom) {
    if (rect->left <= update.left && rect->right > update.left) update.left = rect->right;
    if (rect->right >= update.right && rect->left < update.right) update.right = rect->left;
  }
  return 1;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
  auto record = FindWindow(window);
  if (!record) return 0;
  if (rect) *rect = record->hasUpdate ? record->updateRect : RECT{};
  return record->hasUpdate ? 1 : 0;
}

BOOL UpdateWindow(HWND window) {
  auto record = OwnWindow(window);
  if (!record) return 0;
  if (record->hasUpdate && IsWindowVisible(window)) SendMessageW(window, WM_PAINT, 0, 0);
  return 1;
}

Canvas* GetDC(HWND window) {
  auto record = OwnWindow(window);
  if (!record) return nullptr;
  if (!record->deviceContext) {
    auto top = FindWindow(TopLevelOf(window));
    cairo_surface_t* surface = EnsureSurface(*top);
    const RECT place = RectInTopLevel(*record);
    record->deviceContext = std::make_unique<Canvas>(surface, WidthOf(place), HeightOf(place));
    cairo_translate(record->deviceContext->Cairo(), place.left, place.top);
  }
  return record->deviceContext.get();
}

int ReleaseDC(HWND window, Canvas* deviceContext) {
  auto record = OwnWindow(window);
  if (!record || !deviceContext || record->deviceContext.get() != deviceContext) return 0;
  deviceContext->Flush();
  record->deviceContext.reset();
  if (auto top = FindWindow(TopLevelOf(window)); top && !top->layeredContent)
    Present(*top, RectInTopLevel(*record));
  return 1;
}

Canvas* BeginPaint(HWND window, PAINTSTRUCT* paint) {
  auto record = OwnWindow(window);
  if (!record || !paint) return nullptr;
  auto top = FindWindow(TopLevelOf(window));
  const RECT offset = RectInTopLevel(*record);
  paint->rcPaint = record->hasUpdate ? record->updateRect : RECT{};
  const bool erase = record->updateErase;
  record->hasUpdate = false;
  record->updateErase = false;

  if (top->layeredContent) {
    // What a layered window shows comes from UpdateLayeredWindow; painting goes nowhere.
    record->paintCanvas = Canvas::CreateOffscreen(std::max(1, WidthOf(record->rect)),
                                                  std::max(1, HeightOf(record->rect)));
  } else {
    record->paintCanvas = std::make_unique<Canvas>(EnsureSurface(*top));
    cairo_translate(record->paintCanvas->Cairo(), offset.left, offset.top);
  }
  record->paintCanvas->PushClip(paint->rcPaint);
  if (!top->layeredContent && (record->style & WS_CLIPCHILDREN) != 0)
    ClipOutToolkitChildren(*record, *record->paintCanvas, paint->rcPaint);
  paint->hdc = record->paintCanvas.get();
  paint->fErase = 0;
  if (erase && !IsRectEmpty(&paint->rcPaint)) {
    paint->fErase =
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
  }
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  auto record = OwnWindow(window);
  if (!record || !paint || !record->paintCanvas) return 0;
  record->paintCanvas->Flush();
  record->paintCanvas.reset();
  auto top = FindWindow(TopLevelOf(window));
  if (top && !top->layeredContent && !IsRectEmpty(&paint->rcPaint)) {
    RECT area = paint->rcPaint;
    const RECT offset = RectInTopLevel(*record);
    OffsetRect(&area, offset.left, offset.top);
    Present(*top, area);
  }
  return 1;
}

void MakeOpaque(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  auto* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * stride);
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
      row[x] |= 0xFF000000u;
  }
  cairo_surface_mark_dirty(surface);
}

BOOL UpdateLayeredWindow(HWND window, const POINT* destination, const SIZE* size,
                         const Canvas* source, const POINT* sourceOrigin, COLORREF,
                         const BLENDFUNCTION* blend, DWORD flags) {
  auto record = OwnWindow(window);
  // Colour keys are not done: only ULW_ALPHA and ULW_OPAQUE.
  if (!record || record->IsChild() || !(record->exStyle & WS_EX_LAYERED) ||
      (flags & ~(ULW_ALPHA | ULW_OPAQUE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (destination || size) {
    const int x = destination ? destination->x : record->rect.left;
    const int y = destination ? destination->y : record->rect.top;
    const int width = size ? size->cx : WidthOf(record->rect);
    const int height = size ? size->cy : HeightOf(record->rect);
    SetWindowPos(window, nullptr, x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  if (!IsWindow(window)) return 0;
  record->layeredContent = true;
  record->hasUpdate = false;
  cairo_surface_t* surface = EnsureSurface(*record);
  {
    CairoContextPtr context(cairo_create(surface));
    cairo_t* cr = context.get();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    if (source) {
      const POINT origin = sourceOrigin ? *sourceOrigin : POINT{};
      source->Flush();
      cairo_set_source_surface(cr, source->Surface(), -origin.x, -origin.y);
      const double alpha = blend ? blend->SourceConstantAlpha / 255.0 : 1.0;
      cairo_paint_with_alpha(cr, alpha);
    }
  }
  cairo_surface_flush(surface);
  // Without per-pixel alpha (asked for, or possible on this screen) the window is opaque.
  if (!(flags & ULW_ALPHA) || (blend && !(blend->AlphaFormat & AC_SRC_ALPHA)) ||
      !ShowsPerPixelAlpha(*record)) {
    MakeOpaque(surface);
  }
  Present(*record, RECT{0, 0, WidthOf(record->rect), HeightOf(record->rect)});
  return 1;
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF, BYTE alpha, DWORD flags) {
  auto record = OwnWindow(window);
  // Colour keys are not done: only LWA_ALPHA.
  if (!record || !(record->exStyle & WS_EX_LAYERED) || (flags & ~LWA_ALPHA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & LWA_ALPHA) {
    record->opacity = alpha;
    if (record->role == NativeRole::TopLevel)
      Backend().SetNativeOpacity(window, NativeOpacity(*record));
  }
  return 1;
}

const Canvas* GetWindowSurface(HWND window) {
  auto record = FindWindow(window);
  return record && !record->IsChild() ? record->surfaceCanvas.get() : nullptr;
}

}  // namespace Nimbo
