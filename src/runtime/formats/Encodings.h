#pragma once

#include "runtime/Bytes.h"

namespace Base64 {

std::string Encode(ByteSpan bytes);
/// Ignores white space; throws FormatError for anything else that is no Base64.
Bytes Decode(std::string_view text);

} // namespace Base64

namespace Hex {

enum class Case { Lower, Upper };

std::string Encode(ByteSpan bytes, Case = Case::Lower);
/// Takes either case; throws FormatError.
Bytes Decode(std::string_view text);

} // namespace Hex

namespace PercentEncoding {

/// Escapes all but letters, digits and "-._~", in upper-case hexadecimal.
std::string Encode(std::string_view text);
/// Leaves "+" and malformed escapes as they are.
std::string Decode(std::string_view text);

} // namespace PercentEncoding
