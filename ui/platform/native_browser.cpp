#include "ui/platform/native_browser.h"

#include <algorithm>
#include <initializer_list>

#include "ui/base/module_resources.h"
#include "ui/base/text_case.h"
#include "ui/base/text_encoding.h"
#include "ui/base/win_constants.h"
#include "ui/platform/module_file.h"
#include "ui/platform/platform_backend.h"
#include "ui/platform/shell.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

namespace {

constexpr int kHtmlResourceType = 23;

// The first extension that ends the name, in any letter case, gives the type: "Page.HTM" gives
// text/html. Other names get the generic binary type.
const char* MimeTypeOf(std::wstring_view name) {
  static const std::pair<const wchar_t*, const char*> kTypes[] = {
      {L".html", "text/html"},       {L".htm", "text/html"},   {L".css", "text/css"},
      {L".js", "text/javascript"},   {L".png", "image/png"},   {L".gif", "image/gif"},
      {L".jpg", "image/jpeg"},       {L".jpeg", "image/jpeg"}, {L".svg", "image/svg+xml"},
      {L".json", "application/json"}};
  for (const auto& [extension, type] : kTypes) {
    if (EndsWithIgnoringCase(name, extension)) return type;
  }
  return "application/octet-stream";
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '+' becomes a space, and a '%' without two hex digits after it is kept as it is. Example:
// "a%2Fb+c%zz" gives "a/b c%zz".
std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i] == '+' ? ' ' : text[i];
    }
  }
  return decoded;
}

bool HasAnyScheme(std::wstring_view url, std::initializer_list<const wchar_t*> schemes) {
  return std::any_of(schemes.begin(), schemes.end(),
                     [&](const wchar_t* scheme) { return StartsWithIgnoringCase(url, scheme); });
}

}  // namespace

std::unique_ptr<NativeBrowser> CreateNativeBrowser(HWND child, NativeBrowserClient& client,
                                                   const NativeBrowserOptions& options) {
  // Only a window of WS_CHILD style can host a view.
  if (!IsWindow(child) || (GetWindowLongW(child, GWL_STYLE) & WS_CHILD) == 0) return nullptr;
  return CurrentPlatformBackend().CreateNativeBrowser(child, client, options);
}

bool IsBrowserScheme(std::wstring_view url) {
  return HasAnyScheme(url, {L"http:", L"https:", L"res:", L"about:", L"data:"});
}

bool IsLaunchableScheme(std::wstring_view url) {
  const size_t colon = url.find(L':');
  // A colon at the start, or none at all, means there is no scheme, so relative addresses are
  // never launched.
  if (colon == 0 || colon == std::wstring_view::npos) return false;
  const bool schemeShaped = std::all_of(url.begin(), url.begin() + colon, [](wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'+' || c == L'-' || c == L'.';
  });
  if (!schemeShaped || IsBrowserScheme(url)) return false;
  // Local files, script and views of other documents stay inside the program.
  return !HasAnyScheme(
      url, {L"file:", L"javascript:", L"vbscript:", L"blob:", L"filesystem:", L"view-source:"});
}

bool AllowNavigation(NativeBrowserClient& client, std::wstring_view url, bool userGesture) {
  // The client may destroy the browser here: only the copy of the address is used after.
  const std::wstring address(url);
  if (!client.OnBeforeNavigate(address, userGesture)) return false;
  if (IsBrowserScheme(address)) return true;
  // An address the browser does not load is always cancelled. For example, a clicked mailto: link
  // goes to the opener, while one a script navigates to does nothing.
  if (userGesture && IsLaunchableScheme(address)) ShellOpenLink(WideToUtf8(address));
  return false;
}

void HandleNewWindow(NativeBrowserClient& client, std::wstring_view url, bool userGesture) {
  const std::wstring address(url);
  // Nothing is opened when the client took the window or the user did not ask for it. Unlike in
  // AllowNavigation, http and https go to the opener here.
  if (client.OnNewWindow(address, userGesture) || !userGesture) return;
  if (HasAnyScheme(address, {L"http:", L"https:"}) || IsLaunchableScheme(address)) {
    ShellOpenLink(WideToUtf8(address));
  }
}

