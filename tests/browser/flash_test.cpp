// The Flash control: built from markup by any spelling of its name, it reads its
// attributes and, with no player on this platform, stays empty: no child window, no
// object, nothing painted over what lies beneath it, no "showactivex".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/managed_window.h"
#include "tests/support/notice_recorder.h"
#include "ui/browser/flash.h"
#include "ui/builder/control_factory.h"
#include "ui/builder/skin_builder.h"

namespace Nimbo::testing {
namespace {

using FlashControl = ManagedWindowTest;

TEST_F(FlashControl, FactoryMakesItByAnySpelling) {
  for (const UIChar* name : {L"CFlashUI", L"cflashui", L"CFLASHUI"}) {
    std::unique_ptr<CControlUI> flash(CControlFactory::Instance().Create(name));
    ASSERT_NE(flash, nullptr) << name;
    EXPECT_STREQ(flash->ClassName(), L"FlashUI");
    EXPECT_EQ(flash->QueryInterfaceByName(L"flash"), flash.get());
    EXPECT_EQ(flash->QueryInterfaceByName(L"ActiveX"), flash.get());
    EXPECT_EQ(static_cast<CFlashUI*>(flash.get())->ClassId(), CLSID_ShockwaveFlash);
  }
}

TEST_F(FlashControl, TakesTheFailurePathAndPaintsNothing) {
  NoticeRecorder recorder;
  manager_->AddNotificationReceiver(&recorder);
  CSkinBuilder builder;
  CControlUI* root = builder.Build(
      L"<Window><VerticalLayout bkcolor=\"#FF336699\">"
      L"<Flash name=\"movie\" height=\"100\" modulename=\"flash.ocx\" delaycreate=\"false\" "
      L"bkcolor=\"#FFFF0000\"/>"
      L"</VerticalLayout></Window>",
      nullptr, nullptr, manager_.get());
  ASSERT_NE(root, nullptr);
  AttachAndPaint(root);
  auto* flash = static_cast<CFlashUI*>(manager_->ControlByName(L"movie"));
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->GetModuleName(), L"flash.ocx");
  EXPECT_FALSE(flash->IsDelayCreate());
  EXPECT_TRUE(flash->IsCreated()) << "tried once";
  EXPECT_EQ(flash->HostWindow(), nullptr);
  void* object = nullptr;
  EXPECT_EQ(flash->QueryHostedControl(IID_IUnknown, &object), E_PENDING);
  EXPECT_FALSE(flash->InstantiateControl());
  PaintNow();
  EXPECT_EQ(Pixel(50, 50), 0xFF336699u) << "not even its own background";
  EXPECT_TRUE(recorder.OfType(L"showactivex").empty());
}

}  // namespace
}  // namespace Nimbo::testing
