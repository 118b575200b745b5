/*
 * File operations on POSIX calls and FileStream, with failures thrown as FileError. Whole-file
 * writes go to a draft beside the target that is then renamed over it, so a reader sees the old
 * content or the new, never a mixture. The synced variants also wait for the disk.
 */
#include "runtime/io/File.h"

#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/io/FileStream.h"
#include "runtime/text/Strings.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace File {

namespace {

// Takes the reason from errno, so it must be called before anything else can change it.
[[noreturn]] void Fail(std::string_view action, const std::string& path)
{
    throw FileError("Could not {} \"{}\": {}", action, path, std::generic_category().message(errno));
}

struct stat StatusOf(const std::string& path)
{
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0)
        Fail("find", path);
    return status;
}

// Folders count too, as the check is only whether the path exists.
void RequireNoFile(const std::string& path)
{
    if (::access(path.c_str(), F_OK) == 0)
        throw FileError("\"{}\" already exists", path);
}

/// Waits until the folder's list of names, which a rename changes, is on the disk.
void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        Fail("open", folder);
    const int synced = ::fsync(descriptor);
    // Kept because close may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    // EINVAL: a file system that keeps no list of names to sync.
    if (synced != 0 && error != EINVAL) {
        errno = error;
        Fail("write", folder);
    }
}

template <class Fill> void WriteInOneStep(const std::string& path, Fill fill, bool synced = false)
{
    static std::atomic<int> drafts;
    // The draft lies in the target's folder, since a rename only works within one file system.
    const std::string draft = fmt::format("{}.{}-{}.tmp", path, ::getpid(), ++drafts);
    try {
        FileStream stream(draft, FileMode::Create);
        fill(stream);
        // The content must reach the disk before the rename does, or a power cut could leave the
        // new name on incomplete data.
        if (synced)
            stream.FlushToDisk();
        stream.Close();
        if (std::rename(draft.c_str(), path.c_str()) != 0)
            Fail("write", path);
    } catch (...) {
        ::unlink(draft.c_str());
        throw;
    }
    // Outside the try block, as the draft is already renamed: if this throws, the new content
    // stays in place.
    if (synced)
        SyncFolderOf(path);
}

}

bool Exists(const std::string& path)
{
    struct stat status{};
    // True for whatever is not a folder, with links followed. A path that cannot be queried counts
    // as missing.
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

int64_t Length(const std::string& path)
{
    return StatusOf(path).st_size;
}

DateTime LastWriteTimeUtc(const std::string& path)
{
    const timespec time = StatusOf(path).st_mtim;
    // Nanoseconds become ticks of 100 ns: 250,000,000 ns are 2,500,000 ticks.
    return DateTime::UnixEpoch() + TimeSpan(time.tv_sec * TimeSpan::TicksPerSecond + time.tv_nsec / 100);
}

Bytes ReadAllBytes(const std::string& path)
{
    return FileStream(path).ReadToEnd();
}

std::string ReadAllText(const std::string& path)
{
    return FileStream(path).ReadTextToEnd();
}

std::vector<std::string> ReadAllLines(const std::string& path)
{
    return Strings::Lines(ReadAllText(path));
}

void WriteAllBytes(const std::string& path, ByteSpan bytes)
{
    WriteInOneStep(path, [&](Stream& stream) { stream.Write(bytes); });
}

// For writers that need a path and not a stream. `write` must have created the draft and finished
// with it on return, because it is renamed at once.
void WriteByDraft(const std::string& path, const std::function<void(const std::string& draft)>& write)
{
    static std::atomic<int> drafts;
    const std::string draft = fmt::format("{}.{}-d{}.tmp", path, ::getpid(), ++drafts);
    try {
        write(draft);
        if (std::rename(draft.c_str(), path.c_str()) != 0)
            Fail("write", path);
    } catch (...) {
        ::unlink(draft.c_str());
        throw;
    }
}

void WriteAllText(const std::string& path, std::string_view text)
{
    WriteAllBytes(path, AsBytes(text));
}

void WriteAllTextSynced(const std::string& path, std::string_view text)
{
    WriteInOneStep(path, [&](Stream& stream) { stream.Write(AsBytes(text)); }, true);
}

void WriteAllLines(const std::string& path, const std::vector<std::string>& lines)
{
    // Each line gets its newline, the last one too: "a" and "b" give "a\nb\n". An empty list gives
    // an empty file.
    WriteAllText(path, lines.empty() ? "" : Strings::Join("\n", lines) + "\n");
}

void AppendAllText(const std::string& path, std::string_view text)
{
    // Writes into the file itself, without a draft, so a failure can leave part of the text
    // behind.
    FileStream stream(path, FileMode::Append);
    stream.WriteText(text);
    stream.Close();
}

void Delete(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Fail("delete", path);
}

// For cleaning up, where a failure is only logged and the caller goes on.
void DeleteLeftover(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Log::Warning("Could not delete \"{}\": {}", path, std::generic_category().message(errno));
}

void Move(const std::string& source, const std::string& target)
{
    // A rename would overwrite the target without a word.
    RequireNoFile(target);
    if (std::rename(source.c_str(), target.c_str()) == 0)
        return;
    // EXDEV means that the target is on another file system. The file is then copied, and the
    // source deleted only after the copy is complete.
    if (errno != EXDEV)
        Fail("move", source);
    Copy(source, target);
    Delete(source);
}

void FlushToDisk(const std::string& path)
{
    FileStream(path).FlushToDisk();
}

void FlushFolderToDisk(const std::string& path)
{
    SyncFolderOf(path);
}

// Both paths must be on one file system, as there is no fallback to copying. The source's content
// is on the disk before the rename; the rename itself may not be until FlushFolderToDisk is called
// for the target.
void Replace(const std::string& source, const std::string& target)
{
    FlushToDisk(source);
    if (std::rename(source.c_str(), target.c_str()) != 0)
        Fail("replace", target);
}

void Copy(const std::string& source, const std::string& target, bool overwrite)
{
    if (!overwrite)
        RequireNoFile(target);
    // Opened before the draft is made, so a source that cannot be opened leaves the target as it
    // was.
    FileStream original(source);
    WriteInOneStep(target, [&](Stream& copy) { original.CopyTo(copy); });
}

}
