/*
 * Turns skin markup into controls. Build picks the source kind, loads the document and calls
 * BuildLoaded, which hands top-level resource elements and the Window element's attributes to the
 * paint manager before BuildChildren creates and nests controls recursively. Include elements
 * start child builders that share the module and callback and link back through includer_. Each
 * child builder compares its chain key against the chain, so a source that includes itself stops
 * there.
 */
#include "ui/builder/skin_builder.h"

#include <cwchar>

#include "ui/base/module_resources.h"
#include "ui/builder/control_factory.h"
#include "ui/controls/container.h"
#include "ui/controls/tree_interfaces.h"
#include "ui/core/attribute_values.h"
#include "ui/core/resource_index.h"
#include "ui/core/resource_settings.h"
#include "ui/engine/control.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo {

namespace {

// Include attribute values are read up to this many characters.
constexpr int kIncludeValueLength = 499;

// Follows the Win32 MAKEINTRESOURCE convention: a pointer value below 0x10000 is a 16-bit resource
// id passed in place of a string and must never be read as text.
bool IsResourceId(const UIChar* source) {
  return reinterpret_cast<uintptr_t>(source) < 0x10000;
}

// Gives FindModuleResource an integer key for an id and a string key otherwise.
ResourceKey KeyOf(const UIChar* source) {
  if (IsResourceId(source))
    return ResourceKey(static_cast<int>(reinterpret_cast<uintptr_t>(source)));
  return ResourceKey(source);
}

// Uses wcscmp, so the window attributes tested with it must be written in exactly this case.
bool IsExactly(const UIChar* name, const UIChar* expected) {
  return std::wcscmp(name, expected) == 0;
}

// These are the elements RegisterResources reads. BuildChildren skips them at every depth so they
// never become controls.
bool IsResourceElement(const UIChar* name) {
  return NameIs(name, L"Image") || NameIs(name, L"Font") || NameIs(name, L"Default") ||
         NameIs(name, L"Style") || NameIs(name, L"Import");
}

// What an include chain compares: a resource as "#id:type", a file by its name with "/"
// separators and in lower case, the way zip entries are found.
CUIString ChainKey(const UIChar* source, const UIChar* type) {
  CUIString key;
  // Worked keys: id 101 with type "XML" gives "#101:xml". Id 101 with type id 5 gives "#101:#5".
  // "Skins\Main.xml" gives "skins/main.xml".
  if (IsResourceId(source)) {
    key.Format(L"#%d:", static_cast<int>(reinterpret_cast<uintptr_t>(source)));
    if (IsResourceId(type)) {
      CUIString id;
      id.Format(L"#%d", static_cast<int>(reinterpret_cast<uintptr_t>(type)));
      key += id;
    } else {
      key += type;
    }
  } else {
    key = source;
    key.ReplaceAll(L"\\", L"/");
  }
  key.ToLower();
  return key;
}

void RegisterImageElement(CXmlNode node, CPaintManagerUI& manager) {
  const UIChar* name = nullptr;
  const UIChar* type = nullptr;
  DWORD mask = 0;
  bool shared = false;
  // When an attribute repeats, its last value wins. Without a name, nothing is registered.
  for (int i = 0; i < node.AttributeCount(); ++i) {
    const UIChar* attribute = node.AttributeName(i);
    const UIChar* value = node.AttributeValue(i);
    if (NameIs(attribute, L"name")) {
      name = value;
    } else if (NameIs(attribute, L"restype")) {
      type = value;
    } else if (NameIs(attribute, L"mask")) {
      mask = ParseColorValue(value);
    } else if (NameIs(attribute, L"shared")) {
      shared = ParseBoolValue(value);
    }
  }
  if (name != nullptr) manager.RegisterImage(name, type, mask, false, shared);
}

void RegisterFontElement(CXmlNode node, CPaintManagerUI& manager) {
  int id = -1;
  const UIChar* face = L"";
  // This size applies only when the element has no size attribute.
  int size = 12;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  bool isDefault = false;
  bool shared = false;
  for (int i = 0; i < node.AttributeCount(); ++i) {
    const UIChar* attribute = node.AttributeName(i);
    const UIChar* value = node.AttributeValue(i);
    if (NameIs(attribute, L"id")) {
      id = ParseIntValue(value);
    } else if (NameIs(attribute, L"name")) {
      face = value;
    } else if (NameIs(attribute, L"size")) {
      size = ParseIntValue(value);
    } else if (NameIs(attribute, L"bold")) {
      bold = ParseBoolValue(value);
    } else if (NameIs(attribute, L"underline")) {
      underline = ParseBoolValue(value);
    } else if (NameIs(attribute, L"italic")) {
      italic = ParseBoolValue(value);
    } else if (NameIs(attribute, L"default")) {
      isDefault = ParseBoolValue(value);
    } else if (NameIs(attribute, L"shared")) {
      shared = ParseBoolValue(value);
    }
  }
  // A font with no id, or a negative one, is dropped whole, including its default flag.
  if (id < 0) return;
  manager.RegisterFont(id, face, size, bold, underline, italic, shared);
  // default="true" also makes the same face and style the window's default font, after it is
  // registered under its id.
  if (isDefault) manager.SetWindowDefaultFont(face, size, bold, underline, italic, shared);
}

// "Default" and "Style" elements: a name, an attribute list and the shared flag.
struct NamedList {
  const UIChar* name = nullptr;
  // A Default or Style element without a value attribute passes an empty list rather than null.
  const UIChar* value = L"";
  bool shared = false;
};

NamedList ReadNamedList(CXmlNode node) {
  NamedList list;
  for (int i = 0; i < node.AttributeCount(); ++i) {
    const UIChar* attribute = node.AttributeName(i);
    const UIChar* value = node.AttributeValue(i);
    if (NameIs(attribute, L"name")) {
      list.name = value;
    } else if (NameIs(attribute, L"value")) {
      list.value = value;
    } else if (NameIs(attribute, L"shared")) {
      list.shared = ParseBoolValue(value);
    }
  }
  return list;
}

void ImportFontFile(CXmlNode node, CPaintManagerUI& manager) {
  const UIChar* fontFile = nullptr;
  for (int i = 0; i < node.AttributeCount(); ++i) {
    if (NameIs(node.AttributeName(i), L"fontfile")) fontFile = node.AttributeValue(i);
  }
  // Without a fontfile attribute the Import element does nothing; with several, the last one wins.
  if (fontFile != nullptr) manager.LoadFontFile(fontFile);
}

void ApplyShadowAttribute(const UIChar* name, const UIChar* value, CShadowUI& shadow) {
  if (NameIs(name, L"shadowsize")) {
    shadow.SetSpread(ParseIntValue(value));
  } else if (NameIs(name, L"shadowsharpness")) {
    shadow.SetSoftness(ParseIntValue(value));
  } else if (NameIs(name, L"shadowdarkness")) {
    shadow.SetStrength(ParseIntValue(value));
  } else if (NameIs(name, L"shadowposition")) {
    const CUISize offset = ParseSizeValue(value);
    shadow.SetOffset(offset.cx, offset.cy);
  } else if (NameIs(name, L"shadowcolor")) {
    shadow.SetTint(ParseColorValue(value));
  } else if (NameIs(name, L"shadowcorner")) {
    const CUIRect corners = ParseRectValue(value);
    shadow.SetImageCorners(corners.left, corners.top, corners.right, corners.bottom);
  } else if (NameIs(name, L"shadowimage")) {
    shadow.SetShadowImage(value);
  } else if (NameIs(name, L"showshadow")) {
    shadow.EnableShadow(ParseBoolValue(value));
  }
}

void ApplyWindowAttribute(const UIChar* name, const UIChar* value, CPaintManagerUI& manager) {
  // The window's own lengths are written at 100 %, like the controls'.
  const DpiScale& dpi = *manager.DpiScaleHelper();
  // Each edge of sizebox and caption is scaled on its own through dpi.Scale.
  const auto scaledEdges = [&dpi](const CUIRect& rect) {
    return RECT{dpi.Scale(rect.left), dpi.Scale(rect.top), dpi.Scale(rect.right),
                dpi.Scale(rect.bottom)};
  };
  if (NameIs(name, L"size")) {
    const SIZE size = dpi.ScaleSize(ParseSizeValue(value));
    manager.SetInitialSize(size.cx, size.cy);
  } else if (NameIs(name, L"sizebox")) {
    manager.SetSizeBox(scaledEdges(ParseRectValue(value)));
  } else if (NameIs(name, L"caption")) {
    manager.SetCaptionArea(scaledEdges(ParseRectValue(value)));
  } else if (NameIs(name, L"roundcorner")) {
    const SIZE corner = dpi.ScaleSize(ParseSizeValue(value));
    manager.SetRoundCorner(corner.cx, corner.cy);
  } else if (NameIs(name, L"mininfo")) {
    const SIZE size = dpi.ScaleSize(ParseSizeValue(value));
    manager.SetMinTrackSize(size.cx, size.cy);
  } else if (NameIs(name, L"maxinfo")) {
    const SIZE size = dpi.ScaleSize(ParseSizeValue(value));
    manager.SetMaxTrackSize(size.cx, size.cy);
  } else if (NameIs(name, L"showdirty")) {
    manager.SetShowUpdateRect(ParseBoolValue(value));
  } else if (NameIs(name, L"opacity") || NameIs(name, L"alpha")) {
    // The BYTE cast keeps the value modulo 256, so "300" becomes 44 and "-1" becomes 255.
    manager.SetWindowAlpha(static_cast<BYTE>(ParseIntValue(value)));
  } else if (IsExactly(name, L"layeredopacity")) {
    manager.SetLayeredOpacity(static_cast<BYTE>(ParseIntValue(value)));
  } else if (IsExactly(name, L"layered") || IsExactly(name, L"bktrans")) {
    manager.SetLayeredMode(ParseBoolValue(value));
  } else if (IsExactly(name, L"layeredimage")) {
    // layeredimage switches layered mode on by itself, with no separate layered attribute.
    manager.SetLayeredMode(true);
    manager.SetLayeredImage(value);
  } else if (IsExactly(name, L"noactivate")) {
    manager.SetNoActivate(ParseBoolValue(value));
  } else if (NameIs(name, L"disabledfontcolor")) {
    manager.SetDisabledColor(ParseColorValue(value));
  } else if (NameIs(name, L"defaultfontcolor")) {
    manager.SetFontColor(ParseColorValue(value));
  } else if (NameIs(name, L"linkfontcolor")) {
    manager.SetLinkFontColor(ParseColorValue(value));
  } else if (NameIs(name, L"linkhoverfontcolor")) {
    manager.SetLinkHoverFontColor(ParseColorValue(value));
  } else if (NameIs(name, L"selectedcolor")) {
    manager.SetSelectedBkColor(ParseColorValue(value));
  } else if (NameIs(name, L"gdiplustext")) {
    manager.SetUseGdiplusText(ParseBoolValue(value));
  } else if (NameIs(name, L"textrenderinghint")) {
    manager.SetTextRenderingHint(ParseIntValue(value));
  } else if (NameIs(name, L"tooltiphovertime")) {
    // A negative value converts to a very large UINT.
    manager.SetHoverTime(static_cast<UINT>(ParseIntValue(value)));
  } else {
    // Any attribute not matched above goes to the drop shadow, which ignores names it does not
    // know.
    ApplyShadowAttribute(name, value, manager.Shadow());
  }
}

}  // namespace

