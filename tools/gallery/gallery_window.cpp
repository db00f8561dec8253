/*
 * Implements the gallery window. Once the skin has loaded, it probes the control factory and
 * writes how many class names it knows. Each notification first recolours the swatch (colour
 * changes only), then, unless it is one of the quiet kinds, writes its description to the status
 * line, and finally reaches the base class. Closing only posts a quit message, and the object
 * deletes itself after its last message.
 */
#include "tools/gallery/gallery_window.h"

#include "ui/builder/control_factory.h"
#include "ui/controls/slider.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"

namespace nimbo_gallery {

namespace {

// The factory's class names, the ones the gallery counts when it starts.
constexpr const Nimbo::UIChar* kClassNames[] = {
    L"Control",
    L"Container",
    L"Button",
    L"Combo",
    L"ComboBox",
    L"DateTime",
    L"Edit",
    L"ActiveX",
    L"Flash",
    L"GifAnim",
    L"GroupBox",
    L"IPAddress",
    L"IPAddressEx",
    L"Label",
    L"List",
    L"ListHeader",
    L"ListHeaderItem",
    L"ListLabelElement",
    L"ListTextElement",
    L"ListContainerElement",
    L"Menu",
    L"MenuElement",
    L"Option",
    L"CheckBox",
    L"Progress",
    L"RichEdit",
    L"ScrollBar",
    L"Slider",
    L"Text",
    L"TreeNode",
    L"TreeView",
    L"WebBrowser",
    L"AnimationTabLayout",
    L"ChildLayout",
    L"HorizontalLayout",
    L"TabLayout",
    L"TileLayout",
    L"VerticalLayout",
    L"RollText",
    L"ColorPalette",
    L"ListEx",
    L"ListContainerHeaderItem",
    L"ListTextExtElement",
    L"HotKey",
    L"FadeButton",
    L"Ring",
};

// Turns each name into "C<name>UI", so "Button" becomes "CButtonUI", asks the factory to create
// it, counts every non-null result and deletes each created control at once.
int CountKnownClasses() {
  int known = 0;
  for (const Nimbo::UIChar* name : kClassNames) {
    Nimbo::CUIString className;
    className.Format(L"C%lsUI", name);
    Nimbo::CControlUI* control = Nimbo::CControlFactory::Instance().Create(className.Data());
    if (control != nullptr) ++known;
    delete control;
  }
  return known;
}

}  // namespace

Nimbo::CUIString CGalleryWnd::DescribeNotification(const Nimbo::UINotify& notify) {
  for (const Nimbo::UIChar* quiet :
       {L"windowinit", L"windowsize", L"timer", L"setfocus", L"killfocus"}) {
    // Returns an empty string for these types, and ReceiveNotification then leaves the status line
    // as it was.
    if (notify.type == quiet) return Nimbo::CUIString();
  }
  const Nimbo::CUIString name =
      notify.sender != nullptr ? notify.sender->GetName() : Nimbo::CUIString(L"?");
  Nimbo::CUIString text;
  if (notify.type == L"colorchanged") {
    // Masks wParam to its low 24 bits and prints them as six hex digits.
    text.Format(L"%ls from %ls: #%06X", notify.type.Data(), name.Data(),
                static_cast<unsigned>(notify.wParam & 0xFFFFFF));
  } else if (notify.type == L"valuechanged" || notify.type == L"movevaluechanged") {
    // Shows 0 when there is no sender or the sender does not answer to "Slider".
    auto* slider =
        notify.sender != nullptr
            ? static_cast<Nimbo::CSliderUI*>(notify.sender->QueryInterfaceByName(L"Slider"))
            : nullptr;
    text.Format(L"%ls from %ls: %d", notify.type.Data(), name.Data(),
                slider != nullptr ? slider->GetValue() : 0);
  } else if (notify.type == L"textchanged") {
    text.Format(L"%ls from %ls: %ls", notify.type.Data(), name.Data(),
                notify.sender != nullptr ? notify.sender->GetText().Data() : L"");
  } else {
    text.Format(L"%ls from %ls (wParam %lu)", notify.type.Data(), name.Data(),
                static_cast<unsigned long>(notify.wParam));
  }
  return text;
}

const Nimbo::UIChar* CGalleryWnd::WindowClassName() const {
  return L"NimboGalleryWnd";
}

Nimbo::CUIString CGalleryWnd::SkinFile() {
  return Nimbo::CUIString(L"gallery.xml");
}

void CGalleryWnd::AfterSkinLoaded() {
  if (Nimbo::CControlUI* count = manager_.ControlByName(L"classcount")) {
    Nimbo::CUIString text;
    text.Format(L"%d of %d classes", CountKnownClasses(), static_cast<int>(std::size(kClassNames)));
    count->SetText(text.Data());
  }
}

void CGalleryWnd::ReceiveNotification(Nimbo::UINotify& notify) {
  if (notify.type == L"colorchanged") {
    if (Nimbo::CControlUI* swatch = manager_.ControlByName(L"swatch")) {
      // The swatch is recoloured even if the status line is missing from the skin.
      swatch->SetBkColor(static_cast<Nimbo::DWORD>(notify.wParam));
    }
  }
  const Nimbo::CUIString description = DescribeNotification(notify);
  if (!description.IsEmpty()) {
    if (Nimbo::CControlUI* status = manager_.ControlByName(L"status")) {
      status->SetText(description.Data());
    }
  }
  // The base handler runs after the gallery's own updates, for every notification including the
  // quiet ones.
  WindowImplBase::ReceiveNotification(notify);
}

Nimbo::LRESULT CGalleryWnd::HandleClose(Nimbo::UINT, Nimbo::WPARAM, Nimbo::LPARAM, bool& handled) {
  Nimbo::PostQuitMessage(0);
  handled = true;
  return 0;
}

void CGalleryWnd::AfterLastMessage(Nimbo::HWND window) {
  WindowImplBase::AfterLastMessage(window);
  // The window must have been created with new, as main does; nothing may touch the object after
  // this line.
  delete this;
}

}  // namespace nimbo_gallery
