// Product pictures the demo server draws itself: one distinct JPEG per product.
#pragma once

#include <string>

#include "tools/demo-server/sample_catalogue.h"

namespace lumo_demo {

constexpr int kPictureSize = 234;  // the page shows pictures 234 x 234

// A kPictureSize square JPEG: a background in the colours of the product's category and a
// shape of its own, the same bytes on every run.
std::string ProductPictureJpeg(const SampleProduct& product);

}  // namespace lumo_demo
