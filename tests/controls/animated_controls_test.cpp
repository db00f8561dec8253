// Controls that move on their timers, driven by the virtual clock: the fading button's
// frames and timer ids, the rolling text's passes and "textrollend", the ring's turns,
// and the GIF player's frames at their own delays.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "tests/controls/markup_window.h"
#include "tests/render/render_test_support.h"
#include "tests/support/temp_folder.h"
#include "ui/controls/fade_button.h"
#include "ui/controls/gif_anim.h"
#include "ui/controls/ring.h"
#include "ui/controls/roll_text.h"

namespace Nimbo::testing {
namespace {

// Widens each byte to one wide character, which keeps ASCII text as it was.
std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

// Writes a solid PNG into the folder; answers its path.
std::wstring SolidPng(const test_support::TempFolder& folder, const std::string& name, Rgba color,
                      int size = 8) {
  // The size is widened to size_t before squaring, so the pixel count is computed in that type;
  // every pixel gets the same colour.
  const std::vector<unsigned char> png =
      EncodePng(size, size, std::vector<Rgba>(static_cast<size_t>(size) * size, color));
  folder.Write(name, std::string(png.begin(), png.end()));
  return Wide(folder.NativePath(name));
}

using FadeButton = MarkupWindowTest;

TEST_F(FadeButton, EnteringFadesTheHotImageInOverTheFramesOfItsTimer) {
  test_support::TempFolder folder;
  const std::wstring red = SolidPng(folder, "red.png", {255, 0, 0, 255});
  const std::wstring blue = SolidPng(folder, "blue.png", {0, 0, 255, 255});
  Load(L"<VerticalLayout><FadeButton name=\"fade\" height=\"40\" normalimage=\"file='" + red +
       L"'\" hotimage=\"file='" + blue + L"'\"/><Control/></VerticalLayout>");
  auto* button = Find<CFadeButtonUI>(L"fade");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsFading());
  // Pixels read as 0xAARRGGBB, so 0xFFFF0000 is the opaque red normal image.
  EXPECT_EQ(Pixel(20, 20), 0xFFFF0000u);

  MoveTo(20, 20);
  // Entering starts the fade-in timer at once; before any tick the alpha is kFirstAlpha.
  ASSERT_TRUE(button->IsAnimationRunning(CFadeButtonUI::kFadeInId));
  EXPECT_EQ(button->FadeAlpha(), CFadeButtonUI::kFirstAlpha);
  std::vector<int> alphas;
  for (int frame = 1; frame <= CFadeButtonUI::kFadeFrames; ++frame) {
    Tick(CFadeButtonUI::kFadeElapse);
    alphas.push_back(button->FadeAlpha());
    if (frame == 3) {
      // Mid-fade both pictures show: red under blue at a = 115.
      PaintNow();
      const uint32_t mixed = Pixel(20, 20);
      // Blue over red at a = 115 leaves red at about 255 × (255 − 115) / 255 = 140 and blue at
      // about 115, both above 0x60 = 96.
      EXPECT_GT(mixed >> 16 & 0xFF, 0x60u);
      EXPECT_GT(mixed & 0xFF, 0x60u);
    }
  }
  // Each tick of kFadeElapse adds 35, so the seven frames go from 45 up to the full 255.
  EXPECT_EQ(alphas, (std::vector<int>{45, 80, 115, 150, 185, 220, 255}));
  EXPECT_FALSE(button->IsFading()) << "the fade's timer has stopped";
  PaintNow();
  // With the fade finished only the blue hot image shows.
  EXPECT_EQ(Pixel(20, 20), 0xFF0000FFu);

