// CPaintManagerUI, what goes out and what waits: the receivers and filters that watch the
// window, notifications (at once or on the wake message) and the controls destroyed from
// the message loop.
#include <memory>
#include <vector>

#include "ui/engine/control.h"
#include "ui/engine/paint_manager.h"
#include "ui/engine/pointer_lists.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

// ---- Receivers and filters ------------------------------------------------------------

bool CPaintManagerUI::AddNotificationReceiver(INotifyUI* receiver) {
  // Duplicates are kept, so a receiver added twice is told twice; adding never fails.
  receivers_.push_back(receiver);
  return true;
}

bool CPaintManagerUI::RemoveNotificationReceiver(INotifyUI* receiver) {
  return RemoveFirst(receivers_, receiver);
}

bool CPaintManagerUI::AddPreDispatchFilter(IMessageFilterUI* filter) {
  preDispatchFilters_.push_back(filter);
  return true;
}

bool CPaintManagerUI::RemovePreDispatchFilter(IMessageFilterUI* filter) {
  return RemoveFirst(preDispatchFilters_, filter);
}

bool CPaintManagerUI::AddWindowMessageFilter(IMessageFilterUI* filter) {
  windowFilters_.push_back(filter);
  return true;
}

bool CPaintManagerUI::RemoveWindowMessageFilter(IMessageFilterUI* filter) {
  return RemoveFirst(windowFilters_, filter);
}

bool CPaintManagerUI::AddAcceleratorTranslator(ITranslateAccelerator* translator) {
  translators_.push_back(translator);
  return true;
}

bool CPaintManagerUI::RemoveAcceleratorTranslator(ITranslateAccelerator* translator) {
  return RemoveFirst(translators_, translator);
}

// ---- Notifications --------------------------------------------------------------------

void CPaintManagerUI::SendNotification(CControlUI* control, const UIChar* type, WPARAM wParam,
                                       LPARAM lParam, bool async) {
  UINotify notify;
  notify.sender = control;
  notify.type = type;
  notify.wParam = wParam;
  notify.lParam = lParam;
  SendNotification(notify, async);
}

void CPaintManagerUI::SendNotification(UINotify& notify, bool async) {
  // Mouse position and tick count are stamped at send time, so a queued notification carries the
  // moment it was sent, not the moment it is delivered.
  notify.mouse = lastMouse_;
  notify.timestamp = GetTickCount();
  if (useVirtualWindowNames_ && notify.sender) notify.virtualWnd = notify.sender->GetVirtualWnd();
  if (async) {
    // The queue owns a copy, so the caller's notify may go out of scope; delivery happens in
    // RunDeferredWork after the wake message arrives.
    queuedNotifications_.push_back(std::make_unique<UINotify>(notify));
    WakeQueue();
    return;
  }
  DeliverNotification(notify);
}

void CPaintManagerUI::DeliverNotification(UINotify& notify) {
  // The sender's own handler hears the notification first, then each receiver in the order it was
  // added.
  if (notify.sender && !notify.sender->onNotify.IsEmpty()) notify.sender->onNotify.Invoke(notify);
  // Receivers may remove themselves while being told.
  const std::vector<INotifyUI*> receivers = receivers_;
  for (INotifyUI* receiver : receivers)
    receiver->ReceiveNotification(notify);
}

void CPaintManagerUI::WakeQueue() {
  // At most one wake message is outstanding at a time; without a window nothing is posted and
  // queued work waits for a later wake.
  if (wakePosted_ || !paintWindow_) return;
  wakePosted_ = true;
  PostMessageW(paintWindow_, kWakeMessage, 0, 0);
}

void CPaintManagerUI::RunDeferredWork() {
  // Controls deferred while these are destroyed wait for a later wake.
  std::vector<std::unique_ptr<CControlUI>> doomed;
  // Swapping first means destructors that defer further controls fill a fresh list, and because
  // wakePosted_ is still set, those calls post nothing.
  doomed.swap(deferredDestroy_);
  doomed.clear();
  wakePosted_ = false;
  // Delivered oldest first; notifications queued asynchronously during delivery join the back and
  // go out in this same pass.
  while (!queuedNotifications_.empty()) {
    std::unique_ptr<UINotify> notify = std::move(queuedNotifications_.front());
    queuedNotifications_.erase(queuedNotifications_.begin());
    DeliverNotification(*notify);
  }
}

// ---- Destruction of controls ----------------------------------------------------------

void CPaintManagerUI::DeferDestroy(CControlUI* control) {
  if (!control) return;
  // The control leaves this manager before the deferred list takes ownership of it, so the caller
  // must not delete it afterwards.
  control->SetManager(this, nullptr, false);
  deferredDestroy_.emplace_back(control);
  WakeQueue();
}

void CPaintManagerUI::ForgetControl(CControlUI* control) {
  if (!control) return;
  // Clears every pointer this manager keeps to the control, so none of them is used once the
  // control is destroyed.
  accessibleElementsStale_ = true;
  if (keyControl_ == control) keyControl_ = nullptr;
  if (hover_ == control) hover_ = nullptr;
  if (pressed_ == control) pressed_ = nullptr;
  if (focus_ == control) focus_ = nullptr;
  StopTimersOf(control);
  const CUIString name = control->GetName();
  // The name entry is removed only if it points at this control, so another control registered
  // under the same name keeps it.
  if (!name.IsEmpty() && nameTable_.Lookup(name.Data(), false) == control) {
    nameTable_.Remove(name.Data());
  }
  for (auto& notify : queuedNotifications_) {
    // A queued notification whose sender is gone is still delivered, with no sender, which
    // DeliverNotification allows for.
    if (notify->sender == control) notify->sender = nullptr;
  }
  RemoveFirst(overlayPainters_, control);
}

}  // namespace Nimbo