CControlUI* CSkinBuilder::Build(const UIChar* source, const UIChar* type,
                                IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                CControlUI* parent) {
  // A string not starting with "<" is first looked up in the resource index as a markup id. If
  // found, its path replaces it; otherwise the string stays a file name.
  if (!IsResourceId(source) && source[0] != L'<') {
    const UIChar* path = ResourceIndex::Instance().XmlPathFor(source);
    if (path != nullptr) source = path;
  }
  // Markup text is parsed in place and leaves source_ empty, which IsIncluding skips.
  if (!IsResourceId(source) && source[0] == L'<') {
    if (!document_.LoadFromString(source)) return nullptr;
  } else {
    source_ = ChainKey(source, type);
    // Refuses a source already being built up the include chain, so a→b→a answers null at the
    // second a.
    if (IsIncluding(source_)) return nullptr;
    if (!Load(source, type)) return nullptr;
  }
  return BuildLoaded(callback, manager, parent);
}

bool CSkinBuilder::Load(const UIChar* source, const UIChar* type) {
  // File sources are parsed as UTF-8.
  if (!IsResourceId(source)) return document_.LoadFromFile(source, XmlEncoding::Utf8);
  // Includes inherit module_, so they load from the same module as the document that named them.
  const HMODULE module =
      module_ != nullptr ? module_ : ResourceSettings::Instance().ResourceModule();
  const ModuleResource resource = FindModuleResource(module, KeyOf(source), KeyOf(type));
  if (!resource || !document_.LoadFromMemory(resource.data, resource.size)) return false;
  // Set only on success. It makes BuildInclude read include sources as ids of this same type.
  resourceType_ = type;
  return true;
}

