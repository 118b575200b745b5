#include "engine/host/DataFolderLock.h"

#include "runtime/Error.h"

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
    if (flock(_file, LOCK_EX | LOCK_NB) != 0) {
        close(_file);
        throw FileError("Another copy of the game is using the data folder {}", folder);
    }
}

DataFolderLock::~DataFolderLock()
{
    close(_file);
}
