// An outside program builds a form from markup through the public shapes alone
// (ui/nimbo.h): buttons, an option group, an edit box and a label, clicked and typed into
// on the headless backend. Set NIMBO_FORM_PNG to a path to keep a picture of the form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/nimbo.h"

namespace {

using namespace Nimbo;

// FormProcedure is a free function and reaches the manager only through this pointer; while it is
// null, every message goes to DefWindowProcW.
CPaintManagerUI* g_manager = nullptr;

// Forwards every message of every window of the class to the manager, without checking which
// window it came from.
LRESULT FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (g_manager && g_manager->HandleWindowMessage(message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

// The markup is 320 × 240, the same as the window. "later" is disabled, and "all" and "cheap"
// share the group "sort" with "all" selected.
constexpr const UIChar* kForm =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    L"<Window size=\"320,240\">"
    L"  <VerticalLayout name=\"root\" bkcolor=\"#FFF4F6F8\" inset=\"10,10,10,10\""
    L"   childpadding=\"6\">"
    L"    <Label name=\"title\" height=\"24\" showhtml=\"true\""
    L"     text=\"{b}Lumo{/b} coupons\" textcolor=\"#FF202830\"/>"
    L"    <HorizontalLayout height=\"30\" childpadding=\"10\">"
    L"      <Button name=\"search\" width=\"90\" text=\"Search\" bkcolor=\"#FF3A7BD5\""
    L"       textcolor=\"#FFFFFFFF\" hotbkcolor=\"#FF2F6AC0\"/>"
    L"      <Button name=\"later\" width=\"90\" text=\"Later\" enabled=\"false\""
    L"       bkcolor=\"#FFD0D4D8\"/>"
    L"    </HorizontalLayout>"
    L"    <HorizontalLayout height=\"30\" childpadding=\"10\">"
    L"      <Option name=\"all\" width=\"90\" text=\"All\" group=\"sort\" selected=\"true\""
    L"       selectedbkcolor=\"#FFFFC04D\" bkcolor=\"#FFE4E8EC\"/>"
    L"      <Option name=\"cheap\" width=\"90\" text=\"Cheapest\" group=\"sort\""
    L"       selectedbkcolor=\"#FFFFC04D\" bkcolor=\"#FFE4E8EC\"/>"
    L"    </HorizontalLayout>"
    L"    <Edit name=\"query\" height=\"30\" tipvalue=\"Search for products\""
    L"     bordersize=\"1\" bordercolor=\"#FFB0B8C0\"/>"
    L"    <Control/>"
    L"  </VerticalLayout>"
    L"</Window>";

// Keeps only click, selectchanged and textchanged notices, as "type:name" in arrival order. The
// test compares this list with an exact sequence.
class Notices : public INotifyUI {
 public:
  void ReceiveNotification(UINotify& notify) override {
    const std::wstring type = notify.type.Data();
    if (type == L"click" || type == L"selectchanged" || type == L"textchanged") {
      seen.push_back(type + L":" + notify.sender->GetName().Data());
    }
  }
  std::vector<std::wstring> seen;
};

void KeepPicture(HeadlessBackend& backend, HWND window, int width, int height) {
  const char* path = std::getenv("NIMBO_FORM_PNG");
  // Does nothing unless the variable names a non-empty path.
  if (path == nullptr || *path == 0) return;
  // Rows are addressed through the stride, because it can exceed width × 4. flush comes before the
  // direct writes and mark_dirty after them, as cairo requires for raw pixel access.
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(picture);
  auto* rows = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(rows + y * stride);
    for (int x = 0; x < width; ++x)
      row[x] = backend.PixelAt(window, x, y);
  }
  cairo_surface_mark_dirty(picture);
  cairo_surface_write_to_png(picture, path);
  cairo_surface_destroy(picture);
}

TEST(ControlsApi, AFormFromMarkupClicksSelectsAndTakesText) {
  HeadlessBackend& backend = HeadlessBackend::Install();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = FormProcedure;
  windowClass.lpszClassName = L"ControlsApiForm";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  CPaintManagerUI manager;
  // Set before CreateWindowExW so the creation messages already reach the manager.
  g_manager = &manager;
  HWND window = CreateWindowExW(0, L"ControlsApiForm", L"form", WS_POPUP | WS_VISIBLE, 0, 0, 320,
                                240, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(manager.AttachWindow(window));
  CSkinBuilder builder;
  CControlUI* root = builder.Build(kForm, nullptr, nullptr, &manager);
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(manager.AttachRoot(root));
  Notices notices;
  manager.AddNotificationReceiver(&notices);
  // Runs the first paint before clickOn reads any control position.
  UpdateWindow(window);
  backend.DispatchPending();

  // Clicks the centre of the control's client rect, turned into a screen point. For example, a
  // rect of (10, 40, 100, 70) gives the client point (55, 55).
  auto clickOn = [&](const UIChar* name) {
    const RECT pos = manager.ControlByName(name)->GetPos();
    backend.Click(HeadlessBackend::ScreenPoint(window, (pos.left + pos.right) / 2,
                                               (pos.top + pos.bottom) / 2));
    backend.DispatchPending();
  };

  // The disabled "later" yields no notice. "cheap" gives click plus selectchanged the first time
  // and only click the second time, since it is already selected. Typing three characters into
  // "query" yields one textchanged per character.
  clickOn(L"later");
  clickOn(L"search");
  clickOn(L"cheap");
  clickOn(L"cheap");
  clickOn(L"query");
  backend.TypeText(L"连衣裙");
  backend.DispatchPending();

  const std::vector<std::wstring> expected = {
      L"click:search",      L"click:cheap",       L"selectchanged:cheap", L"click:cheap",
      L"textchanged:query", L"textchanged:query", L"textchanged:query",
  };
  EXPECT_EQ(notices.seen, expected);
  // The casts rely on the markup declaring "all" and "cheap" as Option elements.
  auto* all = static_cast<COptionUI*>(manager.ControlByName(L"all"));
  auto* cheap = static_cast<COptionUI*>(manager.ControlByName(L"cheap"));
  EXPECT_FALSE(all->IsSelected());
  EXPECT_TRUE(cheap->IsSelected());
  EXPECT_EQ(std::wstring(manager.ControlByName(L"query")->GetText().Data()), L"连衣裙");
  // GetText returns the text as written, tags included.
  EXPECT_EQ(std::wstring(manager.ControlByName(L"title")->GetText().Data()),
            L"{b}Lumo{/b} coupons");

  // Let the edit box paint its own text rather than the native window's.
  manager.SetFocusControl(nullptr);
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  backend.DispatchPending();
  // The picture is taken after the repaint, so it shows the edit box's own drawing.
  KeepPicture(backend, window, 320, 240);

  // The window is destroyed while g_manager still points at the manager, which lives until the end
  // of the test body.
  DestroyWindow(window);
  g_manager = nullptr;
}

}  // namespace
