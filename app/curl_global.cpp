/*
 * Guards curl_global_init with a once flag and keeps its outcome for every later caller.
 */
#include "app/curl_global.h"

#include <curl/curl.h>

#include <mutex>

namespace lumo {

bool EnsureCurlGlobalInit() {
  static std::once_flag once;
  static bool initialised = false;
  std::call_once(once, [] { initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return initialised;
}

}  // namespace lumo
