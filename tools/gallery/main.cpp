// nimbo-gallery: every control of the Nimbo framework in one window, each live, its
// notifications written in the status line. The skin (gallery.xml and its pictures)
// lies in the "gallery" folder beside the program.
#include <cstdio>
#include <memory>

#include "tools/gallery/gallery_window.h"
#include "ui/base/module_resources.h"
#include "ui/core/resource_settings.h"
#include "ui/platform/gtk/gtk_backend.h"
#include "ui/platform/window_api.h"

int main() {
  std::unique_ptr<Nimbo::PlatformBackend> backend = Nimbo::CreateGtkBackend();
  if (!backend) {
    std::fprintf(stderr, "nimbo-gallery: cannot open the display\n");
    return 1;
  }
  Nimbo::InstallPlatformBackend(std::move(backend));
  Nimbo::ResourceSettings& settings = Nimbo::ResourceSettings::Instance();
  settings.SetModuleInstance(Nimbo::GetModuleHandle());
  settings.SetSkinFolder((settings.ModuleFolder() + L"gallery/").Data());

  auto* window = new nimbo_gallery::CGalleryWnd;
  const Nimbo::HWND handle = window->Create(
      nullptr, L"Nimbo gallery", Nimbo::WS_OVERLAPPEDWINDOW | Nimbo::WS_VISIBLE, 0, 0, 0, 780, 540);
  if (handle == nullptr) {
    std::fprintf(stderr, "nimbo-gallery: cannot create the window\n");
    return 1;
  }
  window->CenterWindow();
  // Runs until the window is gone: its close button ends the program.
  window->ShowModal();
  if (Nimbo::IsWindow(handle)) Nimbo::DestroyWindow(handle);
  return 0;
}
