// Records the notifications a window's controls send, leaving out the ones about focus,
// timers and window set-up that tests of control behaviour do not look at.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ui/engine/control.h"
#include "ui/engine/ui_event.h"

namespace Nimbo::testing {

struct Notice {
  std::wstring type;
  std::wstring sender;
  WPARAM wParam = 0;
  bool operator==(const Notice&) const = default;
};

inline void PrintTo(const Notice& n, std::ostream* out) {
  *out << std::string(n.type.begin(), n.type.end()) << "("
       << std::string(n.sender.begin(), n.sender.end()) << ", " << n.wParam << ")";
}

class NoticeRecorder : public INotifyUI {
 public:
  void ReceiveNotification(UINotify& notify) override {
    for (const UIChar* ignored :
         {L"windowinit", L"windowsize", L"timer", L"setfocus", L"killfocus"}) {
      if (notify.type == ignored) return;
    }
    notices.push_back(Notice{notify.type.Data(),
                             notify.sender ? notify.sender->GetName().Data() : L"", notify.wParam});
  }
  // The notices of one type, in order.
  std::vector<Notice> OfType(const std::wstring& type) const {
    std::vector<Notice> found;
    for (const Notice& notice : notices) {
      if (notice.type == type) found.push_back(notice);
    }
    return found;
  }
  std::vector<Notice> notices;
};

}  // namespace Nimbo::testing