  MoveTo(20, 100);
  // Leaving starts the fade-out timer, and the fade-in timer must be stopped rather than left to
  // run beside it.
  EXPECT_TRUE(button->IsAnimationRunning(CFadeButtonUI::kFadeOutId));
  EXPECT_FALSE(button->IsAnimationRunning(CFadeButtonUI::kFadeInId));
  for (int frame = 1; frame <= CFadeButtonUI::kFadeFrames; ++frame)
    Tick(CFadeButtonUI::kFadeElapse);
  EXPECT_FALSE(button->IsFading());
  PaintNow();
  EXPECT_EQ(Pixel(20, 20), 0xFFFF0000u);
}

TEST_F(FadeButton, LeavingMidFadeTurnsBackAndNoHotImageMeansNoFade) {
  test_support::TempFolder folder;
  const std::wstring red = SolidPng(folder, "red.png", {255, 0, 0, 255});
  const std::wstring blue = SolidPng(folder, "blue.png", {0, 0, 255, 255});
  Load(L"<VerticalLayout><FadeButton name=\"fade\" height=\"40\" normalimage=\"file='" + red +
       L"'\" hotimage=\"file='" + blue +
       L"'\"/><FadeButton name=\"plain\" height=\"40\" normalimage=\"file='" + red +
       L"'\"/><Control/></VerticalLayout>");
  auto* fade = Find<CFadeButtonUI>(L"fade");
  auto* plain = Find<CFadeButtonUI>(L"plain");
  MoveTo(20, 20);
  Tick(CFadeButtonUI::kFadeElapse);
  // Moving from "fade" (y 0 to 40) onto "plain" (y 40 to 80) after one frame turns the fade round:
  // the fade-out runs and the alpha is back at kFirstAlpha.
  MoveTo(20, 60);
  EXPECT_TRUE(fade->IsAnimationRunning(CFadeButtonUI::kFadeOutId));
  EXPECT_FALSE(fade->IsAnimationRunning(CFadeButtonUI::kFadeInId));
  EXPECT_EQ(fade->FadeAlpha(), CFadeButtonUI::kFirstAlpha);
  // Without a hot image "plain" does not fade, yet it still turns hot.
  EXPECT_FALSE(plain->IsFading());
  EXPECT_NE(plain->GetButtonState() & kButtonHot, 0u);
  // A click still clicks.
  Click(20, 60);
  EXPECT_EQ(recorder_.OfType(L"click"), (std::vector<Notice>{{L"click", L"plain", 0}}));
}

using RollText = MarkupWindowTest;

TEST_F(RollText, EachPassEndsWithTextrollendOnTheStepTimer) {
  Load(
      L"<VerticalLayout><RollText name=\"roll\" height=\"20\" width=\"40\" text=\"ab\"/>"
      L"<Control/></VerticalLayout>");
  auto* roll = Find<CRollTextUI>(L"roll");
  ASSERT_NE(roll, nullptr);
  EXPECT_FALSE(roll->IsRolling());
  // BeginRoll takes the direction and a 10 ms step; each step moves the offset by one, as the
  // ticks below show.
  ASSERT_TRUE(roll->BeginRoll(CRollTextUI::Direction::Left, 10));
  const int pass = roll->PassLength();
  EXPECT_GT(pass, 41) << "the width and the text's own length";
  EXPECT_LT(pass, 100);
  for (int step = 1; step < pass; ++step)
    Tick(10);
  EXPECT_EQ(roll->RollOffset(), pass - 1);
  EXPECT_TRUE(recorder_.OfType(L"textrollend").empty());
  // The step that would reach the pass length wraps the offset to 0 and sends "textrollend" with
  // the count of finished passes, 1 here.
  Tick(10);
  EXPECT_EQ(recorder_.OfType(L"textrollend"), (std::vector<Notice>{{L"textrollend", L"roll", 1}}));
  EXPECT_EQ(roll->RollOffset(), 0);
  EXPECT_TRUE(roll->IsRolling()) << "it goes round again";
  // A full second pass of pass steps ends at the same wrap and raises the count to 2.
  for (int step = 0; step < pass; ++step)
    Tick(10);
  EXPECT_EQ(roll->FinishedPasses(), 2);
  // EndRoll stops the timer and rewinds the offset to 0; later ticks change neither the offset nor
  // the count.
  roll->EndRoll();
  Tick(10);
  EXPECT_EQ(roll->FinishedPasses(), 2);
  EXPECT_EQ(roll->RollOffset(), 0);
}

TEST_F(RollText, EndTimerStopsTheRollAndDirectionsSetTheLength) {
  Load(
      L"<VerticalLayout><RollText name=\"roll\" height=\"60\" width=\"100\" text=\"abc\" "
      L"rolldirection=\"up\" autoroll=\"true\"/><Control/></VerticalLayout>");
  auto* roll = Find<CRollTextUI>(L"roll");
  ASSERT_TRUE(roll->IsRolling()) << "autoroll starts it when attached";
  EXPECT_EQ(roll->GetDirection(), CRollTextUI::Direction::Up);
  // Rolling up, the pass length comes from the 60-high control instead of its width.
  const int upPass = roll->PassLength();
  EXPECT_GT(upPass, 61);
  EXPECT_LT(upPass, 100) << "the height and one line";

  // The third argument, 55, ends the whole roll after five 10 ms steps and 5 ms more, before any
  // pass can finish.
  ASSERT_TRUE(roll->BeginRoll(CRollTextUI::Direction::Right, 10, 55));
  // Rolling right, the pass spans the 100-wide control, so it is longer than 101 steps.
  EXPECT_GT(roll->PassLength(), 101);
  for (int step = 0; step < 5; ++step)
    Tick(10);
  EXPECT_EQ(roll->RollOffset(), 5);
  Tick(5);  // 55 ms: the end timer
  EXPECT_FALSE(roll->IsRolling());
  Tick(10);
  // Stopping rewinds the offset to 0, and since no pass was completed no "textrollend" was sent.
  EXPECT_EQ(roll->RollOffset(), 0);
  EXPECT_TRUE(recorder_.OfType(L"textrollend").empty());
}

using Ring = MarkupWindowTest;

TEST_F(Ring, TurnsThirtySixDegreesEveryTenthOfASecondAndWraps) {
  test_support::TempFolder folder;
  const std::wstring picture = SolidPng(folder, "ring.png", {0, 128, 0, 255});
  Load(L"<VerticalLayout><Ring name=\"ring\" width=\"40\" height=\"40\" bkimage=\"file='" +
       picture + L"'\"/><Ring name=\"plain\" BkImage=\"file='" + picture +
       L"'\" height=\"40\"/></VerticalLayout>");
  auto* ring = Find<CRingUI>(L"ring");
  auto* plain = Find<CRingUI>(L"plain");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->GetAngle(), 0);
  std::vector<int> angles;
  // Each kRotateElapse turns the ring by 36; the tenth turn reaches 360, which wraps to 0, and the
  // eleventh gives 36 again.
  for (int turn = 0; turn < 11; ++turn) {
    Tick(CRingUI::kRotateElapse);
    angles.push_back(ring->GetAngle());
  }
  EXPECT_EQ(angles, (std::vector<int>{36, 72, 108, 144, 180, 216, 252, 288, 324, 0, 36}));
  // Only the exact attribute name makes the ring image; another spelling is the
  // label's own, unturned background.
  EXPECT_TRUE(plain->GetRingImage().IsEmpty());
  EXPECT_FALSE(plain->GetBkImage().IsEmpty());
  EXPECT_EQ(plain->GetAngle(), 0);
  // Eleven turns left the angle at 36; with the ring image cleared the next tick must leave that
  // angle unchanged.
  ring->SetRingImage(L"");
  Tick(CRingUI::kRotateElapse);
  EXPECT_EQ(ring->GetAngle(), 36) << "no image, no turning";
}

