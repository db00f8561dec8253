// The real lumo from the keyboard: Ctrl+F, Escape, F5, Ctrl+W and Ctrl+Q pressed with
// xdotool, each checked by what it must cause: the catalogue query a search sends, the
// request a reload sends, the program's end. Tab and Shift+Tab are followed through the
// controls that take the focus, as the debug log names them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/lumo_session.h"
#include "tests/support/scoped_environment.h"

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
  const std::string list = "search?app_key=" + std::string(kLoggedAppKey);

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

// The controls that took the focus so far, by name, from Lumo's debug log.
std::vector<std::string> FocusTrail(const LumoSession& lumo) {
  static const std::regex line(R"(lumo debug: focus: (\S+))");
  const std::string log = lumo.ProgramLog();
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
       ++it)
    names.push_back((*it)[1].str());
  return names;
}

// Presses `keys` and answers the control that took the focus from it; empty when none did.
std::string FocusAfter(const LumoSession& lumo, const std::string& keys) {
  const size_t before = FocusTrail(lumo).size();
  lumo.PressKey(keys);
  if (!WaitUntil([&] { return FocusTrail(lumo).size() > before; }, 10000)) return "";
  return FocusTrail(lumo).back();
}

TEST_F(KeyboardTest, TabMovesThroughSearchBoxWindowButtonsAndPage) {
  test_support::ScopedEnvironmentVariable level("LUMO_LOG", "debug");
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(Start(lumo));
  // The search box has the focus from the start; Ctrl+F keeps it there.
  lumo.ClickAt(kCaptionX, kCaptionY);
  lumo.PressKey("ctrl+f");
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<std::string> trail = FocusTrail(lumo);
        return !trail.empty() && trail.back() == "edit.search";
      },
      10000))
      << lumo.ProgramLog();

  struct Step {
    const char* keys;
    const char* focus;
  };
  // Forward into the page, whose first element the next Tab reaches inside it; back out
  // of the page past that element, round to the search box and backwards past its start.
  const Step forward[] = {{"Tab", "btn.search"},
                          {"Tab", "minbtn"},
                          {"Tab", "maxbtn"},
                          {"Tab", "closebtn"},
                          {"Tab", "lumo_browser"}};
  for (const Step& step : forward) {
    SCOPED_TRACE(step.focus);
    ASSERT_EQ(FocusAfter(lumo, step.keys), step.focus);
  }
  lumo.PressKey("Tab");
  const Step backward[] = {{"shift+Tab", "closebtn"},
                           {"shift+Tab", "maxbtn"},
                           {"shift+Tab", "minbtn"},
                           {"shift+Tab", "btn.search"},
                           {"shift+Tab", "edit.search"}};
  for (const Step& step : backward) {
    SCOPED_TRACE(step.focus);
    ASSERT_EQ(FocusAfter(lumo, step.keys), step.focus) << lumo.ProgramLog();
  }

  // The search box really has the keyboard again: what is typed is searched for.
  lumo.TypeText("tea");
  const std::optional<std::string> asked = QueryAfter(lumo, "Return");
  ASSERT_TRUE(asked) << "Return after tabbing back to the search box searched nothing";
  EXPECT_EQ(*asked, "search?app_key=" + std::string(kLoggedAppKey) + "&q=tea");

  // Shift+Tab before the first control wraps round to the last ones: the support
  // button, then the page.
  EXPECT_EQ(FocusAfter(lumo, "shift+Tab"), "qq_btn");
  EXPECT_EQ(FocusAfter(lumo, "shift+Tab"), "lumo_browser");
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
