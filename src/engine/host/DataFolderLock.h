#pragma once

#include <string>

/// Keeps a second copy of the game out of a data folder, which it creates: the folder and the `.lock` file in it are
/// locked. The system lets go of the locks however the process ends. Throws FileError when the folder is taken or
/// cannot be written.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::string& folder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    int _file = -1;
    int _folder = -1;
};
