// Where Lumo's skin comes from: the zip the build stores in the executable.
#pragma once

namespace lumo {

// Points the framework's resource settings at the skin zip (resource "IDR_ZIPRES" of
// type "ZIPRES") and loads its index, res.xml. Run once, on the UI thread, after the
// module instance is set and before the main window is created. Nothing is checked
// here: a missing skin shows when the window builds it.
void SetUpSkinResources();

}  // namespace lumo
