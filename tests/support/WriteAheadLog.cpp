/*
 * Counts the commits in an SQLite write-ahead log by walking its frames from the header on, and
 * notes whether the walk ended inside a transaction.
 */
#include "support/WriteAheadLog.h"

#include "runtime/io/File.h"

namespace {

uint32_t BigEndian(const Bytes& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

}

WriteAheadLog WriteAheadLog::Of(const std::string& database)
{
    WriteAheadLog log;
    const std::string path = database + "-wal";
    if (!File::Exists(path))
        return log;
    const Bytes bytes = File::ReadAllBytes(path);
    constexpr size_t Header = 32, FrameHeader = 24;
    if (bytes.size() <= Header)
        return log;
    // The header gives the page size at 8: with 4096, frames are 4120 bytes long and start at 32,
    // 4152 and so on.
    const size_t frame = BigEndian(bytes, 8) + FrameHeader;
    for (size_t at = Header; at + FrameHeader <= bytes.size(); at += frame) {
        // Other salts mark a frame left over from before the log's last restart, so the present
        // run ends here.
        if (BigEndian(bytes, at + 8) != BigEndian(bytes, 16) || BigEndian(bytes, at + 12) != BigEndian(bytes, 20))
            break;
        if (at + frame > bytes.size()) {
            log.EndsUncommitted = true;
            break;
        }
        const bool commits = BigEndian(bytes, at + 4) != 0;
        log.Commits += commits;
        log.EndsUncommitted = !commits;
    }
    return log;
}
