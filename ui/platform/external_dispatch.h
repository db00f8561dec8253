// Answers the page's window.external calls with a scriptable object, the way a browser
// calls it: the method's id by name, then a method call with the one argument.
#pragma once

#include <string>

#include "ui/platform/automation.h"
#include "ui/platform/native_browser.h"

namespace Nimbo {

// The result text of `call` on `object`; empty when the object has no such method, the
// call failed or the result is no text. A non-text argument reaches the object as a
// number when it reads as one, else as nothing.
std::wstring DispatchExternalCall(IDispatch& object, const ExternalCall& call);

}  // namespace Nimbo
