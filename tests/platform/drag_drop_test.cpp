// Drag and drop on the headless backend: drop target registration, injected drops of
// pictures and files reaching the handler, refusals, and drags offered from a window.
#include "ui/platform/drag_drop.h"
#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/headless_fixture.h"

namespace Nimbo::testing {
namespace {

// Records what it hears and answers `answer` to every question.
class RecordingDropHandler : public IDropTargetHandler {
 public:
  // One record per callback, holding every argument it received; leave records carry zero keys,
  // point and effects.
  struct Call {
    std::string what;
    HWND window = nullptr;
    DWORD keyState = 0;
    POINT screen;
    DWORD allowed = 0;
  };

  DWORD DragEnter(HWND window, const DropOffer& offer, DWORD keyState, POINT screen,
                  DWORD allowed) override {
    // The offer is stored so tests can check which kinds of data were announced before any data is
    // handed over.
    offer_ = offer;
    calls_.push_back({"enter", window, keyState, screen, allowed});
    return answer_;
  }
  DWORD DragOver(HWND window, DWORD keyState, POINT screen, DWORD allowed) override {
    calls_.push_back({"over", window, keyState, screen, allowed});
    return answer_;
  }
  void DragLeave(HWND window) override { calls_.push_back({"leave", window, 0, {}, 0}); }
  DWORD Drop(HWND window, const DropData& data, DWORD keyState, POINT screen,
             DWORD allowed) override {
    // The data is copied here, so tests can inspect it after the injected drop has finished.
    data_ = data;
    calls_.push_back({"drop", window, keyState, screen, allowed});
    return answer_;
  }

  // Gives only the callback names in the order they came, such as enter, over, drop.
  std::vector<std::string> Sequence() const {
    std::vector<std::string> names;
    for (const Call& call : calls_)
      names.push_back(call.what);
    return names;
  }

  // Returned from every question; tests set it to NONE or to an effect the source does not allow
  // in order to refuse a drop.
  DWORD answer_ = DROPEFFECT_COPY;
  DropOffer offer_;
  DropData data_;
  std::vector<Call> calls_;
};

// Two pixels for a width of 2 and a height of 1; the count must equal width times height, which
// the broken bitmap later violates.
DragDropBitmap TwoByOne() {
  return DragDropBitmap{2, 1, {0xFF336699u, 0x80402010u}};
}

// Control picks copy, Control with Shift link, and Shift move; with no modifier the first allowed
// effect in the order copy, move, link is taken, so MOVE|LINK gives move. A chosen effect that is
// not allowed gives NONE instead of another effect.
TEST(DropEffect, KeysChooseAmongTheAllowedEffects) {
  constexpr DWORD kAll = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  const struct {
    DWORD keys;
    DWORD allowed;
    DWORD effect;
  } cases[] = {
      {MK_CONTROL, kAll, DROPEFFECT_COPY},
      {MK_CONTROL | MK_SHIFT, kAll, DROPEFFECT_LINK},
      {MK_SHIFT, kAll, DROPEFFECT_MOVE},
      {MK_LBUTTON, kAll, DROPEFFECT_COPY},
      {0, DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_MOVE},
      {0, DROPEFFECT_LINK, DROPEFFECT_LINK},
      {0, DROPEFFECT_NONE, DROPEFFECT_NONE},
      {MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE},  // chosen but not allowed
      {MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_NONE},
  };
  // On failure the message prints the keys and allowed effects of the failing case.
  for (const auto& c : cases)
    EXPECT_EQ(DropEffectForKeys(c.keys, c.allowed), c.effect) << c.keys << " " << c.allowed;
}

class DragDropTest : public HeadlessTest {
 protected:
  // The window spans 100 to 300 on both axes, so the points the tests inject fall inside it;
  // registration of handler_ is checked right away.
  HWND CreateTarget() {
    HWND window = Create({100, 100, 300, 300});
    Dispatch();
    EXPECT_TRUE(EnableDropTarget(window, &handler_));
    return window;
  }

