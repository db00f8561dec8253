// What Lumo's two browsers may do with addresses they did not choose: the statistics
// page stays on its own origin, the product page on its res: document, whose
// content-security policy admits pictures from the catalogue's host only.
#pragma once

#include <string>
#include <string_view>

#include "ui/platform/automation.h"

namespace lumo {

// "scheme://host:port" of an http(s) address (scheme and host in lower case, the port
// always written); empty for any other address.
std::string WebOrigin(const std::string& url);

// The address in a handler's VT_BSTR variant; empty for any other.
std::wstring AddressIn(const Nimbo::VARIANT* url);

// Whether `url` is one of the product page's own documents (res:).
bool IsPageDocument(std::wstring_view url);

// Whether `url` is an http(s) address, the only kind the product page hands to the
// desktop's browser.
bool IsWebAddress(std::wstring_view url);

// The content-security policy of the product page: its scripts, styles and pictures from
// its own res: files, pictures also from the origin of `catalogueUrl`; no frames, plugins,
// forms or other connections.
std::wstring PageContentSecurityPolicy(const std::string& catalogueUrl);

}  // namespace lumo