bool CSkinBuilder::IsIncluding(const CUIString& source) const {
  // Every includer is a live builder further up the call stack in BuildInclude, so the pointers
  // stay valid during the walk. Keys were lowered by ChainKey before the comparison.
  for (const CSkinBuilder* builder = includer_; builder != nullptr; builder = builder->includer_) {
    if (!builder->source_.IsEmpty() && builder->source_ == source.Data()) return true;
  }
  return false;
}

CControlUI* CSkinBuilder::BuildLoaded(IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                      CControlUI* parent) {
  // Kept so that BuildInclude and CreateControl can reach the callback.
  callback_ = callback;
  CXmlNode root = document_.Root();
  if (!root.IsValid()) return nullptr;
  if (manager != nullptr) {
    // Resources are registered before any control is built, so default lists and styles exist when
    // attributes are applied.
    RegisterResources(root, *manager);
    if (NameIs(root.Name(), L"Window") && manager->PaintWindow() != nullptr) {
      ApplyWindowAttributes(root, *manager);
    }
  }
  return BuildChildren(root, parent, manager);
}

void CSkinBuilder::RegisterResources(CXmlNode root, CPaintManagerUI& manager) {
  // Only direct children of the root are read; nested resource elements are skipped elsewhere and
  // never registered.
  for (CXmlNode node = root.FirstChild(); node.IsValid(); node = node.NextSibling()) {
    const UIChar* name = node.Name();
    if (NameIs(name, L"Image")) {
      RegisterImageElement(node, manager);
    } else if (NameIs(name, L"Font")) {
      RegisterFontElement(node, manager);
    } else if (NameIs(name, L"Default")) {
      const NamedList list = ReadNamedList(node);
      if (list.name != nullptr) manager.SetDefaultAttributes(list.name, list.value, list.shared);
    } else if (NameIs(name, L"Style")) {
      const NamedList list = ReadNamedList(node);
      if (list.name != nullptr) manager.AddStyle(list.name, list.value, list.shared);
    } else if (NameIs(name, L"Import")) {
      ImportFontFile(node, manager);
    }
  }
}

