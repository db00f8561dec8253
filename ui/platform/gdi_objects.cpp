// Regions, window shapes and brushes.
#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

// The colour is stored without its high byte (see CreateSolidBrush).
struct BrushObject {
  COLORREF color;
};

namespace {

// A brush handle up to this value names a system colour (COLOR_* + 1).
constexpr uintptr_t kLastSystemBrush = 31;

// Small handle values, null included, are system colours rather than heap objects.
bool IsSystemBrush(HBRUSH brush) {
  return reinterpret_cast<uintptr_t>(brush) <= kLastSystemBrush;
}

// Only two indices have colours of their own; every other index reads as white.
COLORREF SystemColor(int index) {
  switch (index) {
    case COLOR_WINDOWTEXT:
      return RGB(0, 0, 0);
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    default:
      return RGB(255, 255, 255);
  }
}

int RegionComplexity(const RegionObject& region) {
  if (region.IsEmpty()) return NULLREGION;
  return region.Rectangles().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return new RegionObject(RegionObject::Rectangle(RECT{left, top, right, bottom}));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return new RegionObject(
      RegionObject::RoundRectangle(RECT{left, top, right, bottom}, width, height));
}

BOOL DeleteObject(HRGN region) {
  if (!region) return 0;
  delete region;
  return 1;
}

// Takes ownership of `region`: it is copied into the record and deleted, so the caller must not
// use it again. Null removes the shape. Only top-level windows get a native shape.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  auto record = OwnWindow(window);
  if (!record) return 0;
  record->hasRegion = region != nullptr;
  record->region = region ? *region : RegionObject{};
  delete region;
  if (record->role == NativeRole::TopLevel)
    Backend().SetNativeShape(window,
                             record->hasRegion ? record->region.Rectangles() : std::vector<RECT>{});
  if (redraw) InvalidateRect(window, nullptr, 1);
  return 1;
}

// Copies the window's shape into the caller's region; ERROR when none was set.
int GetWindowRgn(HWND window, HRGN region) {
  auto record = FindWindow(window);
  if (!record || !region || !record->hasRegion) return ERROR;
  *region = record->region;
  return RegionComplexity(*region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  return region && region->Contains(x, y);
}

int GetRgnBox(HRGN region, RECT* box) {
  if (!region || !box) return ERROR;
  *box = region->Bounds();
  return RegionComplexity(*region);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return new BrushObject{color & 0xFFFFFF};
}

BOOL DeleteObject(HBRUSH brush) {
  // System brush handles were never allocated, so they are refused, not deleted.
  if (!brush || IsSystemBrush(brush)) return 0;
  delete brush;
  return 1;
}

COLORREF BrushColor(HBRUSH brush) {
  if (IsSystemBrush(brush))
    return SystemColor(static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1);
  return brush->color;
}

}  // namespace Nimbo
