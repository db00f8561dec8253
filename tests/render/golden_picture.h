// Golden pictures: a canvas compared with an expected PNG under tests/fixtures/render/.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/base/canvas.h"

namespace Nimbo::testing {

// Matches when no more than a few pixels differ by more than a small amount per channel
// (anti-aliasing noise), so that a shifted or changed layout fails. On a mismatch,
// <name>-FAILED.png and <name>-DIFF.png (differing pixels in red) are written to
// tests/render/golden/ in the build folder. With LUMO_UPDATE_GOLDENS=1 in the
// environment the expected picture is written instead.
::testing::AssertionResult MatchesGolden(const Canvas& canvas, const std::string& name);

}  // namespace Nimbo::testing