class GifAnim : public MarkupWindowTest {
 protected:
  // Three 4 × 4 frames, red, green, blue, shown 50, 200 and 100 ms (the last written
  // with no delay).
  std::wstring WriteGif() {
    // Palette index i + 1 gives frame i its colour: 1 red, 2 green, 3 blue, with index 0 unused.
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<GifFrameSpec> frames;
    // GIF delays are written in centiseconds, so 5 and 20 are 50 and 200 ms; the 0 leaves the
    // delay to the player.
    const int delays[] = {5, 20, 0};
    for (int i = 0; i < 3; ++i) {
      GifFrameSpec frame;
      frame.width = 4;
      frame.height = 4;
      // Every index of the 4 × 4 frame points at the one palette entry of that frame.
      frame.indices.assign(16, static_cast<uint8_t>(i + 1));
      frame.delayCentiseconds = delays[i];
      frames.push_back(frame);
    }
    const std::vector<unsigned char> bytes = EncodeGif(4, 4, palette, frames);
    folder_.Write("anim.gif", std::string(bytes.begin(), bytes.end()));
    return Wide(folder_.NativePath("anim.gif"));
  }
  test_support::TempFolder folder_;
};

TEST_F(GifAnim, FramesAdvanceAtTheirOwnDelays) {
  Load(L"<VerticalLayout><GifAnim name=\"gif\" bkimage=\"" + WriteGif() +
       L"\" autosize=\"true\"/><Control/></VerticalLayout>");
  auto* gif = Find<CGifAnimUI>(L"gif");
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(gif->FrameCount(), 3);
  EXPECT_EQ(gif->GetPos(), CUIRect(0, 0, 240, 4)) << "autosize: the GIF's height";
  EXPECT_TRUE(gif->IsPlaying());
  EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
  struct Step {
    uint32_t wait;
    int frame;
  };
  // The waits add up: at 49 ms the frame is still 0, at 50 it is 1, at 250 it is 2, at 350 it
  // wraps to 0, and at 400 it is 1 again.
  const Step steps[] = {{49, 0}, {1, 1}, {199, 1}, {1, 2}, {99, 2}, {1, 0}, {50, 1}};
  for (const Step& s : steps) {
    Tick(s.wait);
    EXPECT_EQ(gif->CurrentFrame(), s.frame);
  }
  PaintNow();
  // Frame 1, green, is the frame shown after the last step.
  EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
  // StopGif rewinds to frame 0, and later ticks do not move it.
  gif->StopGif();
  Tick(1000);
  EXPECT_EQ(gif->CurrentFrame(), 0);
  EXPECT_FALSE(gif->IsPlaying());
}

