/*
 * Gives tests the source and build folders, and a temporary one whose destructor removes it with
 * its contents.
 */
#include "support/Folders.h"

#include "runtime/Error.h"

#include <cstdlib>
#include <filesystem>

std::string SourceFolder()
{
    return SOURCE_FOLDER;
}

std::string BuildFolder()
{
    return BUILD_FOLDER;
}

TemporaryFolder::TemporaryFolder() : _path(std::filesystem::temp_directory_path() / "qoxa-test-XXXXXX")
{
    // mkdtemp writes the unique name over the X's in _path itself.
    if (!mkdtemp(_path.data()))
        throw FileError("Cannot create {}", _path);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // With an error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(_path, ignored);
}
