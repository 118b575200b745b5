/*
 * Finds out whether a folder can take files by trying it: FolderError makes the folder, writes one
 * block to a probe file and returns the first error number, which FolderProblem has Sentence put
 * into words. Permissions and free space are thus tested by the same calls that real writing
 * needs.
 */
#include "runtime/io/FolderCheck.h"

#include "runtime/ScopeExit.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

namespace {

/// A block, so that a disk that has less than one free says so at the write.
constexpr std::size_t ProbeSize = 4096;

std::string Sentence(int error, const std::string& folder, const std::string& what, const std::string& otherwise)
{
    if (error == ENOSPC || error == EDQUOT)
        return fmt::format("The disk of {} {} is full: free some room on it, or {}", what, folder, otherwise);
    return fmt::format("Cannot write to {} {} ({}): make it writable, or {}", what, folder, std::strerror(error),
                       otherwise);
}

}

std::optional<int> FolderError(const std::string& folder)
{
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made)
        return made.value();
    // The process number keeps two running processes from using each other's probe.
    const std::string probe = fmt::format("{}/.writable.{}", folder, getpid());
    const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return errno;
    const ScopeExit remove([&] { unlink(probe.c_str()); });
    const std::array<char, ProbeSize> block{};
    const ssize_t written = write(file, block.data(), block.size());
    // A short write sets no errno, so it is taken for a full disk: 1000 of 4096 bytes gives
    // ENOSPC. The error is kept before close can change errno.
    const int error = written < 0 ? errno : written < static_cast<ssize_t>(block.size()) ? ENOSPC : 0;
    if (close(file) != 0 && error == 0)
        return errno;
    if (error != 0)
        return error;
    return std::nullopt;
}

std::optional<std::string> FolderProblem(const std::string& folder, const std::string& what,
                                         const std::string& otherwise)
{
    if (const auto error = FolderError(folder))
        return Sentence(*error, folder, what, otherwise);
    return std::nullopt;
}
