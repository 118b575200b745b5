#pragma once

#include "runtime/io/Stream.h"

#include <cstdio>

enum class FileMode {
    Read, ///< The file must exist.
    Create, ///< Creates or empties the file; reads and writes.
    OpenOrCreate, ///< Keeps what the file holds; reads and writes from its start.
    Append, ///< Creates the file when missing; writes at its end.
};

/// A buffered stream over a file. Failures throw FileError. A writer calls Close, which reports a full disk; the
/// destructor closes silently.
class FileStream : public Stream {
public:
    explicit FileStream(std::string path, FileMode mode = FileMode::Read);
    ~FileStream() override;

    size_t Read(std::span<uint8_t> buffer) override;
    void Write(ByteSpan bytes) override;
    void Flush() override;
    void Close() override;
    bool CanSeek() const override { return true; }
    int64_t Length() const override;
    int64_t Position() const override;
    void SetPosition(int64_t position) override;

    void SetLength(int64_t length) override;
    /// Flushes, and waits until the bytes are on the disk.
    void FlushToDisk();
    const std::string& Name() const { return _path; }

private:
    std::FILE* OpenFile() const;
    void TurnTo(bool writing);
    [[noreturn]] void Fail(std::string_view action) const;

    std::string _path;
    std::FILE* _file = nullptr;
    bool _writing = false;
};
