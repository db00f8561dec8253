// The settings file reader over any text.
#include <cstdint>
#include <sstream>

#include "app/settings.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzz::FuzzInput input(data, size);
  // Starts from the defaults for the text to change; what ApplySettingsText reports goes into a
  // stream nobody reads.
  lumo::Settings settings = lumo::Settings::Defaults();
  std::ostringstream diagnostics;
  lumo::ApplySettingsText(input.Rest(), "fuzz.conf", settings, diagnostics);
  return 0;
}
