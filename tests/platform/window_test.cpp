// Window classes, creation and destruction, window data, subclassing and superclassing.
#include "tests/platform/headless_fixture.h"

namespace Nimbo::testing {
namespace {

// HeadlessTest without additions.
class WindowTest : public HeadlessTest {};

// A class whose procedure records the create parameter seen at WM_NCCREATE and WM_CREATE
// and answers WM_NCCREATE / WM_CREATE as told.
struct CreateProbe {
  // These statics are shared across tests, so Reset must run before each creation to clear what
  // earlier creations recorded.
  static inline std::vector<UINT> seen;
  static inline void* ncParam = nullptr;
  static inline void* createParam = nullptr;
  static inline LRESULT ncCreateAnswer = 1;
  static inline LRESULT createAnswer = 0;

  // lParam is read as a CREATESTRUCTW for every message but only used for WM_NCCREATE and
  // WM_CREATE. For WM_NCCREATE the default handling still runs, which stores the title, and then
  // the configured answer replaces its result; an answer of 0 aborts creation.
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back(message);
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (message == WM_NCCREATE) {
      ncParam = create->lpCreateParams;
      DefWindowProcW(window, message, wParam, lParam);
      return ncCreateAnswer;
    }
    if (message == WM_CREATE) {
      createParam = create->lpCreateParams;
      // An answer of -1 aborts creation after WM_CREATE.
      return createAnswer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  static void Reset(LRESULT ncCreate, LRESULT createResult) {
    seen.clear();
    ncParam = createParam = nullptr;
    ncCreateAnswer = ncCreate;
    createAnswer = createResult;
  }
};

// Registers the probe class under the name "CreateProbe" with CreateProbe::Procedure.
ATOM RegisterProbeClass() {
  WNDCLASSW windowClass;
  windowClass.lpfnWndProc = CreateProbe::Procedure;
  windowClass.lpszClassName = L"CreateProbe";
  RegisterClassW(&windowClass);
  return 1;
}

TEST_F(WindowTest, RegisteringAClassTwiceAnswersAlreadyExists) {
  WNDCLASSW windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = L"TwiceRegistered";
  EXPECT_NE(RegisterClassW(&windowClass), 0);
  // Class names compare without regard to case, so the lower-case spelling counts as the same
  // class.
  windowClass.lpszClassName = L"twiceregistered";
  EXPECT_EQ(RegisterClassW(&windowClass), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  EXPECT_TRUE(UnregisterClassW(L"TwiceRegistered", nullptr));
  EXPECT_FALSE(UnregisterClassW(L"Edit", nullptr));  // built-in classes stay
}

TEST_F(WindowTest, CreatingAWindowOfAnUnknownClassFails) {
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTest, CreationSendsTheCreateParameterAndThenSizeAndPosition) {
  RegisterProbeClass();
  // WM_NCCREATE accepts and WM_CREATE answers 0, so creation goes through.
  CreateProbe::Reset(1, 0);
  int object = 0;
  // The last argument, &object, must reach both WM_NCCREATE and WM_CREATE as lpCreateParams.
  HWND window = CreateWindowExW(0, L"CreateProbe", L"Lumo v1.0", WS_POPUP, 10, 20, 300, 200,
                                nullptr, nullptr, nullptr, &object);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CreateProbe::ncParam, &object);
  EXPECT_EQ(CreateProbe::createParam, &object);
  // WM_SIZE and WM_MOVE are sent after WM_CREATE succeeds.
  EXPECT_EQ(CreateProbe::seen, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  wchar_t title[32];
  // The result is the title length in characters, without the terminator.
  EXPECT_EQ(GetWindowTextW(window, title, 32), 9);
  EXPECT_STREQ(title, L"Lumo v1.0");
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 10);
  // bottom is y 20 plus height 200, which is 220.
  EXPECT_EQ(rect.bottom, 220);
  DestroyWindow(window);
}

TEST_F(WindowTest, CreationFailsWhenTheProcedureRefuses) {
  RegisterProbeClass();
  // Refusing WM_NCCREATE skips WM_CREATE and WM_DESTROY and leaves only WM_NCDESTROY. Refusing
  // WM_CREATE with -1 sends both destroy messages.
  const struct {
    LRESULT ncCreate, create;
    std::vector<UINT> expected;
  } cases[] = {
      {0, 0, {WM_NCCREATE, WM_NCDESTROY}},
      {1, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const auto& c : cases) {
    CreateProbe::Reset(c.ncCreate, c.create);
    EXPECT_EQ(CreateWindowExW(0, L"CreateProbe", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateProbe::seen, c.expected);
  }
  EXPECT_TRUE(backend_->StackingOrder().empty());  // no native window left behind
}

TEST_F(WindowTest, UserDataStylesAndTheWindowTree) {
  HWND top = Create({0, 0, 200, 200}, WS_POPUP);
  HWND child = Create({10, 10, 50, 50}, WS_CHILD | WS_VISIBLE, 0, top);
  HWND owned = Create({0, 0, 20, 20}, WS_POPUP, WS_EX_LAYERED, top);

  // SetWindowLongPtrW returns the previous value, which is 0 for fresh user data.
  EXPECT_EQ(SetWindowLongPtrW(top, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(top, GWLP_USERDATA), 1234);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(owned, GWL_EXSTYLE)), WS_EX_LAYERED);
  SetWindowLongW(top, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_CLIPCHILDREN));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(top, GWL_STYLE)), WS_POPUP | WS_CLIPCHILDREN);
  // Creation sends no WM_STYLECHANGED, so the single entry comes from the SetWindowLongW above
  // even though the log was never cleared.
  EXPECT_EQ(Logged(WM_STYLECHANGED).size(), 1u);

  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetParent(owned), top);  // a popup's parent is its owner
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(GetWindow(top, GW_CHILD), child);
  EXPECT_EQ(GetAncestor(child, GA_ROOT), top);
  EXPECT_TRUE(IsChild(top, child));
  // An owned popup is not a child, even though GetParent returns its owner.
  EXPECT_FALSE(IsChild(top, owned));
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  ShowWindow(top, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));

  // A property stores a pointer under a string name, and RemovePropW returns the stored value.
  SetPropW(child, L"WndX", &top);
  EXPECT_EQ(GetPropW(child, L"WndX"), &top);
  EXPECT_EQ(RemovePropW(child, L"WndX"), &top);
  EXPECT_EQ(GetPropW(child, L"WndX"), nullptr);
}

