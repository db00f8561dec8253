// Lumo's entry point. The skinned window is not built yet: until it is, the program
// checks what it has so far (settings, embedded skin) and says so.
#include <cstdio>

#include "app/settings.h"
#include "ui/platform/module_resources.h"

int main() {
  const lumo::Settings& settings = lumo::AppSettings();
  Nimbo::ModuleResource skin =
      Nimbo::FindModuleResource(Nimbo::GetModuleHandle(), L"IDR_ZIPRES", L"ZIPRES");
  std::printf("Lumo v1.0 — the main window is not built yet.\n");
  std::printf("settings file:  %s\n", lumo::SettingsFilePath().c_str());
  std::printf("catalogue:      %s\n", settings.catalogueUrl.c_str());
  std::printf("share tokens:   %s\n", settings.topGatewayUrl.c_str());
  std::printf("picture cache:  %s\n", settings.pictureCache.c_str());
  std::printf("skin zip:       %zu bytes embedded\n", skin.size);
  return skin ? 0 : 1;
}
