#pragma once

#include "runtime/io/Stream.h"

#include <bit>
#include <type_traits>

/// Little-endian numbers and length-prefixed texts on a stream. Reading past the end throws FileError.
namespace Binary {

static_assert(std::endian::native == std::endian::little);

template <class T>
    requires std::is_arithmetic_v<T>
T Read(Stream& stream)
{
    std::conditional_t<std::is_same_v<T, bool>, uint8_t, T> value{};
    stream.ReadExactly({reinterpret_cast<uint8_t*>(&value), sizeof value});
    return static_cast<T>(value);
}

template <class T>
    requires std::is_arithmetic_v<T>
void Write(Stream& stream, T value)
{
    stream.Write({reinterpret_cast<const uint8_t*>(&value), sizeof value});
}

/// UTF-8 behind its length in bytes, which is written in groups of seven bits, the lowest first.
std::string ReadText(Stream& stream);
void WriteText(Stream& stream, std::string_view text);

} // namespace Binary
