// The paint manager's window as a drop target, and drags started from its controls.
#include <gtest/gtest.h>

#include "tests/engine/paint_manager_test_support.h"
#include "ui/engine/drop_target.h"
#include "ui/platform/drag_drop.h"

namespace Nimbo::testing {
namespace {

TEST(DropEffectTest, PicturesAndFilesAreTakenWithTheEffectOfTheKeys) {
  // The rule the cases check: with no keys, copy is taken if allowed, else move, else link;
  // Control asks for copy, Shift for move and both for link; a key-chosen effect that is not
  // allowed gives none.
  constexpr DWORD kAll = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  struct Case {
    DWORD keys;
    DWORD allowed;
    DWORD effect;
  };
  const Case cases[] = {
      {0, kAll, DROPEFFECT_COPY},
      {0, DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_MOVE},
      {0, DROPEFFECT_LINK, DROPEFFECT_LINK},
      {MK_CONTROL, kAll, DROPEFFECT_COPY},
      {MK_SHIFT, kAll, DROPEFFECT_MOVE},
      {MK_CONTROL | MK_SHIFT, kAll, DROPEFFECT_LINK},
      {MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE},
      {0, DROPEFFECT_NONE, DROPEFFECT_NONE},
  };
  // The manager has no window; the drop target is driven directly, with no data object.
  CPaintManagerUI manager;
  CIDropTarget target(manager);
  for (const Case& c : cases) {
    // Every case is repeated for the two offers that carry one kind of data each, and DragOver
    // must agree with DragEnter for the same keys.
    for (const DropOffer offer : {DropOffer{true, false}, DropOffer{false, true}}) {
      EXPECT_EQ(target.DragEnter(nullptr, offer, c.keys, POINT{}, c.allowed), c.effect)
          << c.keys << "/" << c.allowed;
      EXPECT_EQ(target.DragOver(nullptr, c.keys, POINT{}, c.allowed), c.effect);
    }
  }
  // An offer with neither kind is refused, and DragOver after that refused enter also answers
  // none.
  EXPECT_EQ(target.DragEnter(nullptr, DropOffer{}, 0, POINT{}, kAll), DROPEFFECT_NONE)
      << "a drag that offers neither is refused";
  EXPECT_EQ(target.DragOver(nullptr, 0, POINT{}, kAll), DROPEFFECT_NONE);
}

class DragDropTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // The hook records every picture sent to the window as an STM_SETIMAGE bitmap message, whose
    // lParam points at a DragDropBitmap.
    hook_ = [this](UINT message, WPARAM wParam, LPARAM lParam) {
      if (message == STM_SETIMAGE && wParam == IMAGE_BITMAP) {
        pictures_.push_back(*reinterpret_cast<const DragDropBitmap*>(lParam));
      }
    };
    root_ = new TestBox(L"root");
    // The source spans 10..60 by 10..40, a 50 × 30 control that the drag test expects as the
    // picture's size.
    source_ = root_->Add(new EventProbe(L"source"), RECT{10, 10, 60, 40});
    AttachAndPaint(root_);
  }

  TestBox* root_ = nullptr;
  EventProbe* source_ = nullptr;
  std::vector<DragDropBitmap> pictures_;
};

TEST_F(DragDropTest, TheWindowIsADropTargetOnceAttached) {
  ASSERT_TRUE(backend_->Window(window_).has_value());
  EXPECT_TRUE(backend_->Window(window_)->dropTarget);
  EXPECT_TRUE(manager_->EnableDropTarget()) << "asking again keeps it";
}

// The press at (20, 20) lands inside the source; the drop then ends that press, sending ButtonUp,
// and passes the picture on unchanged, while the drag's source is told DROPEFFECT_NONE.
TEST_F(DragDropTest, ADroppedPictureEndsThePressAndReachesTheWindow) {
  backend_->MousePress(At(20, 20));
  Dispatch();
  ASSERT_EQ(manager_->PressedControl(), source_);
  DropData data;
  data.bitmap.width = 2;
  data.bitmap.height = 1;
  data.bitmap.pixels = {0xFF112233, 0x80402010};
  EXPECT_EQ(backend_->InjectDrop(window_, At(100, 100), data), DROPEFFECT_NONE)
      << "the source is told nothing was taken";
  Dispatch();
  EXPECT_EQ(manager_->PressedControl(), nullptr);
  EXPECT_FALSE(source_->Of(UIEventType::ButtonUp).empty());
  ASSERT_EQ(pictures_.size(), 1u);
  EXPECT_EQ(pictures_[0].pixels, data.bitmap.pixels);
}

TEST_F(DragDropTest, ADroppedFileIsLoadedAsAPicture) {
  DropData data;
  // The empty wide literal widens the concatenated source-directory macro; only the first file
  // becomes a picture, since one picture is expected.
  data.files = {L"" LUMO_SOURCE_DIR "/tests/fixtures/render/decode_2x2.png", L"/second/file.png"};
  backend_->InjectDrop(window_, At(100, 100), data);
  Dispatch();
  ASSERT_EQ(pictures_.size(), 1u);
  EXPECT_EQ(pictures_[0].width, 2);
  EXPECT_EQ(pictures_[0].height, 2);

  pictures_.clear();
  // A file that cannot be loaded yields no picture.
  data.files = {L"/no/such/picture.png"};
  backend_->InjectDrop(window_, At(100, 100), data);
  Dispatch();
  EXPECT_TRUE(pictures_.empty());
}

// With dragging enabled, a press followed by a left-button move starts one drag that allows copy
// or move, carries the control's 50 × 30 picture filled with its background colour, and leaves no
// drag pending.
TEST_F(DragDropTest, AMoveWithTheLeftButtonDragsTheControlsPicture) {
  source_->SetDragEnabled(true);
  source_->SetBkColor(0xFF00AA00);
  backend_->MousePress(At(20, 20));
  Dispatch();
  backend_->MouseMove(At(40, 30));
  Dispatch();
  const auto drags = backend_->Drags();
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].window, window_);
  EXPECT_EQ(drags[0].allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  EXPECT_EQ(drags[0].picture.width, 50);
  EXPECT_EQ(drags[0].picture.height, 30);
  EXPECT_EQ(drags[0].picture.pixels[0], 0xFF00AA00u);
  EXPECT_FALSE(manager_->IsDragPending());
}

}  // namespace
}  // namespace Nimbo::testing
