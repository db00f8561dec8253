// The control factory: class names in any letter case, the framework's registrations and
// the first-creator rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/builder/control_factory.h"
#include "ui/engine/control.h"

namespace Nimbo {
namespace {

// Every class name the framework may register, in registration order.
const wchar_t* const kFrameworkClasses[] = {
    L"CControlUI",
    L"CContainerUI",
    L"CButtonUI",
    L"CComboUI",
    L"CComboBoxUI",
    L"CDateTimeUI",
    L"CEditUI",
    L"CActiveXUI",
    L"CFlashUI",
    L"CGifAnimUI",
    L"CGroupBoxUI",
    L"CIPAddressUI",
    L"CIPAddressExUI",
    L"CLabelUI",
    L"CListUI",
    L"CListHeaderUI",
    L"CListHeaderItemUI",
    L"CListLabelElementUI",
    L"CListTextElementUI",
    L"CListContainerElementUI",
    L"CMenuUI",
    L"CMenuElementUI",
    L"COptionUI",
    L"CCheckBoxUI",
    L"CProgressUI",
    L"CRichEditUI",
    L"CScrollBarUI",
    L"CSliderUI",
    L"CTextUI",
    L"CTreeNodeUI",
    L"CTreeViewUI",
    L"CWebBrowserUI",
    L"CAnimationTabLayoutUI",
    L"CChildLayoutUI",
    L"CHorizontalLayoutUI",
    L"CTabLayoutUI",
    L"CTileLayoutUI",
    L"CVerticalLayoutUI",
    L"CRollTextUI",
    L"CColorPaletteUI",
    L"CListExUI",
    L"CListContainerHeaderItemUI",
    L"CListTextExtElementUI",
    L"CHotKeyUI",
    L"CFadeButtonUI",
    L"CRingUI",
};

// "CButtonUI" -> "ButtonUI", what the class answers as its ClassName.
std::wstring AnsweredClassName(const wchar_t* registered) {
  // Drops only the leading "C": "CTreeViewUI" gives "TreeViewUI".
  return std::wstring(registered).substr(1);
}

TEST(ControlFactory, EveryRegisteredNameCreatesItsOwnClass) {
  // The count is checked at compile time, so adding or removing a name without changing 46 stops
  // the build.
  static_assert(std::size(kFrameworkClasses) == 46);
  CControlFactory& factory = CControlFactory::Instance();
  int created = 0;
  for (const wchar_t* name : kFrameworkClasses) {
    std::unique_ptr<CControlUI> control(factory.Create(name));
    // A listed class this configuration does not register gives null and is skipped, so only
    // classes that exist are compared.
    if (!control) continue;
    ++created;
    EXPECT_EQ(control->ClassName(), AnsweredClassName(name)) << name;
  }
  // The base classes and the layouts exist from the start; nothing outside the list is
  // registered by the framework.
  EXPECT_GE(created, 9);
  // CMarkedUI is registered by a later test in this same process, so it may already be present
  // depending on test order; it is counted only if the factory can make it. Created plus that one
  // must equal Count(), so the factory holds nothing outside the list.
  const std::unique_ptr<CControlUI> testClass(factory.Create(L"CMarkedUI"));
  EXPECT_EQ(created + (testClass ? 1 : 0), factory.Count());
}

TEST(ControlFactory, NamesAreFoundInAnyLetterCase) {
  CControlFactory& factory = CControlFactory::Instance();
  for (const wchar_t* name : {L"CControlUI", L"ccontrolui", L"CCONTROLUI", L"cControlUi"}) {
    std::unique_ptr<CControlUI> control(factory.Create(name));
    ASSERT_NE(control, nullptr) << name;
    // All four spellings reach the one registration and build the same class.
    EXPECT_STREQ(control->ClassName(), L"ControlUI");
  }
  std::unique_ptr<CControlUI> layout(factory.Create(L"cverticallayoutui"));
  ASSERT_NE(layout, nullptr);
  EXPECT_STREQ(layout->ClassName(), L"VerticalLayoutUI");
}

TEST(ControlFactory, UnknownNamesCreateNothing) {
  CControlFactory& factory = CControlFactory::Instance();
  EXPECT_EQ(factory.Create(L"CNoSuchUI"), nullptr);
  // The bare markup spelling "Control" is not a registered name; only the full class name is.
  EXPECT_EQ(factory.Create(L"Control"), nullptr);
  EXPECT_EQ(factory.Create(L""), nullptr);
  // An empty name and a null name both give null rather than failing.
  EXPECT_EQ(factory.Create(nullptr), nullptr);
}

class MarkedControl : public CControlUI {
 public:
  // A distinct class name lets the test tell which creator built a control.
  const UIChar* ClassName() const override { return L"MarkedUI"; }
};

CControlUI* MakeMarked() {
  return new MarkedControl;
}

CControlUI* MakePlain() {
  return new CControlUI;
}

TEST(ControlFactory, ANameAlreadyRegisteredKeepsItsFirstCreator) {
  CControlFactory& factory = CControlFactory::Instance();
  factory.Register(L"CMarkedUI", &MakeMarked);
  // Differs from the line above only in letter case, so it counts as the same name and MakePlain
  // is never used.
  factory.Register(L"cmarkedui", &MakePlain);
  // An attempt to replace a framework class is ignored the same way, so CControlUI still builds a
  // plain ControlUI.
  factory.Register(L"CControlUI", &MakeMarked);
  std::unique_ptr<CControlUI> marked(factory.Create(L"CMARKEDUI"));
  ASSERT_NE(marked, nullptr);
  EXPECT_STREQ(marked->ClassName(), L"MarkedUI");
  std::unique_ptr<CControlUI> plain(factory.Create(L"CControlUI"));
  EXPECT_STREQ(plain->ClassName(), L"ControlUI");
}

}  // namespace
}  // namespace Nimbo
