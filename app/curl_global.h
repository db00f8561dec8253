// libcurl's process-wide initialisation.
#pragma once

namespace lumo {

// Runs curl_global_init once per process, whichever thread gets here first; later calls
// wait for it and return its outcome. Never undone: workers may be using libcurl until the
// process ends. Call it before creating an easy handle.
bool EnsureCurlGlobalInit();

}  // namespace lumo
