// The real lumo from the keyboard: Ctrl+F, Escape, F5, Ctrl+W and Ctrl+Q pressed with
// xdotool, each checked by what it must cause: the catalogue query a search sends, the
// request a reload sends, the program's end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/e2e/lumo_session.h"

namespace lumo::e2e {
namespace {

constexpr int kCaptionX = 300, kCaptionY = 12;  // an empty part of the title bar
constexpr int kPageX = 950, kPageY = 70;        // the page, right of its list tabs

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "no X display (run under with-desktop.sh)";
  }

  static void Start(LumoSession& lumo) {
    const std::string error = lumo.Start();
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(lumo.WaitForCatalogueQuery(0, 20000)) << "no catalogue request";
    lumo.WaitForQuiet(1000);
  }

  // Presses `keys` and answers the next catalogue query it causes.
  static std::optional<std::string> QueryAfter(LumoSession& lumo, const std::string& keys) {
    const size_t mark = lumo.RequestCount();
    lumo.PressKey(keys);
    return lumo.WaitForCatalogueQuery(mark, 15000);
  }
};

TEST_F(KeyboardTest, CtrlFSearchesEscapeClearsF5Reloads) {
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(Start(lumo));
  const std::string list = "search?app_key=" + std::string(kTestAppKey);

  // Ctrl+F from the window: what is typed next goes into the search box.
  lumo.ClickAt(kCaptionX, kCaptionY);
  lumo.PressKey("ctrl+f");
  lumo.TypeText("tea");
  std::optional<std::string> asked = QueryAfter(lumo, "Return");
  ASSERT_TRUE(asked) << "Return after Ctrl+F and typing searched nothing";
  EXPECT_EQ(*asked, list + "&q=tea");

  // Escape empties the box: the next search is for everything.
  lumo.PressKey("Escape");
  asked = QueryAfter(lumo, "Return");
  ASSERT_TRUE(asked);
  EXPECT_EQ(*asked, list);

  // F5 from the window and from inside the page asks for the list again.
  lumo.ClickAt(kCaptionX, kCaptionY);
  asked = QueryAfter(lumo, "F5");
  ASSERT_TRUE(asked) << "F5 on the window sent no catalogue request";
  EXPECT_EQ(*asked, list);
  lumo.ClickAt(kPageX, kPageY);
  asked = QueryAfter(lumo, "F5");
  ASSERT_TRUE(asked) << "F5 in the page sent no catalogue request";
  EXPECT_EQ(*asked, list);
}

TEST_F(KeyboardTest, CtrlWAndCtrlQClose) {
  for (const char* keys : {"ctrl+w", "ctrl+q"}) {
    SCOPED_TRACE(keys);
    LumoSession lumo;
    ASSERT_NO_FATAL_FAILURE(Start(lumo));
    lumo.ClickAt(kCaptionX, kCaptionY);
    lumo.PressKey(keys);
    EXPECT_EQ(lumo.WaitForExit(15000), std::optional<int>(0));
  }
}

}  // namespace
}  // namespace lumo::e2e
