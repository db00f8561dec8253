// Lumo's entry point: the desktop backend with its web browser, the skin from the
// executable, then the main window until the user closes it. (There is no COM or OLE to
// start and stop on this platform.)
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/curl_global.h"
#include "app/main_wnd.h"
#include "app/settings.h"
#include "app/skin_resources.h"
#include "ui/base/module_resources.h"
#include "ui/core/resource_settings.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/gtk/gtk_backend.h"
#include "ui/platform/gtk/webkit_browser.h"
#include "ui/platform/window_api.h"

int main(int argc, char** argv) {
  // Answered without a display, so they work from any terminal and in packaging checks.
  const lumo::CommandLine commandLine = lumo::ParseCommandLine(argc, argv);
  if (commandLine.action != lumo::CommandLineAction::kRun)
    return lumo::AnswerCommandLine(commandLine, lumo::SettingsFilePath(), std::cout, std::cerr);

  std::unique_ptr<Nimbo::PlatformBackend> backend =
      Nimbo::CreateGtkBackend(Nimbo::CreateWebKitBrowser);
  if (!backend) {
    std::fprintf(stderr, "lumo: cannot open the display; Lumo needs a graphical desktop\n");
    return 1;
  }
  Nimbo::InstallPlatformBackend(std::move(backend));
  // Before any worker thread may start a transfer.
  lumo::EnsureCurlGlobalInit();

  Nimbo::ResourceSettings::Instance().SetModuleInstance(Nimbo::GetModuleHandle());
  lumo::SetUpSkinResources();

  // Without its skin the window never returns from Create: the window base shows its
  // message and ends the program with exit code 1.
  auto* window = new lumo::CMainWnd(lumo::AppSettings());
  const Nimbo::HWND handle = window->Create(
      nullptr, L"Lumo v1.0", Nimbo::WS_OVERLAPPEDWINDOW | Nimbo::WS_VISIBLE, 0, 0, 0, 990, 690);
  if (handle == nullptr) {
    Nimbo::MessageBoxW(nullptr, L"无法创建主窗口。", L"Lumo", Nimbo::MB_ICONHAND);
    return 1;
  }
  if (!window->RestorePlacement()) window->CenterWindow();
  window->ShowModal();
  Nimbo::CPaintManagerUI::RunMessageLoop();
  // Closing ends the loops while the window still exists; it goes now, and the window
  // object with it.
  if (Nimbo::IsWindow(handle)) Nimbo::DestroyWindow(handle);
  // A copied advertisement stays pasteable after Lumo has gone, where the desktop keeps
  // clipboards.
  Nimbo::FlushClipboard();
  return 0;
}
