// A private home whose default handler for "nimbo-test:" links records every link it is
// given, one a line. GLib reads the XDG folders once per process, so a test program makes
// one static home before any test starts; the folder goes and the variables come back
// when the process ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace Nimbo::testing {

class LinkHandlerHome {
 public:
  LinkHandlerHome();
  LinkHandlerHome(const LinkHandlerHome&) = delete;
  LinkHandlerHome& operator=(const LinkHandlerHome&) = delete;

  const std::filesystem::path& Path() const { return folder_.Root(); }
  // The links the handler was given so far, oldest first.
  std::vector<std::string> Opened() const;
  void Forget() const;

 private:
  test_support::TempFolder folder_;
  test_support::ScopedEnvironmentVariable dataHome_;
  test_support::ScopedEnvironmentVariable configHome_;
};

}  // namespace Nimbo::testing
