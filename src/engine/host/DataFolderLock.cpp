#include "engine/host/DataFolderLock.h"

#include "runtime/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::DataFolderLock(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && access(folder.c_str(), W_OK) == 0)
        _file = open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_file < 0)
        throw FileError("Cannot write to the data folder {}: {}", folder,
                        error ? error.message() : std::strerror(errno));
    // The folder itself is locked too: a lock file that was deleted meanwhile would let the next copy lock a new one.
    // The lock file stays for copies of the game that lock only it.
    _folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_folder < 0 || flock(_folder, LOCK_EX | LOCK_NB) != 0 || flock(_file, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        close(_file);
        if (_folder >= 0)
            close(_folder);
        if (cause != EWOULDBLOCK)
            throw FileError("Cannot lock the data folder {}: {}", folder, std::strerror(cause));
        throw FileError("Another copy of the game is using the data folder {}", folder);
    }
}

DataFolderLock::~DataFolderLock()
{
    close(_file);
    close(_folder);
}
