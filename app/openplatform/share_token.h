// Share tokens: short codes the shop platform's mobile app turns back into a product
// link, created by the Open Platform method "taobao.tbk.tpwd.create".
#pragma once

#include <string>

#include "app/openplatform/top_client.h"

namespace lumo {

// A token for `link` (all texts UTF-8) from the gateway, app key and secret in the
// settings; empty when none was obtained (transfer failure, platform error, an answer
// without "model").
std::string CreateShareToken(const std::string& link, const std::string& logo,
                             const std::string& text, const std::string& userId);

// The same through `client`.
std::string CreateShareToken(const TopClient& client, const std::string& link,
                             const std::string& logo, const std::string& text,
                             const std::string& userId);

}  // namespace lumo
