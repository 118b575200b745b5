#include "foundation/io/FileExtensions.h"

#include "device/Device.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

namespace VantorExtensions::FileExtensions {

namespace {

std::string Under(const std::string& root, const std::string& folderName, const std::string& filename)
{
    return filename.empty() ? "" : Path::Join(root, folderName, filename);
}

}

void CreateDirectoryIfNotExists(const std::string& path)
{
    if (const auto folder = Path::DirectoryName(path); !folder.empty())
        Directory::Create(folder);
}

void SaveTo(ByteSpan data, const std::string& path)
{
    if (data.empty() || path.empty())
        return;
    CreateDirectoryIfNotExists(path);
    File::WriteAllBytes(path, data);
}

void SaveToPersistentDataPath(ByteSpan data, const std::string& folderName, const std::string& filename)
{
    SaveTo(data, Under(Device::PersistentDataFolder(), folderName, filename));
}

std::optional<std::string> LoadFrom_AsString(const std::string& path)
{
    return File::Exists(path) ? std::optional(File::ReadAllText(path)) : std::nullopt;
}

std::optional<Bytes> LoadFrom_AsBytes(const std::string& path)
{
    return File::Exists(path) ? std::optional(File::ReadAllBytes(path)) : std::nullopt;
}

std::optional<std::string> LoadFromPeristantDataPath_AsString(const std::string& filename,
                                                              const std::string& folderName)
{
    return LoadFrom_AsString(Under(Device::PersistentDataFolder(), folderName, filename));
}

std::optional<Bytes> LoadFromPeristantDataPath_AsBytes(const std::string& filename, const std::string& folderName)
{
    return LoadFrom_AsBytes(Under(Device::PersistentDataFolder(), folderName, filename));
}

std::optional<std::string> LoadFromDataPath_AsString(const std::string& filename, const std::string& folderName)
{
    return LoadFrom_AsString(Under(Device::ShippedDataFolder(), folderName, filename));
}

std::optional<Bytes> LoadFromDataPath_AsBytes(const std::string& filename, const std::string& folderName)
{
    return LoadFrom_AsBytes(Under(Device::ShippedDataFolder(), folderName, filename));
}

}
