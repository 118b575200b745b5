#include "data/sqlite/DatabaseFile.h"

#include "runtime/io/File.h"

namespace SQLite::DatabaseFile {

std::string JournalPath(const std::string& path)
{
    return path + "-journal";
}

void Delete(const std::string& path)
{
    File::Delete(path);
    File::Delete(JournalPath(path));
}

void Replace(const std::string& source, const std::string& target)
{
    File::Delete(JournalPath(target));
    File::Replace(source, target);
    File::Delete(JournalPath(source));
}

void Copy(const std::string& source, const std::string& target)
{
    // The target keeps its journal until the copy is known to be whole.
    const std::string copy = target + ".new";
    File::Copy(source, copy, true);
    Replace(copy, target);
}

}
