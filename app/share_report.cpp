/*
 * Carries a share report in one posted message. PackShareReport puts the kind in bits 0–3, the
 * outcome in bits 4–7 and the count from bit 8 of wParam, while the item id travels as a posted
 * text in lParam. That text is taken back when the post fails, when the queue drops the message,
 * or in OnShareDone, which unpacks wParam into a ShowShareResult call.
 */
#include "app/share_report.h"

#include <memory>

#include "app/app_messages.h"
#include "app/page_scripts.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

constexpr unsigned kKindBits = 4;
constexpr unsigned kOutcomeBits = 4;
constexpr Nimbo::WPARAM kFieldMask = 0xF;
constexpr int kMaxCount = 0xFFFF;

const wchar_t* KindName(Nimbo::WPARAM kind) {
  switch (kind) {
    case static_cast<Nimbo::WPARAM>(ShareKind::kPoster):
      return L"poster";
    case static_cast<Nimbo::WPARAM>(ShareKind::kSelection):
      return L"selection";
    default:
      return L"copy";
  }
}

// A report whose message the queue dropped undelivered (its window went first).
void FreeDroppedReport(Nimbo::UINT, Nimbo::WPARAM, Nimbo::LPARAM lParam) {
  TakePostedText(lParam);
}

}  // namespace

Nimbo::WPARAM PackShareReport(const ShareReport& report) {
  const int count = report.count < 0 ? 0 : (report.count > kMaxCount ? kMaxCount : report.count);
  // Example: a poster (1) with outcome 3 and count 2 packs to 1 | 3 << 4 | 2 << 8 = 561; the count
  // is first clamped to 0–65535.
  return static_cast<Nimbo::WPARAM>(report.kind) |
         (static_cast<Nimbo::WPARAM>(report.outcome) & kFieldMask) << kKindBits |
         static_cast<Nimbo::WPARAM>(count) << (kKindBits + kOutcomeBits);
}

bool PostShareReport(Nimbo::HWND window, const ShareReport& report) {
  [[maybe_unused]] static const bool registered = [] {
    Nimbo::SetPostedMessageRelease(UM_COPY_DONE, FreeDroppedReport);
    return true;
  }();
  const Nimbo::LPARAM key = ReleaseTextForPosting(std::make_unique<std::string>(report.key));
  if (Nimbo::PostMessageW(window, UM_COPY_DONE, PackShareReport(report), key)) return true;
  TakePostedText(key);  // not posted: still ours, freed here
  return false;
}

std::wstring OnShareDone(Nimbo::WPARAM wParam, Nimbo::LPARAM lParam) {
  const std::unique_ptr<std::string> key = TakePostedText(lParam);
  // wParam 0 with a key, a complete copy counting nothing, still calls the page.
  if (!key && wParam == 0) return std::wstring();
  const Nimbo::WPARAM outcome = (wParam >> kKindBits) & kFieldMask;
  const Nimbo::WPARAM count = (wParam >> (kKindBits + kOutcomeBits)) & kMaxCount;
  return L"ShowShareResult('" + EscapeForScriptString(Nimbo::Utf8ToWide(key ? *key : "")) +
         L"', '" + KindName(wParam & kFieldMask) + L"', " + std::to_wstring(outcome) + L", " +
         std::to_wstring(count) + L");";
}

}  // namespace lumo
