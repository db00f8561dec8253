// Sharing in the real lumo, as a user meets it: a card's copy and poster say on the card
// what reached the clipboard (and what is missing from it), and a copy of several checked
// cards puts their advertisements on the clipboard in page order. Screenshots land in
// <build>/tests/e2e/screens/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/child_process.h"
#include "tests/e2e/lumo_session.h"
#include "tests/support/temp_folder.h"

namespace lumo::e2e {
namespace {

// Places in the window with the page at its top (the cards are 234 pixels wide, 244
// apart; the share bar is fixed in the page's bottom-right corner).
constexpr Box kFirstPicture{22, 230, 256, 464};
constexpr int kCardPitch = 244;
constexpr int kCopyBarY = 448;           // the copy bar at the picture's bottom edge
constexpr int kPosterTabFromRight = 44;  // the poster tab in the picture's top-right corner
constexpr int kCheckMarkFromLeft = 21;   // the check mark in its top-left corner
constexpr int kCornerY = 251;
constexpr Box kShareBar{700, 560, 1000, 700};
constexpr int kSelectModeX = 950;  // "多选复制" alone
constexpr int kShareBarButtonY = 677;
constexpr uint32_t kNoteDone = 0x189048;
constexpr uint32_t kNoteFailed = 0xD62814;
constexpr int kWaitMs = 20000;
constexpr int kCloseX = 990, kCloseY = 10;  // the window's close button

class ShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "no X display (run under with-desktop.sh)";
  }

  static Box OnScreen(const LumoSession& lumo, const Box& inWindow) {
    const WindowGeometry at = lumo.Geometry();
    return Box{at.x + inWindow.left, at.y + inWindow.top, at.x + inWindow.right,
               at.y + inWindow.bottom};
  }

  static Box Picture(int card) {
    return Box{kFirstPicture.left + card * kCardPitch, kFirstPicture.top,
               kFirstPicture.right + card * kCardPitch, kFirstPicture.bottom};
  }

  // Starts Lumo and waits until the first card's picture shows.
  static void StartAndWaitForCards(LumoSession& lumo) {
    const std::string error = lumo.Start();
    ASSERT_TRUE(error.empty()) << error;
    const Box picture = OnScreen(lumo, Picture(0));
    ASSERT_TRUE(
        WaitUntil([&] { return lumo.Shoot("started").ColourCount(picture, 100) >= 100; }, kWaitMs))
        << "the first card shows no picture";
  }

  // Points at the card's picture so its share bar shows, then clicks `x`, `y` on it.
  static void ClickOnPicture(LumoSession& lumo, int card, int x, int y) {
    const Box picture = Picture(card);
    lumo.MoveTo(picture.CenterX(), picture.CenterY());
    const Box bar = OnScreen(lumo, {picture.left, kCopyBarY - 8, picture.right, kCopyBarY + 8});
    WaitUntil([&] { return lumo.Shoot("pointed").ColourCount(bar, 8) < 8; }, 3000);
    lumo.MoveTo(x, y);
    lumo.ClickAt(x, y);
  }

  // Waits until a note of `colour` covers a good part of the card's picture.
  static bool WaitForCardNote(const LumoSession& lumo, int card, uint32_t colour,
                              const std::string& shot) {
    const Box picture = OnScreen(lumo, Picture(card));
    return WaitUntil([&] { return lumo.Shoot(shot).PixelsOf(picture, colour) > 3000; }, kWaitMs);
  }

  static bool WaitForTarget(const LumoSession& lumo, const std::string& target) {
    return WaitUntil(
        [&] { return lumo.ClipboardTargets().find(target + "\n") != std::string::npos; }, kWaitMs);
  }
};

TEST_F(ShareTest, ACopyIsConfirmedOnTheCardWithEveryTargetOnTheClipboard) {
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));
  ClickOnPicture(lumo, 0, Picture(0).CenterX(), kCopyBarY);
  ASSERT_TRUE(WaitForTarget(lumo, "image/png")) << lumo.ClipboardTargets();
  EXPECT_TRUE(WaitForCardNote(lumo, 0, kNoteDone, "copy-confirmed")) << "no confirmation";
  const std::string targets = lumo.ClipboardTargets();
  for (const char* target : {"QQ_RichEdit_Format", "UTF8_STRING", "text/html", "image/png"})
    EXPECT_NE(targets.find(std::string(target) + "\n"), std::string::npos) << target;
  EXPECT_NE(lumo.ClipboardData("UTF8_STRING").find("复制这条信息 ￥"), std::string::npos)
      << "the text holds the share token";

  // The second card's poster: confirmed, and its picture on the clipboard scans back to
  // the coupon link the text holds.
  ClickOnPicture(lumo, 1, Picture(1).right - kPosterTabFromRight, kCornerY);
  EXPECT_TRUE(WaitForCardNote(lumo, 1, kNoteDone, "poster-confirmed")) << "no confirmation";
  std::string scanned;
  WaitUntil(
      [&] {
        scanned = RunCommand({"sh", "-c",
                              "xclip -selection clipboard -t image/png -o | zbarimg -q --raw -"})
                      .output;
        return !scanned.empty();
      },
      kWaitMs);
  ASSERT_FALSE(scanned.empty()) << "no QR code on the clipboard's picture";
  EXPECT_TRUE(scanned.starts_with("https://")) << scanned;
  EXPECT_NE(lumo.ClipboardData("UTF8_STRING").find("【领券购买链接】" + scanned), std::string::npos)
      << scanned;
}

