#include "bundles/loaders/AssetBundleLoader.h"

#include "engine/resources/Archive.h"
#include "engine/resources/Resources.h"
#include "foundation/io/StoragePath.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

namespace Vessa::Loader {
namespace {

/// Unpacked and downloaded archives come first, then those that ship loose.
std::optional<std::string> Locate(const std::string& fileName)
{
    try {
        const std::string path = Path::JoinInside(Vessa::IO::StoragePath::Instance()->StreamingAssetsPath(), fileName);
        if (File::Exists(path))
            return path;
    } catch (const std::exception& error) {
        Log::Warning("No downloaded archive {}, looking among those that ship: {}", fileName, error.what());
    }
    return Resources::FindFile(fileName);
}

}

std::string AssetBundleLoader::FileName() const
{
    return Identifier() + std::string(Archive::Extension);
}

Routine AssetBundleLoader::LoadAsset()
{
    const auto path = Locate(FileName());
    if (!path)
        throw FileError("No archive {}", FileName());
    if (LoadAsync)
        co_yield CreateAssetFromFile(*path);
    else
        _archive = Archive::FromFile(*path);
    if (Unloaded())
        co_return;
    if (!_archive)
        throw FormatError("The archive {} cannot be read", FileName());
    SetProgress(1);
    // One step with the archive open, so that a load built on it shows its first half done before going on.
    co_yield 1.0f;
}

/// Opens the archive in the background; its opening is the load's progress up to 0.95.
Routine AssetBundleLoader::CreateAssetFromFile(std::string path)
{
    const auto loading = Archive::FromFileAsync(std::move(path));
    while (!loading->IsDone()) {
        if (Unloaded())
            co_return;
        SetProgress(0.95f * loading->Progress());
        co_yield 0.95f * loading->Progress();
    }
    _archive = loading->Result();
}

void AssetBundleLoader::UnloadAsset()
{
    if (const auto archive = std::exchange(_archive, nullptr))
        archive->Unload(true);
}

}
