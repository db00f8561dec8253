/*
 * Keeps one process-wide map from lower-cased control class names to creator functions. The
 * private constructor fills it with the framework's classes, and Create lowers the asked name,
 * finds its entry and calls the creator. Lower-casing on both sides makes lookups ignore letter
 * case. A repeated name keeps the creator registered first.
 */
#include "ui/builder/control_factory.h"

#include "ui/browser/activex.h"
#include "ui/browser/flash.h"
#include "ui/browser/web_browser.h"
#include "ui/builder/child_layout.h"
#include "ui/controls/animation_tab_layout.h"
#include "ui/controls/button.h"
#include "ui/controls/color_palette.h"
#include "ui/controls/combo.h"
#include "ui/controls/container.h"
#include "ui/controls/date_time.h"
#include "ui/controls/edit.h"
#include "ui/controls/fade_button.h"
#include "ui/controls/gif_anim.h"
#include "ui/controls/group_box.h"
#include "ui/controls/horizontal_layout.h"
#include "ui/controls/hot_key.h"
#include "ui/controls/ip_address.h"
#include "ui/controls/label.h"
#include "ui/controls/list.h"
#include "ui/controls/list_ex.h"
#include "ui/controls/list_items.h"
#include "ui/controls/menu.h"
#include "ui/controls/option.h"
#include "ui/controls/progress.h"
#include "ui/controls/rich_edit.h"
#include "ui/controls/ring.h"
#include "ui/controls/roll_text.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/slider.h"
#include "ui/controls/tab_layout.h"
#include "ui/controls/text.h"
#include "ui/controls/tile_layout.h"
#include "ui/controls/tree_view.h"
#include "ui/controls/vertical_layout.h"
#include "ui/engine/control.h"

namespace Nimbo {

namespace {

// Each instantiation is a plain function matching ControlCreator that returns a new heap object,
// which the caller then owns.
template <typename Control>
CControlUI* MakeControl() {
  return new Control;
}

// Builds the map key for both Register and Create, so "CButtonUI" and "cbuttonui" meet at one
// entry.
CUIString Lowered(const UIChar* name) {
  CUIString lowered(name);
  lowered.ToLower();
  return lowered;
}

}  // namespace

CControlFactory& CControlFactory::Instance() {
  // A function-local static is constructed on the first call, with initialisation guarded by the
  // language, and destroyed at process exit.
  static CControlFactory factory;
  return factory;
}

// The framework's classes, one line each in a fixed order; every control family adds its
// line at its place.
CControlFactory::CControlFactory() {
  Register(L"CControlUI", &MakeControl<CControlUI>);
  Register(L"CContainerUI", &MakeControl<CContainerUI>);
  Register(L"CButtonUI", &MakeControl<CButtonUI>);
  Register(L"CComboUI", &MakeControl<CComboUI>);
  Register(L"CComboBoxUI", &MakeControl<CComboBoxUI>);
  Register(L"CDateTimeUI", &MakeControl<CDateTimeUI>);
  Register(L"CEditUI", &MakeControl<CEditUI>);
  Register(L"CActiveXUI", &MakeControl<CActiveXUI>);
  Register(L"CFlashUI", &MakeControl<CFlashUI>);
  Register(L"CGifAnimUI", &MakeControl<CGifAnimUI>);
  Register(L"CGroupBoxUI", &MakeControl<CGroupBoxUI>);
  Register(L"CIPAddressUI", &MakeControl<CIPAddressUI>);
  Register(L"CIPAddressExUI", &MakeControl<CIPAddressExUI>);
  Register(L"CLabelUI", &MakeControl<CLabelUI>);
  Register(L"CListUI", &MakeControl<CListUI>);
  Register(L"CListHeaderUI", &MakeControl<CListHeaderUI>);
  Register(L"CListHeaderItemUI", &MakeControl<CListHeaderItemUI>);
  Register(L"CListLabelElementUI", &MakeControl<CListLabelElementUI>);
  Register(L"CListTextElementUI", &MakeControl<CListTextElementUI>);
  Register(L"CListContainerElementUI", &MakeControl<CListContainerElementUI>);
  Register(L"CMenuUI", &MakeControl<CMenuUI>);
  Register(L"CMenuElementUI", &MakeControl<CMenuElementUI>);
  Register(L"COptionUI", &MakeControl<COptionUI>);
  Register(L"CCheckBoxUI", &MakeControl<CCheckBoxUI>);
  Register(L"CProgressUI", &MakeControl<CProgressUI>);
  Register(L"CRichEditUI", &MakeControl<CRichEditUI>);
  Register(L"CScrollBarUI", &MakeControl<CScrollBarUI>);
  Register(L"CSliderUI", &MakeControl<CSliderUI>);
  Register(L"CTextUI", &MakeControl<CTextUI>);
  Register(L"CTreeNodeUI", &MakeControl<CTreeNodeUI>);
  Register(L"CTreeViewUI", &MakeControl<CTreeViewUI>);
  Register(L"CWebBrowserUI", &MakeControl<CWebBrowserUI>);
  Register(L"CAnimationTabLayoutUI", &MakeControl<CAnimationTabLayoutUI>);
  Register(L"CChildLayoutUI", &MakeControl<CChildLayoutUI>);
  Register(L"CHorizontalLayoutUI", &MakeControl<CHorizontalLayoutUI>);
  Register(L"CTabLayoutUI", &MakeControl<CTabLayoutUI>);
  Register(L"CTileLayoutUI", &MakeControl<CTileLayoutUI>);
  Register(L"CVerticalLayoutUI", &MakeControl<CVerticalLayoutUI>);
  Register(L"CRollTextUI", &MakeControl<CRollTextUI>);
  Register(L"CColorPaletteUI", &MakeControl<CColorPaletteUI>);
  Register(L"CListExUI", &MakeControl<CListExUI>);
  Register(L"CListContainerHeaderItemUI", &MakeControl<CListContainerHeaderItemUI>);
  Register(L"CListTextExtElementUI", &MakeControl<CListTextExtElementUI>);
  Register(L"CHotKeyUI", &MakeControl<CHotKeyUI>);
  Register(L"CFadeButtonUI", &MakeControl<CFadeButtonUI>);
  Register(L"CRingUI", &MakeControl<CRingUI>);
}

CControlFactory::~CControlFactory() = default;

void CControlFactory::Register(const UIChar* className, ControlCreator creator) {
  // A null name or creator is ignored silently and leaves the map unchanged.
  if (className == nullptr || creator == nullptr) return;
  // emplace does nothing when the lowered key already exists, so a later Register of "CButtonUI"
  // cannot replace the framework's creator.
  creators_.emplace(Lowered(className), creator);
}

// The skin builder calls this with "C" + element name + "UI". A null answer lets it fall back to
// the window's callback.
CControlUI* CControlFactory::Create(const UIChar* className) {
  if (className == nullptr) return nullptr;
  const auto found = creators_.find(Lowered(className));
  return found != creators_.end() ? found->second() : nullptr;
}

}  // namespace Nimbo
