// An outside user of the framework builds a window's content from skin markup through
// the public shapes alone (ui/nimbo.h): every control lands where the box layouts put
// it, names and points find the deepest control, default lists come before the
// element's own attributes, and what cannot be built answers null.
#include <gtest/gtest.h>

#include <string>

#include "ui/nimbo.h"

namespace {

using namespace Nimbo;

CPaintManagerUI* g_manager = nullptr;

LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (g_manager && g_manager->HandleWindowMessage(message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

// 400 × 300 client area. The outer vertical layout has an inset of 10 and a child
// padding of 5; the default list gives every Control a height of 40 and a text.
constexpr const UIChar* kSkin =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    L"<Window size=\"400,300\" caption=\"0,0,0,28\">"
    L"  <Default name=\"Control\" value=\"height=&quot;40&quot; text=&quot;default&quot;\"/>"
    L"  <VerticalLayout name=\"root\" inset=\"10,10,10,10\" childpadding=\"5\">"
    L"    <HorizontalLayout name=\"top\" height=\"50\" childpadding=\"10\">"
    L"      <Control name=\"a\" width=\"100\"/>"
    L"      <Control name=\"b\"/>"
    L"      <Control name=\"c\" width=\"60\" height=\"20\"/>"
    L"    </HorizontalLayout>"
    L"    <Control name=\"mid\" text=\"own\"/>"
    L"    <VerticalLayout name=\"body\">"
    L"      <Control name=\"deep\" padding=\"5,5,5,5\"/>"
    L"    </VerticalLayout>"
    L"  </VerticalLayout>"
    L"</Window>";

class Unknowns : public IDialogBuilderCallback {
 public:
  CControlUI* CreateCustomControl(const UIChar* name) override {
    asked += name;
    asked += L";";
    return nullptr;
  }
  std::wstring asked;
};

TEST(BuilderApi, ASkinFromMarkupIsLaidOutFoundByNameAndByPoint) {
  HeadlessBackend& backend = HeadlessBackend::Install();
  WNDCLASSW windowClass;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.lpszClassName = L"BuilderApiWindow";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  CPaintManagerUI manager;
  g_manager = &manager;
  HWND window = CreateWindowExW(0, L"BuilderApiWindow", L"api", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(manager.AttachWindow(window));

  CSkinBuilder builder;
  CControlUI* root = builder.Build(kSkin, nullptr, nullptr, &manager);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(manager.InitialSize(), (SIZE{400, 300}));
  ASSERT_TRUE(manager.AttachRoot(root));
  UpdateWindow(window);
  backend.DispatchPending();

  struct Placement {
    const UIChar* name;
    RECT pos;
  };
  const Placement placements[] = {
      {L"root", {0, 0, 400, 300}},
      // Fixed 50 and 40 plus two paddings leave 180 of the 280 rows for the body.
      {L"top", {10, 10, 390, 60}},
      {L"mid", {10, 65, 390, 105}},
      {L"body", {10, 110, 390, 290}},
      // 100 and 60 plus two paddings leave 200 of the 380 columns for b; heights come
      // from the default list unless the element sets its own.
      {L"a", {10, 10, 110, 50}},
      {L"b", {120, 10, 320, 50}},
      {L"c", {330, 10, 390, 30}},
      {L"deep", {15, 115, 385, 155}},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(std::wstring(p.name));
    CControlUI* control = manager.ControlByName(p.name);
    ASSERT_NE(control, nullptr);
    const RECT pos = control->GetPos();
    EXPECT_EQ(pos.left, p.pos.left);
    EXPECT_EQ(pos.top, p.pos.top);
    EXPECT_EQ(pos.right, p.pos.right);
    EXPECT_EQ(pos.bottom, p.pos.bottom);
  }

  EXPECT_EQ(manager.ControlAtPoint(POINT{20, 120}), manager.ControlByName(L"deep"));
  EXPECT_EQ(manager.ControlAtPoint(POINT{20, 200}), manager.ControlByName(L"body"));
  EXPECT_EQ(manager.ControlAtPoint(POINT{200, 20}), manager.ControlByName(L"b"));
  EXPECT_EQ(manager.ControlAtPoint(POINT{350, 45}), manager.ControlByName(L"top"));
  EXPECT_EQ(manager.ControlAtPoint(POINT{5, 5}), root);

  EXPECT_EQ(std::wstring(manager.ControlByName(L"mid")->GetText().Data()), L"own");
  EXPECT_EQ(std::wstring(manager.ControlByName(L"a")->GetText().Data()), L"default");
  EXPECT_EQ(manager.ControlByName(L"missing"), nullptr);

  Unknowns unknowns;
  CSkinBuilder failing;
  EXPECT_EQ(failing.Build(L"<Window><Gadget/></Window>", nullptr, &unknowns, &manager), nullptr);
  EXPECT_EQ(unknowns.asked, L"Gadget;");
  CSkinBuilder broken;
  EXPECT_EQ(broken.Build(L"<Window><VerticalLayout></Window>", nullptr, nullptr, &manager),
            nullptr);
  CSkinBuilder missing;
  EXPECT_EQ(missing.Build(L"no_such_skin.xml", nullptr, nullptr, &manager), nullptr);

  DestroyWindow(window);
  g_manager = nullptr;
}

}  // namespace
