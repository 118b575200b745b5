#include "app/boot/BackupFiles.h"

#include "app/ApplicationDetails.h"
#include "data/DatabaseManager.h"
#include "data/sqlite/DatabaseFile.h"
#include "features/contests/ContestService.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"

using Vessa::IO::Preferences;
using Vessa::IO::StoragePath;

namespace {

std::string TargetOf(const std::string& file)
{
    return StoragePath::Instance()->GetSecureDocumentPath(Path::FileName(file));
}

std::string DraftOf(const std::string& file)
{
    return TargetOf(file) + ".restored";
}

bool CopyToDrafts(const std::vector<std::string>& files)
{
    try {
        for (const std::string& file : files)
            File::Copy(file, DraftOf(file), true);
        return true;
    } catch (const FileError& error) {
        Log::Error("File copy failed:{}", error.what());
    }
    for (const std::string& file : files) {
        if (File::Exists(DraftOf(file)))
            File::Delete(DraftOf(file));
    }
    return false;
}

}

bool BackupFiles::Restore(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                          const std::function<void()>& closeSave)
{
    if (folder.empty() || !File::Exists(Path::Join(folder, DatabaseManager::UserDbName)))
        return false;
    auto files = Directory::Files(folder);
    if (wanted)
        std::erase_if(files, [&](const std::string& file) { return !wanted(Path::FileName(file)); });
    Log::Info("Numfile downloaded for backup:{}", files.size());
    if (!CopyToDrafts(files))
        return false;

    if (closeSave)
        closeSave();
    Preferences::Instance()->Close();
    for (const std::string& file : files)
        SQLite::DatabaseFile::Replace(DraftOf(file), TargetOf(file));
    Preferences::Instantiate(StoragePath::Instance(), Vessa::ApplicationDetails::CurrentDetails());
    Korrin::Services::ContestService::ForgetFreshTopTens();
    return true;
}
