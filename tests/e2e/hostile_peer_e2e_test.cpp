// The real lumo against a catalogue that misbehaves on purpose (the demo server's hostile
// fault modes): a body that never ends, a terabyte announced, a byte a second, redirects
// to local files, texts that are not UTF-8 or hold a zero byte, nesting far too deep.
// Each ends in a state panel of the page within the transfer's time limits, with Lumo's
// memory bounded, and the window answers a click while a slow request runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/lumo_session.h"

namespace lumo::e2e {
namespace {

struct Point {
  int x, y;
};

// Places in the 1010 × 740 window, the page at its top.
constexpr Point kSecondTab{181, 70};      // 两小时热销榜
constexpr Point kPanelPicture{445, 279};  // the top-left corner of a state panel's picture
constexpr Box kFirstPicture{22, 230, 256, 464};
constexpr char kBackgroundName[] = "#f4f4f4";

// What Lumo's own process may hold at most: the window, the toolkit and a catalogue answer
// at its cap many times over. The sanitizer's shadow and quarantine need more.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kPeakMemoryCeiling = size_t{1500} << 20;
#else
constexpr size_t kPeakMemoryCeiling = size_t{600} << 20;
#endif

// How long a state may take: the catalogue transfer's limit (60 s) and the paint.
constexpr int kTransferLimitMs = 60000;
constexpr int kPaintTimeoutMs = 15000;

Box OnScreen(const LumoSession& lumo, const Box& inWindow) {
  const WindowGeometry at = lumo.Geometry();
  return Box{at.x + inWindow.left, at.y + inWindow.top, at.x + inWindow.right,
             at.y + inWindow.bottom};
}

// Waits until the page shows the state panel with `picture` (a file of page/).
bool WaitForPanel(const LumoSession& lumo, const std::string& picture, const std::string& shot,
                  int timeoutMs) {
  const Screenshot wanted =
      Screenshot::OfPicture(std::string(LUMO_SOURCE_DIR) + "/page/" + picture, kBackgroundName);
  if (wanted.IsEmpty()) return false;
  const Box corners = OnScreen(lumo, {kPanelPicture.x - 20, kPanelPicture.y - 20,
                                      kPanelPicture.x + 20, kPanelPicture.y + 20});
  return WaitUntil([&] { return !lumo.Shoot(shot).Find(wanted, corners).IsEmpty(); }, timeoutMs);
}

class HostilePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "no X display (run under with-desktop.sh)";
  }
};

// A transfer that cannot give a whole answer within the caps and time limits is an error
// (the panel that offers a retry); an answer that arrives but cannot be read shows no
// products.
TEST_F(HostilePeerTest, EveryHostileAnswerEndsInAStatePanel) {
  struct Case {
    const char* fault;
    const char* panel;
    int timeoutMs;
  };
  const Case cases[] = {
      {"endless", "loaderror.png", kPaintTimeoutMs},
      {"huge_length", "loaderror.png", kPaintTimeoutMs},
      {"redirect", "loaderror.png", kPaintTimeoutMs},
      {"bad_utf8", "noproduct.png", kPaintTimeoutMs},
      {"nul_text", "noproduct.png", kPaintTimeoutMs},
      {"deep_json", "noproduct.png", kPaintTimeoutMs},
      {"drip", "loaderror.png", kTransferLimitMs + kPaintTimeoutMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    LumoSession lumo({"--fault", c.fault, "--fault-count", "1"});
    const std::string error = lumo.Start();
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_TRUE(WaitForPanel(lumo, c.panel, std::string("hostile-") + c.fault, c.timeoutMs))
        << "no " << c.panel << " panel";
    EXPECT_LT(lumo.ProgramPeakMemory(), kPeakMemoryCeiling);
  }
}

// The catalogue is fetched on a worker: while an answer drips in a byte a second, a click
// on another list is answered at once with its own request and its cards.
TEST_F(HostilePeerTest, TheWindowAnswersWhileASlowRequestRuns) {
  LumoSession lumo({"--fault", "drip", "--fault-count", "1"});
  const std::string error = lumo.Start();
  ASSERT_TRUE(error.empty()) << error;
  // The server logs a request once answered: the dripping one stays out of the log.
  const size_t mark = lumo.RequestCount();
  // The page may take a moment to wire its tabs: click until the list is asked for.
  std::optional<std::string> asked;
  ASSERT_TRUE(WaitUntil(
      [&] {
        lumo.ClickAt(kSecondTab.x, kSecondTab.y);
        asked = lumo.WaitForCatalogueQuery(mark, 2000);
        return asked.has_value();
      },
      20000))
      << "the click on the second list asked for nothing";
  EXPECT_TRUE(asked->starts_with("top_hour?")) << *asked;
  const Box picture = OnScreen(lumo, kFirstPicture);
  EXPECT_TRUE(
      WaitUntil([&] { return lumo.Shoot("hostile-responsive").ColourCount(picture, 100) >= 100; },
                kPaintTimeoutMs))
      << "the second list shows no cards";
}

}  // namespace
}  // namespace lumo::e2e