void CSkinBuilder::ApplyWindowAttributes(CXmlNode root, CPaintManagerUI& manager) {
  for (int i = 0; i < root.AttributeCount(); ++i) {
    ApplyWindowAttribute(root.AttributeName(i), root.AttributeValue(i), manager);
  }
}

CControlUI* CSkinBuilder::BuildChildren(CXmlNode element, CControlUI* parent,
                                        CPaintManagerUI* manager) {
  IContainerUI* container = nullptr;
  bool containerLookedUp = false;
  CControlUI* first = nullptr;
  // Recursive: each control is built with its own children before it is attached to parent and
  // before its attributes are set.
  for (CXmlNode node = element.FirstChild(); node.IsValid(); node = node.NextSibling()) {
    const UIChar* name = node.Name();
    if (IsResourceElement(name)) continue;
    if (NameIs(name, L"Include")) {
      BuildInclude(node, parent, manager);
      continue;
    }
    CControlUI* control = CreateControl(name);
    if (control == nullptr) continue;
    if (node.HasChildren()) BuildChildren(node, control, manager);

    CControlUI* treeView = nullptr;
    // Records whether something other than this function will own the control.
    bool held = parent != nullptr;
    if (parent != nullptr) {
      // Case order: node into node goes through AddChildNode under its owner view; node into view
      // goes through AddNode; a non-node under a node goes to the item row; anything else goes
      // through IContainer.
      auto* treeNode = static_cast<ITreeNodeUI*>(control->QueryInterfaceByName(L"TreeNode"));
      auto* parentNode = static_cast<ITreeNodeUI*>(parent->QueryInterfaceByName(L"TreeNode"));
      auto* parentView = static_cast<ITreeViewUI*>(parent->QueryInterfaceByName(L"TreeView"));
      bool attached = true;
      if (treeNode != nullptr && parentNode != nullptr) {
        treeView = parentNode->OwnerTreeView();
        attached = parentNode->AddChildNode(control);
      } else if (treeNode != nullptr && parentView != nullptr) {
        treeView = parent;
        attached = parentView->AddNode(control);
      } else if (treeNode != nullptr) {
        held = false;  // a node outside any tree is not attached
      } else if (parentNode != nullptr) {
        attached = parentNode->AddToItemRow(control);
      } else {
        if (!containerLookedUp) {
          // Looked up once per call, because all siblings share the same parent.
          container = static_cast<IContainerUI*>(parent->QueryInterfaceByName(L"IContainer"));
          containerLookedUp = true;
        }
        // A parent that is not a container deletes this control and stops the whole sibling loop
        // with null, even when earlier siblings were attached.
        if (container == nullptr) {
          delete control;
          return nullptr;
        }
        attached = container->Add(control);
      }
      // A refused add deletes only this control, and the loop moves on to the next sibling.
      if (!attached) {
        delete control;
        continue;
      }
    }

    if (manager != nullptr) {
      // The manager is set so defaults and attributes can resolve against it, and a tree view is
      // passed when there is one.
      control->SetManager(manager, treeView, treeView != nullptr);
      // Default lists are found by element name and applied first, so the element's own attributes
      // override them.
      const UIChar* defaults = manager->DefaultAttributes(name);
      if (defaults != nullptr) control->ApplyAttributeString(defaults);
    }
    for (int i = 0; i < node.AttributeCount(); ++i) {
      control->SetAttribute(node.AttributeName(i), node.AttributeValue(i));
    }
    // Controls outside a tree view get their manager cleared again; tree nodes keep theirs.
    if (manager != nullptr && treeView == nullptr) control->SetManager(nullptr, nullptr, false);

    if (first == nullptr) {
      first = control;
    } else if (!held) {
      // Only the first control is answered: nothing else would hold this one.
      delete control;
    }
  }
  return first;
}