  RecordingDropHandler handler_;
};

// Only a top-level window with a handler registers, and only once; revoking or destroying the
// window removes the registration, and a second revoke fails.
TEST_F(DragDropTest, OnlyTopLevelWindowsRegisterOnce) {
  HWND window = Create({0, 0, 100, 100});
  HWND child = Create({0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 0, window);
  EXPECT_FALSE(backend_->Window(window)->dropTarget);
  EXPECT_FALSE(EnableDropTarget(child, &handler_));
  EXPECT_FALSE(EnableDropTarget(window, nullptr));
  EXPECT_FALSE(EnableDropTarget(nullptr, &handler_));
  EXPECT_TRUE(EnableDropTarget(window, &handler_));
  EXPECT_TRUE(backend_->Window(window)->dropTarget);
  EXPECT_EQ(DropTargetOf(window), &handler_);
  EXPECT_FALSE(EnableDropTarget(window, &handler_));
  EXPECT_TRUE(RevokeDropTarget(window));
  EXPECT_FALSE(backend_->Window(window)->dropTarget);
  EXPECT_FALSE(RevokeDropTarget(window));
  EXPECT_EQ(DropTargetOf(window), nullptr);

  EXPECT_TRUE(EnableDropTarget(window, &handler_));
  // Destroying the window drops its registration without an explicit revoke.
  DestroyWindow(window);
  EXPECT_EQ(DropTargetOf(window), nullptr);
}

TEST_F(DragDropTest, ADroppedPictureReachesTheHandler) {
  HWND window = CreateTarget();
  DropData data;
  data.bitmap = TwoByOne();
  const POINT at{150, 160};
  // Control chooses copy from COPY|MOVE, and the handler's copy answer is what the injected drop
  // returns.
  EXPECT_EQ(backend_->InjectDrop(window, at, data, DROPEFFECT_COPY | DROPEFFECT_MOVE, MK_CONTROL),
            DROPEFFECT_COPY);
  EXPECT_EQ(handler_.Sequence(), (std::vector<std::string>{"enter", "over", "drop"}));
  // The offer only says a picture is coming; the pixels arrive with Drop.
  EXPECT_TRUE(handler_.offer_.bitmap);
  EXPECT_FALSE(handler_.offer_.files);
  // Every callback of the drop gets the same window, keys, point and allowed effects.
  for (const auto& call : handler_.calls_) {
    EXPECT_EQ(call.window, window);
    EXPECT_EQ(call.keyState, DWORD(MK_CONTROL));
    EXPECT_EQ(call.screen, at);
    EXPECT_EQ(call.allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  }
  EXPECT_EQ(handler_.data_.bitmap.width, 2);
  EXPECT_EQ(handler_.data_.bitmap.height, 1);
  EXPECT_EQ(handler_.data_.bitmap.pixels, TwoByOne().pixels);
  EXPECT_TRUE(handler_.data_.files.empty());
}

TEST_F(DragDropTest, DroppedFilesReachTheHandler) {
  HWND window = CreateTarget();
  DropData data;
  data.files = {L"/tmp/a.png", L"/tmp/图片.jpg"};
  // With the default keys and allowed effects, the handler's copy answer is returned.
  EXPECT_EQ(backend_->InjectDrop(window, POINT{120, 120}, data), DROPEFFECT_COPY);
  EXPECT_FALSE(handler_.offer_.bitmap);
  EXPECT_TRUE(handler_.offer_.files);
  EXPECT_EQ(handler_.data_.files, data.files);
  EXPECT_TRUE(handler_.data_.bitmap.IsEmpty());
}

// The handler refusing, or answering an effect the source does not allow, both make the drop
// return NONE; the handler then gets a leave instead of a drop.
TEST_F(DragDropTest, RefusedOrUnwantedDropsEndWithALeave) {
  HWND window = CreateTarget();
  DropData data;
  data.bitmap = TwoByOne();
  const struct {
    DWORD answer;
    DWORD allowed;
  } cases[] = {
      {DROPEFFECT_NONE, DROPEFFECT_COPY},
      {DROPEFFECT_MOVE, DROPEFFECT_COPY},  // an effect the source does not allow
  };
  for (const auto& c : cases) {
    // Clearing before each case makes the sequence belong to that case alone.
    handler_.calls_.clear();
    handler_.answer_ = c.answer;
    EXPECT_EQ(backend_->InjectDrop(window, POINT{150, 150}, data, c.allowed), DROPEFFECT_NONE);
    const std::vector<std::string> sequence = handler_.Sequence();
    ASSERT_FALSE(sequence.empty());
    EXPECT_EQ(sequence.back(), "leave");
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "drop"), 0);
  }
}

// A window that is not a target, a disabled target and an empty DropData are all turned away
// before the handler hears anything, not even an enter.
TEST_F(DragDropTest, WindowsThatAreNoTargetsOrDisabledGetNothing) {
  HWND plain = Create({400, 100, 500, 200});
  HWND window = CreateTarget();
  DropData data;
  data.files = {L"/tmp/a.png"};
  EXPECT_EQ(backend_->InjectDrop(plain, POINT{450, 150}, data), DROPEFFECT_NONE);
  EnableWindow(window, 0);
  EXPECT_EQ(backend_->InjectDrop(window, POINT{150, 150}, data), DROPEFFECT_NONE);
  EnableWindow(window, 1);
  EXPECT_EQ(backend_->InjectDrop(window, POINT{150, 150}, DropData{}), DROPEFFECT_NONE);
  EXPECT_TRUE(handler_.calls_.empty());
}

TEST_F(DragDropTest, DragsOfferTheirPictureAndEndTheCapture) {
  HWND window = Create({0, 0, 100, 100});
  Dispatch();
  // The pressed button and the capture set up the state a real drag starts from; after the drag
  // both must be cleared.
  backend_->MousePress(POINT{10, 10});
  Dispatch();
  SetCapture(window);
  // The backend plays the drop target and answers MOVE.
  backend_->SetDragAnswer(DROPEFFECT_MOVE);
  EXPECT_EQ(DoDragDrop(window, TwoByOne(), DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_MOVE);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
  ASSERT_EQ(backend_->Drags().size(), 1u);
  EXPECT_EQ(backend_->Drags()[0].window, window);
  EXPECT_EQ(backend_->Drags()[0].allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  EXPECT_EQ(backend_->Drags()[0].picture.pixels, TwoByOne().pixels);

  // The answer never exceeds what the source allows.
  EXPECT_EQ(DoDragDrop(window, TwoByOne(), DROPEFFECT_COPY), DROPEFFECT_NONE);
  // One pixel for a 2 by 1 bitmap does not match the size, so this drag is refused.
  DragDropBitmap broken = TwoByOne();
  broken.pixels.pop_back();
  EXPECT_EQ(DoDragDrop(window, broken, DROPEFFECT_COPY), DROPEFFECT_NONE);
  EXPECT_EQ(DoDragDrop(window, DragDropBitmap{}, DROPEFFECT_COPY), DROPEFFECT_NONE);
  EXPECT_EQ(DoDragDrop(window, TwoByOne(), DROPEFFECT_NONE), DROPEFFECT_NONE);
  // Only the first drag and the copy-only one reached the backend; the broken picture, the empty
  // picture and the drag with no allowed effects were refused before it.
  EXPECT_EQ(backend_->Drags().size(), 2u);
}

}  // namespace
}  // namespace Nimbo::testing
