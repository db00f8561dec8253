// Window classes, creation and destruction, window data and the window tree.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// The default placement for overlapped windows given CW_USEDEFAULT: origin (40,40), size 800×600.
constexpr RECT kDefaultOverlappedRect{40, 40, 840, 640};
// These bits are stripped at creation so that ShowWindow sets them itself, through Maximize,
// Minimize and ShowNow.
constexpr DWORD kStateStyles = WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE;

// Serves both class structures. A class needs a non-empty name and a procedure, and a duplicate
// name fails with ERROR_CLASS_ALREADY_EXISTS.
template <typename ClassInfo>
ATOM RegisterClassFrom(const ClassInfo& info) {
  if (!info.lpszClassName || !*info.lpszClassName || !info.lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowClassRecord record;
  record.name = info.lpszClassName;
  record.style = info.style;
  record.procedure = info.lpfnWndProc;
  record.instance = info.hInstance;
  record.cursor = info.hCursor;
  record.background = info.hbrBackground;
  record.classExtra = info.cbClsExtra;
  record.windowExtra = info.cbWndExtra;
  ATOM atom = AddClass(record);
  if (!atom) SetLastError(ERROR_CLASS_ALREADY_EXISTS);
  return atom;
}

// GetClassInfo for either record shape; icons do not exist here.
template <typename ClassInfo>
BOOL FillClassInfo(const wchar_t* className, ClassInfo* info) {
  auto record = className ? FindClass(className) : nullptr;
  if (!record || !info) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return 0;
  }
  info->style = record->style;
  info->lpfnWndProc = record->procedure;
  info->cbClsExtra = record->classExtra;
  info->cbWndExtra = record->windowExtra;
  info->hInstance = record->instance;
  info->hIcon = nullptr;
  info->hCursor = record->cursor;
  info->hbrBackground = record->background;
  info->lpszMenuName = nullptr;
  // The name points into the registered class record, so it is only valid while that class stays
  // registered.
  info->lpszClassName = record->name.c_str();
  return 1;
}

// CW_USEDEFAULT in x replaces both x and y, and in width replaces both width and height. Popups
// and children get 0 instead. For example, an overlapped window with x=CW_USEDEFAULT, width 300
// and height 200 gives {40,40,340,240}.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  const bool overlapped = (style & (WS_POPUP | WS_CHILD)) == 0;
  if (x == CW_USEDEFAULT) {
    x = overlapped ? kDefaultOverlappedRect.left : 0;
    y = overlapped ? kDefaultOverlappedRect.top : 0;
  }
  if (width == CW_USEDEFAULT) {
    width = overlapped ? WidthOf(kDefaultOverlappedRect) : 0;
    height = overlapped ? HeightOf(kDefaultOverlappedRect) : 0;
  }
  return RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
}

// Returns a copy: all top-level windows for a top-level window, the parent's children for a child,
// or empty when the parent is gone.
std::vector<HWND> Siblings(const WindowRecord& record) {
  if (!record.IsChild()) return TopLevelWindows();
  auto parent = FindWindow(record.parent);
  return parent ? parent->children : std::vector<HWND>{};
}

// destroying is set first, so a DestroyWindow call from a WM_DESTROY handler returns at once. A
// parent gets WM_DESTROY before its children. The loop walks a copy because handlers may change
// the list.
void SendDestroyTree(HWND window) {
  auto record = FindWindow(window);
  if (!record) return;
  record->destroying = true;
  CallProcedure(record, WM_DESTROY, 0, 0);
  for (HWND child : std::vector<HWND>(record->children))
    SendDestroyTree(child);
}

// Detaches the window from its parent's list and drops its native widgets, drop target, native
// window, timers and queued messages. It then unregisters the window; the record itself lives on
// through the caller's shared_ptr.
void ReleaseWindow(const std::shared_ptr<WindowRecord>& record) {
  HWND window = record->handle;
  if (record->IsChild()) {
    if (auto parent = FindWindow(record->parent)) std::erase(parent->children, window);
  }
  record->edit.reset();
  record->tooltip.reset();
  record->hostSlot.reset();
  ForgetDropTarget(window);
  if (record->role == NativeRole::TopLevel) Backend().DestroyNativeWindow(window);
  std::erase_if(record->thread->timers,
                [window](const TimerRecord& t) { return t.window == window; });
  record->thread->queue->Forget(window);
  UnregisterWindow(window);
}