TEST_F(WindowTest, DestroyingAWindowDestroysOwnedWindowsFirstAndChildrenInOrder) {
  HWND top = Create({0, 0, 200, 200});
  HWND child = Create({0, 0, 50, 50}, WS_CHILD, 0, top);
  HWND grandchild = Create({0, 0, 10, 10}, WS_CHILD, 0, child);
  HWND owned = Create({0, 0, 20, 20}, WS_POPUP, 0, top);
  ClearLog();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (const MSG& m : Log()) {
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.emplace_back(m.hwnd, m.message);
  }
  // Owned windows are fully destroyed first. Then WM_DESTROY goes down the child tree from parent
  // to child, and WM_NCDESTROY comes back up from grandchild to top.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY},
                                                       {owned, WM_NCDESTROY},
                                                       {top, WM_DESTROY},
                                                       {child, WM_DESTROY},
                                                       {grandchild, WM_DESTROY},
                                                       {grandchild, WM_NCDESTROY},
                                                       {child, WM_NCDESTROY},
                                                       {top, WM_NCDESTROY}}));
  for (HWND window : {top, child, grandchild, owned})
    EXPECT_FALSE(IsWindow(window));
  // The backend drops its native record together with the window.
  EXPECT_FALSE(backend_->Window(top));
}

TEST_F(WindowTest, ANewWindowNeverGetsTheHandleOfADestroyedOne) {
  HWND first = Create({0, 0, 10, 10});
  DestroyWindow(first);
  HWND second = Create({0, 0, 10, 10});
  EXPECT_NE(first, second);
  EXPECT_FALSE(IsWindow(first));
}

// Subclassing: a replacement procedure sees every message first and passes the rest on.
struct Subclass {
  // previous holds the procedure returned by SetWindowLongPtrW, and any message not intercepted is
  // forwarded to it with CallWindowProcW.
  static inline WNDPROC previous = nullptr;
  static inline int intercepted = 0;
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 7) {
      ++intercepted;
      return 77;
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
  }
};

TEST_F(WindowTest, ReplacingTheProcedureSubclassesTheWindow) {
  HWND window = Create({0, 0, 10, 10});
  Subclass::previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass::Procedure)));
  ASSERT_NE(Subclass::previous, nullptr);
  ClearLog();
  // WM_USER + 7 is answered with 77 by the replacement procedure and never reaches the original,
  // so nothing is logged.
  EXPECT_EQ(SendMessageW(window, WM_USER + 7, 0, 0), 77);
  EXPECT_TRUE(Log().empty());  // the original procedure never saw it
  SendMessageW(window, WM_USER + 8, 0, 0);
  EXPECT_EQ(LoggedKinds(window), (std::vector<UINT>{WM_USER + 8}));
  // The original procedure is put back, so the next WM_USER + 7 bypasses Subclass and intercepted
  // stays at 1.
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass::previous));
  SendMessageW(window, WM_USER + 7, 0, 0);
  EXPECT_EQ(Subclass::intercepted, 1);
}

// Superclassing: a class registered from "Edit"'s class information with its own
// procedure, which hands everything on to the edit procedure.
struct EditSuperclass {
  // Holds the built-in edit procedure taken from GetClassInfoW. Every message is recorded and then
  // forwarded to it.
  static inline WNDPROC editProcedure = nullptr;
  static inline std::vector<UINT> seen;
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back(message);
    return CallWindowProcW(editProcedure, window, message, wParam, lParam);
  }
};

TEST_F(WindowTest, TheEditClassCanBeSuperclassed) {
  WNDCLASSW windowClass;
  // Copies Edit's class information; only the procedure and the name are replaced before
  // registering.
  ASSERT_TRUE(GetClassInfoW(nullptr, L"Edit", &windowClass));
  EditSuperclass::editProcedure = windowClass.lpfnWndProc;
  windowClass.lpfnWndProc = EditSuperclass::Procedure;
  windowClass.lpszClassName = L"EditWnd";
  RegisterClassW(&windowClass);

  HWND top = Create({0, 0, 300, 100});
  HWND edit = CreateWindowExW(0, L"EditWnd", L"连衣裙", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10,
                              10, 200, 20, top, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  // The superclass procedure receives messages from the very first one, WM_NCCREATE.
  EXPECT_EQ(EditSuperclass::seen.front(), static_cast<UINT>(WM_NCCREATE));
  wchar_t name[16];
  GetClassNameW(edit, name, 16);
  EXPECT_STREQ(name, L"EditWnd");
  auto native = backend_->Edit(edit);
  // The native field is created only because the messages are forwarded to the edit procedure.
  ASSERT_TRUE(native);  // the edit procedure made its native field
  EXPECT_EQ(native->text, L"连衣裙");
  // The native field is hosted by the top-level parent.
  EXPECT_EQ(native->host, top);
  // The length counts the three UTF-16 units of the title.
  EXPECT_EQ(GetWindowTextLengthW(edit), 3);
}

}  // namespace
}  // namespace Nimbo::testing