TEST_F(GifAnim, WithoutAutoplayOrReadableFileNothingMoves) {
  const std::wstring path = WriteGif();
  // A file cut short after its first bytes; like the missing file it must give no frames.
  folder_.Write("cut.gif", "GIF89a\x04\x00\x04\x00");
  Load(L"<VerticalLayout><GifAnim name=\"still\" autoplay=\"false\" bkimage=\"" + path +
       L"\"/><GifAnim name=\"cut\" bkimage=\"" + Wide(folder_.NativePath("cut.gif")) +
       L"\"/><GifAnim name=\"none\" bkimage=\"missing.gif\"/></VerticalLayout>");
  auto* still = Find<CGifAnimUI>(L"still");
  // autoplay="false" loads the frames but leaves the timer stopped until PlayGif.
  EXPECT_FALSE(still->IsPlaying());
  Tick(100);
  EXPECT_EQ(still->CurrentFrame(), 0);
  EXPECT_TRUE(still->PlayGif());
  // Playing from frame 0, its 50 ms delay moves it to frame 1.
  Tick(50);
  EXPECT_EQ(still->CurrentFrame(), 1);
  for (const UIChar* name : {L"cut", L"none"}) {
    auto* broken = Find<CGifAnimUI>(name);
    EXPECT_EQ(broken->FrameCount(), 0) << name;
    EXPECT_FALSE(broken->PlayGif()) << name;
  }
}

}  // namespace
}  // namespace Nimbo::testing