// Children finish first, so WM_NCDESTROY reaches descendants before their parent and windows are
// unregistered bottom-up. The loop walks a copy because ReleaseWindow removes each child from the
// list.
void FinishDestroyTree(HWND window) {
  auto record = FindWindow(window);
  if (!record) return;
  for (HWND child : std::vector<HWND>(record->children))
    FinishDestroyTree(child);
  ForgetThreadReferences(window);
  CallProcedure(record, WM_NCDESTROY, 0, 0);
  ReleaseWindow(record);
}

// Windows of the calling thread's tree under `window` (itself included).
void CollectTree(HWND window, std::vector<HWND>* out) {
  auto record = FindWindow(window);
  if (!record) return;
  // Pre-order walk: the window itself comes before its descendants.
  out->push_back(window);
  for (HWND child : record->children)
    CollectTree(child, out);
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return RegisterClassFrom(*windowClass);
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  // Unlike RegisterClassW, the extended structure must also declare its own size.
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return RegisterClassFrom(*windowClass);
}

// The instance is ignored; classes are found by name alone.
BOOL UnregisterClassW(const wchar_t* className, HINSTANCE) {
  if (RemoveClass(className)) return 1;
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return 0;
}

BOOL GetClassInfoW(HINSTANCE, const wchar_t* className, WNDCLASSW* windowClass) {
  return FillClassInfo(className, windowClass);
}

BOOL GetClassInfoExW(HINSTANCE, const wchar_t* className, WNDCLASSEXW* windowClass) {
  if (!FillClassInfo(className, windowClass)) return 0;
  windowClass->hIconSm = nullptr;
  return 1;
}

int GetClassNameW(HWND window, wchar_t* buffer, int size) {
  auto record = FindWindow(window);
  // Copies at most size−1 characters, always terminates the buffer, and returns the number copied.
  // For example, a 10-character name into a buffer of size 4 copies 3.
  if (!record || !buffer || size <= 0) return 0;
  const std::wstring& name = record->windowClass->name;
  const int count = std::min<int>(static_cast<int>(name.size()), size - 1);
  std::wmemcpy(buffer, name.data(), count);
  buffer[count] = L'\0';
  return count;
}

