/*
 * Writes and reads whole files, as text or as bytes. The folder-based functions check the file
 * name, build a path with Under and pass it to SaveTo or LoadFrom, so those two hold the shared
 * rules: a save makes the folder first, and a load goes through LoadIfThere, which turns a missing
 * file into an empty optional.
 */
#include "foundation/io/FileExtensions.h"

#include "device/Device.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

namespace VantorExtensions::FileExtensions {

namespace {

// An empty folder name is left out of the join, so the file lies directly in `root`.
std::string Under(const std::string& root, const std::string& folderName, const std::string& filename)
{
    return folderName.empty() ? Path::Join(root, filename) : Path::Join(root, folderName, filename);
}

// The optional wraps whatever `load` returns, so a file that exists but holds nothing still
// differs from a missing one.
template <class Load> auto LoadIfThere(const std::string& path, Load load) -> std::optional<decltype(load(path))>
{
    if (path.empty() || !File::Exists(path))
        return std::nullopt;
    return load(path);
}

}

void SaveTo(const std::string& data, const std::string& path)
{
    // Saving empty data leaves an existing file with its old content, so this cannot be used to
    // clear one.
    if (data.empty() || path.empty())
        return;
    // Has to come before the write, which needs the folder to exist.
    CreateDirectoryIfNotExists(path);
    File::WriteAllText(path, data);
}

void SaveTo(ByteSpan data, const std::string& path)
{
    if (data.empty() || path.empty())
        return;
    CreateDirectoryIfNotExists(path);
    File::WriteAllBytes(path, data);
}

void SaveToPersistentDataPath(const std::string& data, const std::string& folderName, const std::string& filename)
{
    // The name is tested here because, once joined to the folder, the path is no longer empty and
    // SaveTo could not tell that the name was missing.
    if (!data.empty() && !filename.empty())
        SaveTo(data, Under(Device::PersistentDataFolder(), folderName, filename));
}

void SaveToPersistentDataPath(ByteSpan data, const std::string& folderName, const std::string& filename)
{
    if (!data.empty() && !filename.empty())
        SaveTo(data, Under(Device::PersistentDataFolder(), folderName, filename));
}

void SaveToDataPath(const std::string& data, const std::string& folderName, const std::string& filename)
{
    if (!data.empty() && !filename.empty())
        SaveTo(data, Under(Device::ShippedDataFolder(), folderName, filename));
}

void SaveToDataPath(ByteSpan data, const std::string& folderName, const std::string& filename)
{
    if (!data.empty() && !filename.empty())
        SaveTo(data, Under(Device::ShippedDataFolder(), folderName, filename));
}

std::optional<std::string> LoadFrom_AsString(const std::string& path)
{
    return LoadIfThere(path, File::ReadAllText);
}

std::optional<Bytes> LoadFrom_AsBytes(const std::string& path)
{
    return LoadIfThere(path, File::ReadAllBytes);
}

// Takes the file name first and the folder second, the reverse of the saving functions. Both are
// strings, so swapped arguments still compile.
std::optional<std::string> LoadFromPeristantDataPath_AsString(const std::string& filename,
                                                              const std::string& folderName)
{
    if (filename.empty())
        return std::nullopt;
    return LoadFrom_AsString(Under(Device::PersistentDataFolder(), folderName, filename));
}

std::optional<Bytes> LoadFromPeristantDataPath_AsBytes(const std::string& filename, const std::string& folderName)
{
    if (filename.empty())
        return std::nullopt;
    return LoadFrom_AsBytes(Under(Device::PersistentDataFolder(), folderName, filename));
}

std::optional<std::string> LoadFromDataPath_AsString(const std::string& filename, const std::string& folderName)
{
    if (filename.empty())
        return std::nullopt;
    return LoadFrom_AsString(Under(Device::ShippedDataFolder(), folderName, filename));
}

std::optional<Bytes> LoadFromDataPath_AsBytes(const std::string& filename, const std::string& folderName)
{
    if (filename.empty())
        return std::nullopt;
    return LoadFrom_AsBytes(Under(Device::ShippedDataFolder(), folderName, filename));
}

void CreateDirectoryIfNotExists(const std::string& path)
{
    if (path.empty())
        return;
    // Works on the part before the file name: for "a/b.txt" it makes "a", and a bare "b.txt" needs
    // no folder.
    if (const std::string folder = Path::DirectoryName(path); !folder.empty() && !Directory::Exists(folder))
        Directory::Create(folder);
}

}
