// The share poster: one picture that carries a product to places that take only images,
// and to phones that scan it. The product picture, the title on at most two lines, both
// prices, the coupon, the share token and a QR code of the coupon link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/base/canvas.h"
#include "ui/base/win_types.h"

namespace lumo {

struct PosterContent {
  std::string title;  // UTF-8, any script; cut to two lines
  double price = 0;
  double lastPrice = 0;
  int32_t amount = 0;
  std::string shareToken;   // UTF-8; the token line is left out when empty
  std::string couponLink;   // what the QR code holds
  std::string picturePath;  // a picture the renderer decodes; a grey frame without one
};

inline constexpr int kPosterWidth = 480;
inline constexpr int kPosterHeight = 844;

// The rectangles every text of the poster is drawn inside (clipped there), whatever its
// words, scripts or direction.
Nimbo::RECT PosterTitleFrame();
Nimbo::RECT PosterTokenFrame();
// Where the QR code goes, quiet zone included.
Nimbo::RECT PosterQrFrame();

// Draws the poster on a new opaque canvas of kPosterWidth × kPosterHeight. Null when the
// canvas cannot be made or the link does not fit a QR code.
std::unique_ptr<Nimbo::Canvas> RenderPoster(const PosterContent& content);

}  // namespace lumo
