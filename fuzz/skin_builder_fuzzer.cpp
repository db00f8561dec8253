// The skin builder on arbitrary markup (UTF-8): the document's resources registered with
// a paint manager of a headless window, its controls created, nested and given their
// attributes, then laid out and painted once. Nothing a skin names reaches the file
// system beyond an empty skin folder.
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_input.h"
#include "ui/core/resource_settings.h"
#include "ui/nimbo.h"

namespace {

using namespace Nimbo;

CPaintManagerUI* g_manager = nullptr;

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (g_manager != nullptr && g_manager->HandleWindowMessage(message, wParam, lParam, result))
    return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

HeadlessBackend& Backend() {
  static HeadlessBackend& backend = [&]() -> HeadlessBackend& {
    HeadlessBackend& installed = HeadlessBackend::Install();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = L"SkinBuilderFuzzWindow";
    RegisterClassW(&windowClass);
    ResourceSettings::Instance().SetSkinFolder(L"/nonexistent-lumo-fuzz-skin/");
    return installed;
  }();
  return backend;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessBackend& backend = Backend();
  lumo::fuzz::FuzzInput input(data, size);
  const bool paint = (input.TakeByte() & 1) != 0;

  auto manager = std::make_unique<CPaintManagerUI>();
  HWND window = CreateWindowExW(0, L"SkinBuilderFuzzWindow", L"fuzz", WS_POPUP | WS_VISIBLE, 0, 0,
                                160, 120, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return 0;
  g_manager = manager.get();
  manager->AttachWindow(window);

  CSkinBuilder builder;
  if (builder.Document().LoadFromMemory(input.RestData(), input.RestSize(), XmlEncoding::Utf8)) {
    // The manager owns what it is given, and takes the root's layout and paint.
    CControlUI* root = builder.BuildLoaded(nullptr, manager.get());
    if (root != nullptr && !manager->AttachRoot(root)) {
      delete root;
    } else if (root != nullptr && paint) {
      UpdateWindow(window);
      backend.DispatchPending();
    }
  }
  DestroyWindow(window);
  backend.DispatchPending();
  g_manager = nullptr;
  manager.reset();
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  return 0;
}