TEST_F(ShareTest, WithoutTokenOrPictureTheCardSaysWhatIsMissing) {
  LumoSession lumo;
  // No gateway answers, and the picture cache cannot be made: no token, no picture files.
  const char* settings = std::getenv("LUMO_CONFIG");
  ASSERT_NE(settings, nullptr);
  std::ofstream(settings, std::ios::app) << "top_gateway_url=http://127.0.0.1:1/router/rest\n"
                                         << "picture_cache=/dev/null/imgs/\n";
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));

  ClickOnPicture(lumo, 0, Picture(0).CenterX(), kCopyBarY);
  ASSERT_TRUE(WaitForTarget(lumo, "UTF8_STRING")) << lumo.ClipboardTargets();
  EXPECT_TRUE(WaitForCardNote(lumo, 0, kNoteDone, "copy-text-only")) << "no explanation";
  EXPECT_EQ(lumo.ClipboardTargets().find("image/png"), std::string::npos) << "text only";
  const std::string text = lumo.ClipboardData("UTF8_STRING");
  EXPECT_NE(text.find("【领券购买链接】https://"), std::string::npos) << text;
  EXPECT_EQ(text.find("复制这条信息"), std::string::npos) << text;

  // A poster needs a place to be saved: it fails, and says so.
  ClickOnPicture(lumo, 1, Picture(1).right - kPosterTabFromRight, kCornerY);
  EXPECT_TRUE(WaitForCardNote(lumo, 1, kNoteFailed, "poster-failed")) << "no failure shown";
}

TEST_F(ShareTest, CheckedCardsAreCopiedAsOneAdvertisementInPageOrder) {
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));
  const Box firstCheck = OnScreen(lumo, {Picture(0).left + kCheckMarkFromLeft - 15, kCornerY - 15,
                                         Picture(0).left + kCheckMarkFromLeft + 15, kCornerY + 15});
  const Screenshot before = Screenshot::OfScreen();
  lumo.ClickAt(kSelectModeX, kShareBarButtonY);
  ASSERT_TRUE(WaitUntil(
      [&] { return lumo.Shoot("selecting").MeanDifference(before, firstCheck) > 20; }, kWaitMs))
      << "no check marks";
  // The third card first: the copy still follows the page.
  for (int card : {2, 0})
    lumo.ClickAt(Picture(card).left + kCheckMarkFromLeft, kCornerY);
  lumo.Shoot("checked");
  const Box bar = OnScreen(lumo, kShareBar);
  // "复制已选（2）" is the bar's right-hand button.
  lumo.ClickAt(kShareBar.right - 60, kShareBarButtonY);
  ASSERT_TRUE(WaitForTarget(lumo, "UTF8_STRING")) << lumo.ClipboardTargets();
  EXPECT_TRUE(WaitUntil([&] { return lumo.Shoot("copied-several").PixelsOf(bar, kNoteDone) > 500; },
                        kWaitMs))
      << "no confirmation in the share bar";
  const std::string text = lumo.ClipboardData("UTF8_STRING");
  const size_t first = text.find("【商品名称】");
  const size_t second = text.find("【商品名称】", first + 1);
  EXPECT_NE(second, std::string::npos) << text;
  EXPECT_EQ(text.find("【商品名称】", second + 1), std::string::npos) << "two products\n" << text;
}

TEST_F(ShareTest, TheCopyOutlivesLumoThroughTheClipboardManager) {
  test_support::TempFolder folder;
  const std::string log = folder.NativePath("manager.log");
  ChildProcess manager({LUMO_CLIPBOARD_MANAGER_PATH}, {}, log);
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {}).starts_with("ready");
      },
      kWaitMs))
      << "the clipboard manager did not start";

  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));
  ClickOnPicture(lumo, 0, Picture(0).CenterX(), kCopyBarY);
  ASSERT_TRUE(WaitForTarget(lumo, "image/png")) << lumo.ClipboardTargets();
  const std::string text = lumo.ClipboardData("UTF8_STRING");
  const std::string qq = lumo.ClipboardData("QQ_RichEdit_Format");
  ASSERT_NE(text.find("【商品名称】"), std::string::npos) << text;

  lumo.ClickAt(kCloseX, kCloseY);
  ASSERT_EQ(lumo.WaitForExit(kWaitMs), std::optional<int>(0));
  EXPECT_EQ(lumo.ClipboardData("UTF8_STRING"), text) << "the text went with lumo";
  EXPECT_EQ(lumo.ClipboardData("QQ_RichEdit_Format"), qq) << "the QQ format went with lumo";
}

}  // namespace
}  // namespace lumo::e2e
