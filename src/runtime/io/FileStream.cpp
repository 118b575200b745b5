/*
 * Buffers a POSIX descriptor through a C FILE. Reads and writes share one buffer and one position,
 * so both go through TurnTo, which keeps the direction in _writing and seeks in place when it
 * changes. Close leaves _file null, after which OpenFile throws StateError. Fail turns the errno
 * of a failed call into a FileError.
 */
#include "runtime/io/FileStream.h"

#include "runtime/Error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

struct OpenOptions {
    int Flags;
    const char* Mode;
};

// fdopen does not empty a file, whatever its mode, so creating and truncating are left to the
// flags; the mode must agree with them about reading and writing.
OpenOptions OptionsFor(FileMode mode)
{
    switch (mode) {
    case FileMode::Create: return {O_RDWR | O_CREAT | O_TRUNC, "r+b"};
    case FileMode::OpenOrCreate: return {O_RDWR | O_CREAT, "r+b"};
    case FileMode::Append: return {O_WRONLY | O_CREAT | O_APPEND, "ab"};
    case FileMode::Read: break;
    }
    return {O_RDONLY, "rb"};
}

}

FileStream::FileStream(std::string path, FileMode mode) : _path(std::move(path))
{
    const OpenOptions options = OptionsFor(mode);
    const int descriptor = ::open(_path.c_str(), options.Flags | O_CLOEXEC, 0666);
    if (descriptor < 0)
        Fail("open");
    _file = ::fdopen(descriptor, options.Mode);
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if (!_file) {
        ::close(descriptor);
        Fail("open");
    }
}

FileStream::~FileStream()
{
    if (_file)
        std::fclose(_file);
}

size_t FileStream::Read(std::span<uint8_t> buffer)
{
    if (buffer.empty())
        return 0;
    TurnTo(false);
    // Forgets an earlier end or error, so that a file that has grown can be read on and ferror
    // speaks of this read alone.
    std::clearerr(OpenFile());
    const size_t count = std::fread(buffer.data(), 1, buffer.size(), _file);
    if (std::ferror(_file))
        Fail("read");
    return count;
}

void FileStream::Write(ByteSpan bytes)
{
    if (bytes.empty())
        return;
    TurnTo(true);
    if (std::fwrite(bytes.data(), 1, bytes.size(), OpenFile()) != bytes.size())
        Fail("write");
}

void FileStream::Flush()
{
    if (_writing && std::fflush(OpenFile()) != 0)
        Fail("write");
}

void FileStream::FlushToDisk()
{
    Flush();
    if (::fsync(::fileno(OpenFile())) != 0)
        Fail("write");
}

void FileStream::Close()
{
    // The pointer is cleared first because fclose gives up the file even when it fails; a second
    // Close and the destructor then do nothing.
    if (_file && std::fclose(std::exchange(_file, nullptr)) != 0)
        Fail("write");
}

int64_t FileStream::Length() const
{
    struct stat status{};
    // fstat does not see buffered bytes: after 10 bytes written to an empty file it could still
    // say 0 without the flush.
    if ((_writing && std::fflush(OpenFile()) != 0) || ::fstat(::fileno(OpenFile()), &status) != 0)
        Fail("measure");
    return status.st_size;
}

int64_t FileStream::Position() const
{
    return ::ftello(OpenFile());
}

void FileStream::SetPosition(int64_t position)
{
    if (::fseeko(OpenFile(), position, SEEK_SET) != 0)
        Fail("seek in");
}

void FileStream::SetLength(int64_t length)
{
    Flush();
    if (::ftruncate(::fileno(OpenFile()), length) != 0)
        Fail("resize");
    // ftruncate does not move the position: cut to 40 bytes at position 100, the stream goes on at
    // 40.
    SetPosition(std::min(Position(), length));
}

std::FILE* FileStream::OpenFile() const
{
    if (!_file)
        throw StateError("The file \"{}\" is closed", _path);
    return _file;
}

// The C library wants a seek between reading and writing.
void FileStream::TurnTo(bool writing)
{
    if (std::exchange(_writing, writing) != writing)
        SetPosition(Position());
}

void FileStream::Fail(std::string_view action) const
{
    throw FileError("Could not {} \"{}\": {}", action, _path, std::generic_category().message(errno));
}
