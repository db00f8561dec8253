/*
 * Turns addresses into the forms the two browsers' checks compare: a normalized web origin, the
 * text of a handler's variant, and tests on an address's scheme. PageContentSecurityPolicy builds
 * the product page's policy text from WebOrigin of the catalogue address, so a catalogue address
 * that is not http(s) leaves pictures to res: alone.
 */
#include "app/browser_policy.h"

#include <algorithm>
#include <cctype>

#include "app/curl_boundary.h"
#include "ui/base/text_case.h"
#include "ui/base/text_encoding.h"

namespace lumo {

std::string WebOrigin(const std::string& url) {
  const std::optional<UrlParts> parts = ReadUrlParts(url);
  // Any other scheme or a missing host gives empty text, which PageContentSecurityPolicy reads as
  // no origin to admit.
  if (!parts || (parts->scheme != "http" && parts->scheme != "https") || parts->host.empty()) {
    return std::string();
  }
  std::string host = parts->host;
  // The scheme has already compared equal to lower-case "http" or "https", so only the host needs
  // lowering.
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return parts->scheme + "://" + host + ":" + parts->port;
}

std::wstring AddressIn(const Nimbo::VARIANT* url) {
  // SysStringLen takes the length from the BSTR itself rather than from a terminating null, so
  // embedded nulls stay in the text.
  if (url == nullptr || url->vt != Nimbo::VT_BSTR || url->bstrVal == nullptr) return std::wstring();
  return std::wstring(url->bstrVal, Nimbo::SysStringLen(url->bstrVal));
}

bool IsPageDocument(std::wstring_view url) {
  return Nimbo::StartsWithIgnoringCase(url, L"res:");
}

bool IsWebAddress(std::wstring_view url) {
  return Nimbo::StartsWithIgnoringCase(url, L"http:") ||
         Nimbo::StartsWithIgnoringCase(url, L"https:");
}

std::wstring PageContentSecurityPolicy(const std::string& catalogueUrl) {
  std::string pictures = "res:";
  const std::string catalogue = WebOrigin(catalogueUrl);
  // With an empty origin, img-src names res: only.
  if (!catalogue.empty()) pictures += " " + catalogue;
  return Nimbo::Utf8ToWide(
      "default-src 'none'; script-src res: 'unsafe-inline'; style-src res: 'unsafe-inline'; "
      "img-src " +
      pictures +
      "; connect-src res:; frame-src 'none'; object-src 'none'; "
      "base-uri 'none'; form-action 'none'");
}

}  // namespace lumo
