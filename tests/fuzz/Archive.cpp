#include "engine/resources/Archive.h"
#include "engine/resources/ArchiveFormat.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t index = 0; index < size; ++index) {
        crc ^= data[index];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// The checksum would stop every mutation at the door, so an input that starts as an archive is given a right one.
Bytes WithChecksum(ByteSpan input)
{
    Bytes data(input.begin(), input.end());
    if (data.size() >= ArchiveFormat::BodyOffset && AsText(data).starts_with(ArchiveFormat::Signature)) {
        const uint32_t checksum =
            Crc32(data.data() + ArchiveFormat::BodyOffset, data.size() - ArchiveFormat::BodyOffset);
        for (size_t byte = 0; byte < 4; ++byte)
            data[ArchiveFormat::Signature.size() + byte] = uint8_t(checksum >> (8 * byte));
    }
    return data;
}

} // namespace

// A bundle's archive comes from the content server: its table and every file in it are read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const Ptr<Archive> archive = Archive::FromBytes(WithChecksum({data, size}))) {
        for (const std::string& path : archive->Paths()) {
            try {
                [[maybe_unused]] const auto bytes = archive->LoadBytes(path);
            } catch (const Error&) {
            }
        }
        archive->Unload(true);
    }
    return 0;
}
