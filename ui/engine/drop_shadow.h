// CShadowUI: the soft shadow a skinned window may cast, either stretched from a skin image
// or computed from a darkness, softness, spread, offset and tint. Every paint manager
// embeds one; the skin's Window element configures it. The shadow lives in a layered,
// click-through popup kept right behind its owner: a hook on the owner's window
// procedure makes it follow the owner's moves, sizes, show state and activation.
#pragma once

#include <cstdint>

#include "ui/base/win_types.h"
#include "ui/core/geometry.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

class Canvas;
class CPaintManagerUI;

class CShadowUI {
 public:
  CShadowUI() = default;
  // Destroys the shadow window; the owner's hook then only forwards.
  virtual ~CShadowUI();
  CShadowUI(const CShadowUI&) = delete;
  CShadowUI& operator=(const CShadowUI&) = delete;

  // The setters answer false and keep the old value for values outside their ranges.

  // "showshadow"; off by default.
  bool EnableShadow(bool on);
  bool ShadowEnabled() const { return enabled_; }
  // The lengths below are at 100 %; the shadow is drawn at its window's DPI scale.

  // How far the shadow reaches beyond the window: -35..35 ("shadowsize").
  bool SetSpread(int size);
  int Spread() const { return size_; }
  // Width of the soft edge: 0..35 ("shadowsharpness").
  bool SetSoftness(int sharpness);
  int Softness() const { return sharpness_; }
  // Alpha of the solid part: 0..255 ("shadowdarkness").
  bool SetStrength(int darkness);
  int Strength() const { return darkness_; }
  // Shift of the computed shadow, each -35..35 ("shadowposition").
  bool SetOffset(int x, int y);
  POINT Offset() const { return POINT{xOffset_, yOffset_}; }
  // 0x00BBGGRR colour of the computed shadow ("shadowcolor").
  bool SetTint(DWORD color);
  DWORD Tint() const { return color_; }
  // The image form; false for no name ("shadowimage").
  bool SetShadowImage(const UIChar* image);
  const CUIString& ShadowImage() const { return image_; }
  bool IsImageMode() const { return imageMode_; }
  // Nine-grid borders of the image, none negative ("shadowcorner").
  bool SetImageCorners(int left, int top, int right, int bottom);
  CUIRect ImageCorners() const { return corner_; }

  // ---- The shadow window --------------------------------------------------------------

  // Registers the shadow window class the first time.
  static void RegisterClassOnce(HINSTANCE instance);
  // Creates the shadow window behind the manager's window and hooks that window. Does
  // nothing when the shadow is off or the desktop cannot show per-pixel alpha.
  void AttachTo(CPaintManagerUI* manager);
  // Redraws the shadow for the owner's current rectangle and places it.
  void Refresh(HWND owner);
  HWND ShadowWindow() const { return shadowWindow_; }
  bool IsShown() const { return (status_ & kShown) != 0; }

 private:
  static constexpr uint8_t kAttached = 1;
  static constexpr uint8_t kShown = 2;
  static constexpr uint8_t kOwnerVisible = 4;

  static LRESULT OwnerHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void HandleOwnerMessage(HWND owner, UINT message, WPARAM wParam, LPARAM lParam);
  // A length of the settings (kept at 100 %) at the owner's DPI scale.
  int Scaled(int length) const;
  // Where the shadow window goes for the owner's window rectangle.
  POINT ShadowOrigin(const RECT& owner) const;
  void PlaceBehind(HWND owner, bool move);
  // After a setting changed: redraw a shown shadow at once.
  void RefreshIfShown();
  void ShowShadow(bool show);
  bool DrawImage(Canvas& canvas, int width, int height);
  void DrawComputed(Canvas& canvas, HWND owner, int width, int height) const;

  CPaintManagerUI* manager_ = nullptr;
  HWND shadowWindow_ = nullptr;
  HWND owner_ = nullptr;
  WNDPROC previousProc_ = nullptr;
  uint8_t status_ = 0;
  // Not set by anything in the framework: while true the hook only forwards.
  bool frozen_ = false;
  LPARAM lastSize_ = 0;
  bool updatePending_ = false;
  bool imageMode_ = false;
  bool enabled_ = false;
  uint8_t darkness_ = 150;
  uint8_t sharpness_ = 5;
  int8_t size_ = 0;
  int8_t xOffset_ = 0;
  int8_t yOffset_ = 0;
  DWORD color_ = 0;
  CUIString image_;
  CUIRect corner_{0, 0, 0, 0};
};

}  // namespace Nimbo
