// CColorPaletteUI: a colour picker. The palette (top, "palletheight" rows) spreads the
// current hue's saturation from left to right and its brightness from top to bottom; the
// hue bar below it ("barheight" rows, 4 pixels further down) runs through the hues from
// left to right. A press or drag on either moves its thumb ("thumbimage", else a drawn
// ring) and sends "colorchanged" with the colour (0xFFRRGGBB) as wParam when the colour
// changed.
#pragma once

#include "ui/base/scoped_ref.h"
#include "ui/engine/control.h"

namespace Nimbo {

class CColorPaletteUI : public CControlUI {
 public:
  static constexpr int kBarGap = 4;

  // Palette 200 rows, bar 10 rows; pure red.
  CColorPaletteUI();
  ~CColorPaletteUI() override;

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  UINT ControlFlags() const override;
  void HandleEvent(UIEvent& event) override;
  // "palletheight", "barheight", "thumbimage"; others as CControlUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintBackgroundImage(Canvas& dc) override;
  void PaintForegroundImage(Canvas& dc) override;

  // ---- Palette --------------------------------------------------------------------------

  // 0xFFRRGGBB.
  DWORD GetSelectColor() const;
  // Moves both thumbs to the colour (alpha ignored); a grey keeps the hue.
  void SetSelectColor(DWORD color);
  double GetHue() const { return hue_; }                // degrees, [0, 360]
  double GetSaturation() const { return saturation_; }  // [0, 1]
  double GetBrightness() const { return brightness_; }  // [0, 1]

  int GetPaletteHeight() const;  // scaled
  void SetPaletteHeight(int height);
  int GetBarHeight() const;  // scaled
  void SetBarHeight(int height);
  const CUIString& GetThumbImage() const { return thumbImage_; }
  void SetThumbImage(const UIChar* image);

  CUIRect PaletteRect() const;
  CUIRect BarRect() const;

 private:
  enum class Drag { None, Palette, Bar };

  // Applies the pointer to the part being dragged; sends "colorchanged" on a change.
  void TrackPointer(POINT point);
  void DrawThumb(Canvas& dc, POINT centre);
  // Remakes the pictures when the hue or the sizes changed.
  void UpdatePictures();

  double hue_ = 0.0;
  double saturation_ = 1.0;
  double brightness_ = 1.0;
  int paletteHeight_ = 200;
  int barHeight_ = 10;
  CUIString thumbImage_;
  Drag drag_ = Drag::None;

  CairoSurfacePtr palettePicture_;
  CairoSurfacePtr barPicture_;
  double pictureHue_ = -1.0;
};

// The colour 0xFFRRGGBB of hue (degrees), saturation and value (both 0 to 1).
DWORD HsvToColor(double hue, double saturation, double value);

}  // namespace Nimbo
