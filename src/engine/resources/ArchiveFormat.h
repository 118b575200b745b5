#pragma once

#include <string_view>

/// An archive is, with numbers as little-endian 32 bits and texts behind their length:
///     signature, CRC-32 of all that follows, name, file count,
///     for each file its path, packed size and size, and then the files, each packed with zlib.
namespace ArchiveFormat {
inline constexpr std::string_view Signature = "QoxaArc1";
inline constexpr size_t BodyOffset = Signature.size() + 4;
}
