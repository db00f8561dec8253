#include "app/skin_resources.h"

#include "ui/base/module_resources.h"
#include "ui/core/resource_index.h"
#include "ui/core/resource_settings.h"

namespace lumo {

void SetUpSkinResources() {
  Nimbo::ResourceSettings& settings = Nimbo::ResourceSettings::Instance();
  settings.SetResourceKind(Nimbo::ResourceKind::ZipResource);
  // Files the zip does not hold would be looked for beside the executable.
  settings.SetSkinFolder((settings.ModuleFolder() + L"LumoBrowser/").Data());
  const Nimbo::ModuleResource zip =
      Nimbo::FindModuleResource(settings.ResourceModule(), L"IDR_ZIPRES", L"ZIPRES");
  if (!zip || zip.size == 0) return;
  settings.SetSkinZipMemory(zip.data, zip.size);
  Nimbo::ResourceIndex::Instance().LoadIndex(L"res.xml");
}

}  // namespace lumo
