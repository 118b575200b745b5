/*
 * Builds the save, generated and CSV paths from the device's folders, and makes folders and files
 * on request.
 */
#include "foundation/io/ProjectPath.h"

#include "device/Device.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/FileStream.h"

std::string ProjectPath::SAVE_PATH()
{
    return Device::PersistentDataFolder() + "/";
}

std::string ProjectPath::GENERATED_PATH()
{
    auto path = SAVE_PATH() + "Generated/";
    CreateFolders({path});
    return path;
}

std::string ProjectPath::CSVPath()
{
    return PathCombine(Device::ShippedDataFolder(), "Project/Scripts/Model/CSV/");
}

bool ProjectPath::CreateFolders(const std::vector<std::string>& folders)
{
    bool createdAll = true;
    for (const auto& folder : folders) {
        // The try sits inside the loop, so that one failure does not end it before the remaining
        // folders.
        try {
            Directory::Create(folder);
        } catch (const std::exception& error) {
            Log::Error("Exception creating folders:{}", error.what());
            createdAll = false;
        }
    }
    return createdAll;
}

std::unique_ptr<FileStream> ProjectPath::CreateFile(const std::string& file)
{
    // FileMode::Create needs the folder to be there. The result is not looked at: a failure is
    // logged, and the open is still tried.
    CreateFolders({Path::DirectoryName(file)});
    return std::make_unique<FileStream>(file, FileMode::Create);
}
