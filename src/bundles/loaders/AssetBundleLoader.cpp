#include "bundles/loaders/AssetBundleLoader.h"

#include "bundles/QoxaBundleUpdateService.h"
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
    // One that ships and is gone from the content folder while the game runs is unpacked there again.
    auto path = Locate(FileName());
    if (!path && Korrin::Services::QoxaBundleUpdateService::PutBackShipped(FileName()))
        path = Locate(FileName());
    if (!path)
        throw FileError("No archive {}", FileName());
    // The file is read whole and the archive opened from memory.
    co_yield CreateAssetFromBytes(File::ReadAllBytes(*path));
}

/// Opened in the background, the archive yields 0.95 of its opening's progress and leaves the load's own progress
/// alone until it is open.
Routine AssetBundleLoader::CreateAssetFromBytes(Bytes bytes)
{
    if (!LoadAsync) {
        _archive = Archive::FromBytes(std::move(bytes));
    } else {
        const auto loading = Archive::FromBytesAsync(std::move(bytes));
        while (!loading->IsDone()) {
            if (Unloaded())
                co_return;
            co_yield 0.95f * loading->Progress();
        }
        _archive = loading->Result();
    }
    if (Unloaded())
        co_return;
    if (!_archive)
        throw FormatError("The archive {} cannot be read", FileName());
    SetProgress(1);
    // One step with the archive open, so that a load built on it shows its first half done before going on.
    co_yield 1.0f;
}

/// As from bytes, but opened from the file and with the opening's progress also the load's.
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
    if (Unloaded())
        co_return;
    if (!_archive)
        throw FormatError("The archive {} cannot be read", FileName());
    SetProgress(1);
    co_yield 1.0f;
}

void AssetBundleLoader::UnloadAsset()
{
    if (const auto archive = std::exchange(_archive, nullptr))
        archive->Unload(true);
}

}
