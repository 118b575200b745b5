#pragma once

#include <string>
#include <string_view>

/// The byte-level encodings of web forms.
namespace Vessa::Net::WWWTranscoder {

/// A blank is "+"; escapes are in lower case.
std::string URLEncode(std::string_view bytes);
std::string URLDecode(std::string_view text);

/// Quoted-printable: a blank is "_"; escapes are in upper case.
std::string QPEncode(std::string_view bytes);
std::string QPDecode(std::string_view text);

/// Whether every byte is printable ASCII.
bool SevenBitClean(std::string_view bytes);

}