BrowserResource FindBrowserResource(std::wstring_view url) {
  constexpr std::wstring_view kScheme = L"res://";
  if (!StartsWithIgnoringCase(url, kScheme)) return {};
  std::wstring_view rest = url.substr(kScheme.size());
  // The query and fragment are cut before decoding, so an encoded %3F stays part of the name.
  rest = rest.substr(0, rest.find_first_of(L"?#"));
  const std::wstring path = Utf8ToWide(PercentDecode(WideToUtf8(rest)));
  wchar_t module[4096];
  const DWORD moduleLength = GetModuleFileNameW(nullptr, module, 4096);
  std::wstring name;
  const std::wstring_view modulePath(module, moduleLength);
  if (moduleLength > 0 && StartsWithIgnoringCase(path, modulePath) &&
      path.size() > modulePath.size() && path[modulePath.size()] == L'/') {
    name = path.substr(modulePath.size() + 1);
  } else {
    // With no '/', rfind answers npos, and npos + 1 wraps to 0, so the whole path is the name.
    name = path.substr(path.rfind(L'/') + 1);
  }
  if (name.empty()) return {};
  const ModuleResource resource = FindModuleResource(nullptr, name.c_str(), kHtmlResourceType);
  if (!resource) return {};
  return {std::string_view(reinterpret_cast<const char*>(resource.data), resource.size),
          MimeTypeOf(name)};
}

bool ParseExternalCall(std::string_view url, ExternalCall* call) {
  // The scheme is compared without regard to case on the first six bytes; the marker may then be
  // anywhere in the address.
  if (!StartsWithIgnoringCase(Utf8ToWide(url.substr(0, 6)), L"res://")) return false;
  const size_t marker = url.find("/__external?");
  if (marker == std::string_view::npos) return false;
  // 12 is the length of "/__external?".
  std::string_view query = url.substr(marker + 12);
  query = query.substr(0, query.find('#'));
  ExternalCall parsed;
  bool hasMethod = false;
  while (!query.empty()) {
    const size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    const size_t equals = pair.find('=');
    // A pair without '=' is skipped, and a key that repeats takes its last value, hasMethod
    // included.
    if (equals == std::string_view::npos) continue;
    const std::string_view key = pair.substr(0, equals);
    const std::string value = PercentDecode(pair.substr(equals + 1));
    if (key == "m") {
      parsed.method = Utf8ToWide(value);
      hasMethod = !value.empty();
    } else if (key == "a") {
      parsed.argument = Utf8ToWide(value);
    } else if (key == "s") {
      parsed.isString = value == "1";
    }
  }
  if (!hasMethod) return false;
  *call = std::move(parsed);
  return true;
}

// Each request is synchronous (open's last argument is false), so a page's window.external call
// returns the native answer as text, or '' when the request throws. The proxy leaves then and
// toJSON undefined, so the object is not taken for a promise or serialised through a call.
std::wstring ExternalObjectScript() {
  // Every method name reaches the native side, which decides what it knows.
  return LR"JS((function () {
  function call(method, value) {
    var isString = typeof value === 'string';
    var text = value === undefined || value === null ? '' : String(value);
    var request = new XMLHttpRequest();
    try {
      request.open('GET', 'res://external/__external?m=' + encodeURIComponent(method) +
                   '&a=' + encodeURIComponent(text) + '&s=' + (isString ? '1' : '0'), false);
      request.send(null);
      return request.responseText;
    } catch (error) {
      return '';
    }
  }
  var external = new Proxy({}, {
    get: function (target, name) {
      if (typeof name !== 'string' || name === 'then' || name === 'toJSON') return undefined;
      return function (value) { return call(name, value); };
    }
  });
  Object.defineProperty(window, 'external', { value: external, configurable: true });
})();
)JS";
}

}  // namespace Nimbo