void CSkinBuilder::BuildInclude(CXmlNode include, CControlUI* parent, CPaintManagerUI* manager) {
  if (!include.HasAttributes()) return;
  // Both buffers hold kIncludeValueLength characters plus a terminating zero.
  UIChar count[kIncludeValueLength + 1] = {};
  UIChar source[kIncludeValueLength + 1] = {};
  // count defaults to 1. A count of zero or below builds nothing.
  const int times =
      include.CopyAttributeValue(L"count", count, kIncludeValueLength) ? ParseIntValue(count) : 1;
  if (!include.CopyAttributeValue(L"source", source, kIncludeValueLength)) return;
  for (int i = 0; i < times; ++i) {
    // A fresh builder for each repetition parses the source again. includer_ links it into the
    // chain for cycle checks.
    CSkinBuilder builder;
    builder.includer_ = this;
    builder.module_ = module_;
    if (resourceType_ != nullptr) {
      // Inside a resource-built document, the source is a decimal id: "102" gives 102, and
      // non-numeric text gives 0. The uint16_t cast wraps, so 65537 becomes 1.
      const auto id = static_cast<uint16_t>(std::wcstol(source, nullptr, 10));
      builder.Build(ResourceIdSource(id), resourceType_, callback_, manager, parent);
    } else {
      builder.Build(source, nullptr, callback_, manager, parent);
    }
  }
}

CControlUI* CSkinBuilder::CreateControl(const UIChar* elementName) {
  // For example, "Button" becomes "CButtonUI". The factory ignores case, so "button" works too.
  const CUIString className = CUIString(L"C") + elementName + L"UI";
  CControlUI* control = CControlFactory::Instance().Create(className.Data());
  if (control == nullptr && callback_ != nullptr)
    control = callback_->CreateCustomControl(elementName);
  return control;
}

}  // namespace Nimbo
