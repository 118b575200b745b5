#pragma once

#include "runtime/io/Stream.h"

#include <algorithm>
#include <array>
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

/// An integer stored with its most significant byte first.
template <class T>
    requires std::is_integral_v<T>
T ReadBigEndian(Stream& stream)
{
    auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(Read<T>(stream));
    std::ranges::reverse(bytes);
    return std::bit_cast<T>(bytes);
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