// Creation runs in this order: class lookup, parent check, filing the record, WM_NCCREATE, the
// native window for a top-level window, WM_CREATE, WM_SIZE and WM_MOVE, and finally a show that
// matches the requested state bits.
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param) {
  auto windowClass = className ? FindClass(className) : nullptr;
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const bool child = (style & WS_CHILD) != 0;
  // A parent that OwnWindow rejects fails creation.
  if (parent && !OwnWindow(parent)) return nullptr;
  if (child && !parent) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }

  auto record = std::make_shared<WindowRecord>();
  record->thread = CurrentThreadShared();
  record->windowClass = windowClass;
  record->procedure = windowClass->procedure;
  record->style = style & ~kStateStyles;
  record->exStyle = exStyle;
  record->instance = instance;
  record->text = windowName ? windowName : L"";
  record->rect = InitialRect(style, x, y, width, height);
  record->restoreRect = record->rect;
  if (child) {
    record->parent = parent;
    // For a child window, the menu argument is its control id.
    record->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    // The owner is the root of the given parent, so naming a child as parent makes its top-level
    // window the owner.
    record->owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  }
  HWND window = RegisterWindow(record);
  if (child) {
    auto parentRecord = FindWindow(parent);
    // A new child goes to the front of its parent's list, which is the top of its siblings'
    // z-order.
    parentRecord->children.insert(parentRecord->children.begin(), window);
  }

  CREATESTRUCTW create;
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.x = record->rect.left;
  create.y = record->rect.top;
  create.cx = WidthOf(record->rect);
  create.cy = HeightOf(record->rect);
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;

  // When WM_NCCREATE returns FALSE, the window is torn down with WM_NCDESTROY alone; WM_DESTROY is
  // never sent.
  if (!CallProcedure(record, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    FinishDestroyTree(window);
    return nullptr;
  }
  // A top-level window gets its own native window only when WM_NCCREATE left its role unset.
  if (!child && record->role == NativeRole::None) {
    NativeWindowParams params;
    params.window = window;
    params.owner = record->owner;
    params.style = record->style;
    params.exStyle = record->exStyle;
    params.perPixelAlpha = ShowsPerPixelAlpha(*record);
    params.bounds = record->rect;
    params.title = record->text;
    if (!Backend().CreateNativeWindow(params)) {
      FinishDestroyTree(window);
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    record->role = NativeRole::TopLevel;
  }
  // A WM_CREATE result of −1 goes through the full DestroyWindow. The check after it catches a
  // handler that destroyed the window itself.
  if (CallProcedure(record, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  if (!IsWindow(window)) return nullptr;

  const RECT& rect = record->rect;
  CallProcedure(record, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WidthOf(rect), HeightOf(rect)));
  CallProcedure(record, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  // The requested style is read from the argument, since the state bits were stripped from the
  // record. Children are shown without activation.
  if (style & WS_VISIBLE) {
    if (style & WS_MAXIMIZE) {
      ShowWindow(window, SW_SHOWMAXIMIZED);
    } else if (style & WS_MINIMIZE) {
      ShowWindow(window, SW_SHOWMINIMIZED);
    } else {
      ShowWindow(window, child ? SW_SHOWNA : SW_SHOW);
    }
  }
  // Handlers run during showing may destroy the window.
  return IsWindow(window) ? window : nullptr;
}

// Calls made while destruction is under way return 1 at once. The sequence is: hide, destroy owned
// windows, clear focus and capture, send WM_DESTROY top-down, send WM_NCDESTROY bottom-up, then
// hand activation back to the owner.
BOOL DestroyWindow(HWND window) {
  auto record = OwnWindow(window);
  if (!record) return 0;
  if (record->destroying) return 1;
  record->destroying = true;
  const bool wasActive = CurrentThread().active == window;
  const HWND owner = record->owner;

  // Hiding is done directly, without WM_SHOWWINDOW. A child invalidates its old area in the parent
  // and hides its native widget.
  if (record->style & WS_VISIBLE) {
    record->style &= ~WS_VISIBLE;
    if (record->IsChild()) {
      if (auto parent = FindWindow(record->parent))
        InvalidateRect(parent->handle, &record->rect, 1);
      if (NativeChild* widget = record->NativeChildWidget()) widget->SetVisible(false);
    } else {
      SyncNativeVisibility(*record, false);
    }
  }
  // Windows this one owns are destroyed first, each through the same recursive path.
  for (HWND other : TopLevelWindows()) {
    auto otherRecord = FindWindow(other);
    if (otherRecord && otherRecord->owner == window) DestroyWindow(other);
  }
  std::vector<HWND> tree;
  CollectTree(window, &tree);
  ThreadState& thread = CurrentThread();
  if (std::find(tree.begin(), tree.end(), thread.focus) != tree.end()) SetFocus(nullptr);
  if (std::find(tree.begin(), tree.end(), thread.capture) != tree.end()) ReleaseCapture();
  for (HWND member : tree)
    ForgetThreadReferences(member);

  SendDestroyTree(window);
  FinishDestroyTree(window);

  // wasActive and owner were captured before teardown, because the record is gone by now.
  if (wasActive && owner && IsWindowVisible(owner)) ActivateTopLevel(owner, true);
  return 1;
}

BOOL IsWindow(HWND window) {
  return FindWindow(window) != nullptr;
}

// Follows child-to-parent links only, so owners never count. Answers true only for a non-null
// parent reached that way.
BOOL IsChild(HWND parent, HWND window) {
  auto record = FindWindow(window);
  while (record && record->IsChild()) {
    if (record->parent == parent) return parent != nullptr;
    record = FindWindow(record->parent);
  }
  return 0;
}

// A window is visible only if it and every ancestor up to and including its top-level window carry
// WS_VISIBLE. A child whose parent record is missing counts as hidden.
BOOL IsWindowVisible(HWND window) {
  auto record = FindWindow(window);
  while (record) {
    if (!(record->style & WS_VISIBLE)) return 0;
    if (!record->IsChild()) return 1;
    record = FindWindow(record->parent);
  }
  return 0;
}

BOOL IsWindowEnabled(HWND window) {
  auto record = FindWindow(window);
  return record && !(record->style & WS_DISABLED);
}

BOOL EnableWindow(HWND window, BOOL enable) {
  auto record = OwnWindow(window);
  if (!record) return 0;
  const BOOL wasDisabled = (record->style & WS_DISABLED) != 0;
  // Returns the previous disabled state and changes nothing when the window is already in the
  // requested state. Any non-zero enable counts as true.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    record->style &= ~WS_DISABLED;
  } else {
    record->style |= WS_DISABLED;
    HWND focus = CurrentThread().focus;
    if (focus == window || IsChild(window, focus)) SetFocus(nullptr);
  }
  if (NativeChild* widget = record->NativeChildWidget()) widget->SetEnabled(enable != 0);
  if (record->role == NativeRole::TopLevel)
    Backend().SetNativeStyles(window, record->style, record->exStyle);
  CallProcedure(record, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

BOOL IsZoomed(HWND window) {
  auto record = FindWindow(window);
  return record && (record->style & WS_MAXIMIZE) != 0;
}

BOOL IsIconic(HWND window) {
  auto record = FindWindow(window);
  return record && (record->style & WS_MINIMIZE) != 0;
}

HWND GetParent(HWND window) {
  auto record = FindWindow(window);
  if (!record) return nullptr;
  if (record->IsChild()) return record->parent;
  // A top-level window reports its owner as parent only when it has WS_POPUP.
  return (record->style & WS_POPUP) ? record->owner : nullptr;
}

HWND GetAncestor(HWND window, UINT kind) {
  auto record = FindWindow(window);
  if (!record) return nullptr;
  switch (kind) {
    case GA_PARENT:
      return record->IsChild() ? record->parent : nullptr;
    case GA_ROOT:
      return TopLevelOf(window);
    // Follows GetParent until it returns null, so it climbs through both parents and popup owners.
    case GA_ROOTOWNER: {
      HWND current = window;
      for (HWND up = GetParent(current); up; up = GetParent(current))
        current = up;
      return current;
    }
    default:
      return nullptr;
  }
}

HWND GetWindow(HWND window, UINT relation) {
  auto record = FindWindow(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (relation == GW_OWNER) return record->IsChild() ? nullptr : record->owner;
  if (relation == GW_CHILD) return record->children.empty() ? nullptr : record->children.front();
  // Sibling relations work on a copy of the siblings in z-order, top first. When the window is not
  // in that list, next and previous are both null.
  std::vector<HWND> siblings = Siblings(*record);
  if (siblings.empty()) return nullptr;
  auto it = std::find(siblings.begin(), siblings.end(), window);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

// Top-level windows are tried in z-order. A window is skipped when it is not natively shown or has
// WS_EX_TRANSPARENT. A region is tested relative to the window's own origin.
HWND WindowFromPoint(POINT screen) {
  auto hits = [](const WindowRecord& record, POINT p) {
    if (p.x < record.rect.left || p.x >= record.rect.right || p.y < record.rect.top ||
        p.y >= record.rect.bottom)
      return false;
    return !record.hasRegion ||
           record.region.Contains(p.x - record.rect.left, p.y - record.rect.top);
  };
  for (HWND top : TopLevelWindows()) {
    auto record = FindWindow(top);
    if (!record || !record->nativeShown || (record->exStyle & WS_EX_TRANSPARENT) ||
        !hits(*record, screen))
      continue;
    // Descend to the deepest visible, enabled child under the point.
    POINT local{screen.x - record->rect.left, screen.y - record->rect.top};
    // Each level takes the first child in z-order that is hit, then converts the point into that
    // child's client coordinates, which is what the child's rect uses. Disabled or hidden children
    // are skipped, so a sibling beneath them can be hit instead.
    for (bool descended = true; descended;) {
      descended = false;
      for (HWND child : record->children) {
        auto childRecord = FindWindow(child);
        if (!childRecord || !(childRecord->style & WS_VISIBLE) ||
            (childRecord->style & WS_DISABLED) || !hits(*childRecord, local))
          continue;
        local.x -= childRecord->rect.left;
        local.y -= childRecord->rect.top;
        record = childRecord;
        descended = true;
        break;
      }
    }
    return record->handle;
  }
  return nullptr;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  auto record = FindWindow(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(record->procedure);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(record->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(record->IsChild() ? record->parent : record->owner);
    case GWLP_ID:
      return record->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(record->exStyle);
    case GWLP_USERDATA:
      return record->userData;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  auto record = OwnWindow(window);
  if (!record) return 0;
  // The old value comes from GetWindowLongPtrW, which sets ERROR_INVALID_PARAMETER for an unknown
  // index. An unknown index then returns 0 here.
  LONG_PTR old = GetWindowLongPtrW(window, index);
  switch (index) {
    case GWLP_WNDPROC:
      record->procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      record->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_HWNDPARENT:
      // GWLP_HWNDPARENT is ignored for children; only an owner can be changed this way.
      if (!record->IsChild()) record->owner = reinterpret_cast<HWND>(value);
      break;
    case GWLP_ID:
      record->id = value;
      break;
    case GWLP_USERDATA:
      record->userData = value;
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      const DWORD newValue = static_cast<DWORD>(value);
      DWORD& field = index == GWL_STYLE ? record->style : record->exStyle;
      // change records the old value before assignment. Setting an equal value sends no
      // WM_STYLECHANGED.
      STYLESTRUCT change{field, newValue};
      if (field == newValue) break;
      field = newValue;
      const DWORD changed = change.styleOld ^ newValue;
      if (index == GWL_EXSTYLE && (changed & WS_EX_LAYERED) && !(newValue & WS_EX_LAYERED) &&
          record->layeredContent) {
        // Back to painting: what UpdateLayeredWindow gave is no longer the contents.
        record->layeredContent = false;
        InvalidateAll(*record);
      }
      if (record->role == NativeRole::TopLevel) {
        Backend().SetNativeStyles(window, record->style, record->exStyle);
        // Toggling WS_VISIBLE through the style shows or hides the native window without
        // activating it.
        if (index == GWL_STYLE && (changed & WS_VISIBLE)) SyncNativeVisibility(*record, false);
        if (index == GWL_EXSTYLE && (changed & (WS_EX_LAYERED | WS_EX_TRANSPARENT)))
          ApplyCompositing(*record);
      }
      CallProcedure(record, WM_STYLECHANGED, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&change));
      break;
    }
    default:
      return 0;
  }
  return old;
}

LONG GetWindowLongW(HWND window, int index) {
  return static_cast<LONG>(GetWindowLongPtrW(window, index));
}

LONG SetWindowLongW(HWND window, int index, LONG value) {
  // Style values are zero-extended, so a style with its top bit set is not sign-extended into the
  // wider value.
  const LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                            ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                            : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(SetWindowLongPtrW(window, index, wide));
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
  // A null procedure yields 0 without calling anything.
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

BOOL SetPropW(HWND window, const wchar_t* name, void* value) {
  auto record = OwnWindow(window);
  if (!record || !name) return 0;
  // Setting an existing name overwrites its value.
  record->properties[name] = value;
  return 1;
}

void* GetPropW(HWND window, const wchar_t* name) {
  auto record = FindWindow(window);
  if (!record || !name) return nullptr;
  auto it = record->properties.find(name);
  return it == record->properties.end() ? nullptr : it->second;
}

void* RemovePropW(HWND window, const wchar_t* name) {
  auto record = OwnWindow(window);
  if (!record || !name) return nullptr;
  auto it = record->properties.find(name);
  if (it == record->properties.end()) return nullptr;
  void* value = it->second;
  record->properties.erase(it);
  return value;
}

BOOL SetWindowTextW(HWND window, const wchar_t* text) {
  if (!OwnWindow(window)) return 0;
  // The text is set through WM_SETTEXT, so the window procedure decides what gets stored.
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND window, wchar_t* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The buffer is emptied first, so a failed lookup still leaves a terminated empty string.
  buffer[0] = L'\0';
  if (!IsWindow(window)) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                       reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) {
  if (!IsWindow(window)) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace Nimbo
