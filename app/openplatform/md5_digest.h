// MD5 (RFC 1321) as the Open Platform writes it in request signatures. Stands alone so the
// demo gateway can check signatures with the same digest.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// The MD5 digest of `bytes` as 32 upper-case hexadecimal digits.
std::string Md5UpperHex(std::string_view bytes);

}  // namespace lumo
