// Events and delegate lists of the control base, without a window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/engine/control_probe.h"
#include "tests/support/geometry_printers.h"
#include "ui/controls/button.h"
#include "ui/controls/container.h"
#include "ui/controls/edit.h"
#include "ui/controls/option.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text.h"

namespace Nimbo::testing {
namespace {

// Builds an event with only its type set, leaving every other field at its default.
UIEvent EventOf(UIEventType type) {
  UIEvent event;
  event.type = type;
  return event;
}

// Invoke calls the delegates in the order they were added and stops at the first one that returns
// false, returning false. The negative pass therefore records only 1, giving 1, 2, 1.
TEST(DelegateList, CallsInOrderAndStopsAtTheFirstFalse) {
  DelegateList<int> list;
  std::vector<int> calls;
  list.Add([&](int& value) {
    calls.push_back(1);
    return value > 0;
  });
  list.Add([&](int&) {
    calls.push_back(2);
    return true;
  });
  int positive = 1;
  EXPECT_TRUE(list.Invoke(positive));
  int negative = -1;
  EXPECT_FALSE(list.Invoke(negative));
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

// Invoke works on the list as it was when the pass started. A delegate removed during the pass
// still runs, and one added during it waits for the next pass: calls is 2, and Count is 2 (first
// plus the new one).
TEST(DelegateList, RemovesByHandleAndRunsOverTheListAsItWas) {
  DelegateList<int> list;
  int calls = 0;
  int second = 0;
  const int first = list.Add([&](int&) {
    ++calls;
    list.Remove(second);  // the running pass still calls it
    list.Add([&](int&) { return ++calls > 0; });
    return true;
  });
  second = list.Add([&](int&) { return ++calls > 0; });
  int value = 0;
  EXPECT_TRUE(list.Invoke(value));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Remove(first));
  EXPECT_FALSE(list.Remove(first));
  EXPECT_FALSE(list.IsEmpty());
}

// Handles are not reused after Clear, so a stale handle cannot remove a delegate added later.
TEST(DelegateList, HandlesStayUniqueAcrossClear) {
  DelegateList<int> list;
  const int stale = list.Add([](int&) { return true; });
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  int calls = 0;
  const int fresh = list.Add([&](int&) { return ++calls > 0; });
  EXPECT_NE(fresh, stale);
  EXPECT_FALSE(list.Remove(stale)) << "a handle from before Clear removes nothing";
  int value = 0;
  EXPECT_TRUE(list.Invoke(value));
  EXPECT_EQ(calls, 1);
}

// onEvent delegates run before the control's own handling. A false return stops that handling, so
// ButtonUp is seen by the delegate but never recorded in handled.
TEST(ControlEvents, OnEventCanVetoTheEvent) {
  ProbeControl control;
  bool allow = true;
  UIEventType seen = UIEventType::None;
  control.onEvent.Add([&](UIEvent& event) {
    seen = event.type;
    return allow;
  });
  UIEvent down = EventOf(UIEventType::ButtonDown);
  control.DispatchEvent(down);
  allow = false;
  UIEvent up = EventOf(UIEventType::ButtonUp);
  control.DispatchEvent(up);
  EXPECT_EQ(seen, UIEventType::ButtonUp);
  EXPECT_EQ(control.handled, std::vector<UIEventType>{UIEventType::ButtonDown});
}

// Mouse, key and unused context-menu events move up to the parent. FocusGained and Timer stay with
// the child, which is why the child ends up focused.
TEST(ControlEvents, UnhandledEventsGoToTheParent) {
  ProbeControl parent;
  ProbeControl child;
  child.SetManager(nullptr, &parent, false);
  for (UIEventType type : {UIEventType::MouseMove, UIEventType::KeyDown, UIEventType::ContextMenu,
                           UIEventType::FocusGained, UIEventType::Timer}) {
    UIEvent event = EventOf(type);
    child.DispatchEvent(event);
  }
  // Focus changes and timers stay with the control; a context menu it does not use moves on.
  EXPECT_EQ(parent.handled, (std::vector<UIEventType>{UIEventType::MouseMove, UIEventType::KeyDown,
                                                      UIEventType::ContextMenu}));
  EXPECT_TRUE(child.IsFocused());
  // Once the child uses context menus it keeps the event, so the parent's record stays at three.
  child.SetUsesContextMenu(true);
  UIEvent menu = EventOf(UIEventType::ContextMenu);
  child.DispatchEvent(menu);
  EXPECT_EQ(parent.handled.size(), 3u);
}

// A container that only records what reaches it.
class RecordingContainer : public CContainerUI {
 public:
  // Records every event and does nothing else, so the test sees exactly what was passed on to it.
  void HandleEvent(UIEvent& event) override { handled.push_back(event.type); }
  std::vector<UIEventType> handled;
};

// Controls that take no mouse input hand every mouse event on untouched: to the parent,
// or to the owner for a scroll bar. Other events stay theirs.
TEST(ControlEvents, MouseDeafControlsPassMouseEventsOn) {
  struct Case {
    const char* kind;
    std::function<CControlUI*(RecordingContainer& receiver)> attach;
  };
  // Wraps a control that is already created, attaching it with the receiver as its parent and no
  // init.
  const auto underParent = [](CControlUI* control) {
    return [control](RecordingContainer& receiver) {
      control->SetManager(nullptr, &receiver, false);
      return control;
    };
  };
  const Case cases[] = {
      {"button", underParent(new CButtonUI)},
      {"edit", underParent(new CEditUI)},
      {"text", underParent(new CTextUI)},
      {"check box", underParent(new CCheckBoxUI)},
      {"container", underParent(new CContainerUI)},
      {"scroll bar",
       [](RecordingContainer& receiver) -> CControlUI* {
         // A scroll bar passes events to its owner rather than to a parent, so it is linked with
         // SetOwner.
         auto* bar = new CScrollBarUI;
         bar->SetOwner(&receiver);
         return bar;
       }},
  };
  for (const Case& c : cases) {
    RecordingContainer receiver;
    // Declared after the receiver, the control is destroyed first, so the receiver it points at
    // outlives it.
    std::unique_ptr<CControlUI> control(c.attach(receiver));
    control->SetMouseEnabled(false);
    for (UIEventType type : {UIEventType::ButtonDown, UIEventType::MouseMove, UIEventType::ButtonUp,
                             UIEventType::FocusGained}) {
      UIEvent event = EventOf(type);
      control->HandleEvent(event);
    }
    // Only the three mouse events arrive; FocusGained stays with the control in every case.
    EXPECT_EQ(receiver.handled,
              (std::vector<UIEventType>{UIEventType::ButtonDown, UIEventType::MouseMove,
                                        UIEventType::ButtonUp}))
        << c.kind;
  }
}

TEST(ControlEvents, FocusEventsSetTheFocusedFlag) {
  ProbeControl control;
  UIEvent gained = EventOf(UIEventType::FocusGained);
  control.HandleEvent(gained);
  EXPECT_TRUE(control.IsFocused());
  UIEvent lost = EventOf(UIEventType::FocusLost);
  control.HandleEvent(lost);
  EXPECT_FALSE(control.IsFocused());
}

// InitSelf pushes 1, so the order vector shows when, and how often, initialisation ran.
class InitCounter : public CControlUI {
 public:
  void InitSelf() override { order.push_back(1); }
  std::vector<int> order;
};

// Init needs both a parent and the init flag. InitSelf runs before the onInit delegates, giving 1
// then 2, and the delegate gets the control itself, otherwise it would record -1.
TEST(ControlLife, InitRunsWhenAttachedUnderAParent) {
  CControlUI parent;
  InitCounter control;
  control.onInit.Add([&](CControlUI& initialised) {
    control.order.push_back(&initialised == &control ? 2 : -1);
    return true;
  });
  control.SetManager(nullptr, nullptr, true);   // no parent: no Init
  control.SetManager(nullptr, &parent, false);  // no init flag
  EXPECT_TRUE(control.order.empty());
  control.SetManager(nullptr, &parent, true);
  EXPECT_EQ(control.order, (std::vector<int>{1, 2}));
}

// The onTeardown delegates run during delete while the custom attributes still exist. Only the
// pointer's nullness is checked after the delete.
TEST(ControlLife, TeardownRunsFirstOnDestruction) {
  int seenTeardowns = 0;
  const UIChar* customSeen = nullptr;
  {
    auto* control = new CControlUI;
    control->SetAttribute(L"extra", L"value");
    control->onTeardown.Add([&](CControlUI& dying) {
      ++seenTeardowns;
      customSeen = dying.CustomAttribute(L"extra");
      return true;
    });
    delete control;
  }
  EXPECT_EQ(seenTeardowns, 1);
  EXPECT_NE(customSeen, nullptr);  // custom attributes are freed after the teardown
}

// Setters work without a manager. SetFocus with no manager leaves the control unfocused.
TEST(ControlState, SettersStoreWithoutAManager) {
  CControlUI control;
  control.SetTag(7);
  control.SetShortcut(L'Q');
  control.SetCursor(32513);
  control.SetToolTipWidth(120);
  control.SetMouseEnabled(false);
  control.SetKeyboardEnabled(false);
  control.SetFocus();  // nothing to ask
  EXPECT_EQ(control.GetTag(), 7u);
  EXPECT_EQ(control.GetShortcut(), L'Q');
  EXPECT_EQ(control.GetCursor(), 32513);
  EXPECT_EQ(control.GetToolTipWidth(), 120);
  EXPECT_FALSE(control.IsMouseEnabled());
  EXPECT_FALSE(control.IsKeyboardEnabled());
  EXPECT_FALSE(control.IsFocused());
}

}  // namespace
}  // namespace Nimbo::testing
