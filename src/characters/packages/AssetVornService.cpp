#include "characters/packages/AssetVornService.h"

#include "assets/vorn/VornBundle.h"
#include "assets/vorn/VornLoader.h"
#include "assets/vorn/VornRootComponent.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "engine/RealTimeHold.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "foundation/io/BuildPlatform.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "foundation/threading/ThreadService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/io/File.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/WorkGroup.h"
#include "services/platform/VessaApplicationDetails.h"

#include <limits>

using namespace Vessa::Vorn;

namespace Korrin::Services {

namespace {

/// What the workers of one preload fill in. Each has a place of its own, and the main thread looks only afterwards.
struct Preload {
    std::vector<AssetVornService::Bundle> Bundles;
    std::vector<std::string> Failures;
    /// Whether a failed package was set aside, damaged or gone, and so is to be mended.
    std::vector<char> SetAside;
};

}

AssetVornService::AssetVornService() = default;
AssetVornService::~AssetVornService() = default;

void AssetVornService::DownloadMissingFile(const std::string& assetId)
{
    if (const auto game = GameController::Instance(); game && game->QoxaBundleUpdateService)
        game->QoxaBundleUpdateService->DownloadMissingFile(assetId);
}

void AssetVornService::InitForVorn()
{
    using namespace Vessa::IO;
    if (!FileRequestManager::IsInstantiated())
        FileRequestManager::Instantiate(StoragePath::Instantiate(New<VessaApplicationDetails>()),
                                        PlatformFileUtilities::Instantiate());
    if (Shader::Find(VornLoader::DefaultShader))
        return;
    VornLoader::DefaultShader = VornLoader::DefaultHairShader = "Transparent/Cutout/Diffuse TwoSided Masked";
    VornLoader::DefaultEyeLashShader = "Transparent/Diffuse TwoSided Masked";
    VornLoader::DefaultEyeShader = "Taliko/Surface/Eye Masked";
    VornLoader::DefaultFaceShader = VornLoader::DefaultSkinShader = "Diffuse";
    VornLoader::DefaultUpperLimbsShader = VornLoader::DefaultLowerLimbsShader = "Diffuse";
}

std::string AssetVornService::ForPlatform(const char* format)
{
    return fmt::format(fmt::runtime(format), EnumName(Vessa::BuildPlatform::GetCurrentPlatform()));
}

AssetVornService::Bundle AssetVornService::CreateVorn(const std::string& path, bool decodesImages)
{
    InitForVorn();
    const Bundle bundle = New<VornBundle>(path);
    bundle->CanLoadPlixs = true;
    bundle->DefaultTextures = decodesImages;
    return bundle;
}

AssetVornService::Bundle AssetVornService::GetVorn(const std::string& path, Bundles& cache,
                                                   Bundle (*create)(const std::string&), const ErrorCallback& onError)
{
    if (const auto kept = cache.find(path); kept != cache.end())
        return kept->second;
    Bundle bundle = create(path);
    std::string failure;
    bool setAside = false;
    bundle->Preload([&](const std::string& assetId) {
        setAside = SetAsideUnreadable(*bundle);
        failure = assetId;
    });
    if (setAside)
        if (Bundle mended = ReadMended(*bundle, failure))
            bundle = std::move(mended);
    if (!failure.empty() && onError)
        onError(failure);
    Remember(bundle, cache);
    return bundle;
}

AssetVornService::Bundle AssetVornService::ReadMended(const VornBundle& damaged, std::string& failure)
{
    const auto game = GameController::Instance();
    // What the arrival makes again reads the package again, so one that a server keeps sending damaged would be
    // fetched for ever.
    if (++_mends[damaged.FilePath] > MendsInARun) {
        Log::Warning("The package {} could not be read {} times; it stays aside until the next start", damaged.FilePath,
                     MendsInARun);
        return nullptr;
    }
    const auto arrived = Weak(this, [this, path = damaged.FilePath] {
        Log::Info("The package {} is back; what waits on it is made again", path);
        PackageArrived.Raise(path);
    });
    if (!game || !game->QoxaBundleUpdateService ||
        !game->QoxaBundleUpdateService->MendDamagedFile(damaged.FilePath, arrived))
        return nullptr;
    const Bundle again = CreateVorn(damaged.FilePath, damaged.DefaultTextures);
    again->MinMipLevel = damaged.MinMipLevel;
    again->MinTextureRes = damaged.MinTextureRes;
    failure.clear();
    again->Preload([&](const std::string& assetId) {
        SetAsideUnreadable(*again);
        failure = assetId;
    });
    return again;
}

/// A package that is there but cannot be read whole would fail the same way at every start, since the start checks
/// only the sizes of what it unpacked: it is kept beside as "name.damaged" and forgotten by the download history, so
/// that the loader that found it puts it back from the shipped bundles or fetches it again. One that the history has
/// on the device but that is gone from the content folder (the folder cleared while the game runs) is forgotten by the
/// history the same way, for the same mending: without it the figure stayed undressed until the next start.
bool AssetVornService::SetAsideUnreadable(VornBundle& bundle)
{
    using Vessa::IO::FileRequestManager;
    const std::string& path = bundle.FilePath;
    try {
        if (!FileRequestManager::IsInstantiated())
            return false;
        const auto found = FileRequestManager::Instance()->Resolve(path);
        if (!found) {
            const auto history = UserBundleDownloadInfoController::Instance();
            if (!history || !history->GetUserBundleDownloadInfoByBundleInfoName(path).IsDownloaded())
                return false;
            Log::Warning("The package {} is gone from the content folder; it is put back", path);
            history->RemoveRecord(path);
            bundle.ArchiveOpened = false;
            return true;
        }
        if (found.Source == FileRequestManager::FileSource::Application || !File::Exists(found.Path))
            return false;
        Log::Warning("The package {} is damaged; it is kept as {}.damaged and put back", path, found.Path);
        UserBundleDownloadInfoController::Instance()->SetAsideDamaged(path, found.Path);
        // Read again once it is there again, rather than served from the cache.
        bundle.ArchiveOpened = false;
        return true;
    } catch (const std::exception& error) {
        Log::Warning("The unreadable package {} cannot be set aside: {}", path, error.what());
        return false;
    }
}

namespace {

bool IsFigure(const std::string& path)
{
    return path == AssetVornService::BodyVornFileName() || path == AssetVornService::MaleBodyVornFileName() ||
           path == AssetVornService::HeadVornFileName();
}

}

void AssetVornService::Remember(const Bundle& bundle, Bundles& cache)
{
    const std::string& path = bundle->FilePath;
    if (bundle->ArchiveOpened && (PreserveVorn || IsFigure(path)))
        cache.try_emplace(path, bundle);
}

std::size_t AssetVornService::LetGo(Bundles& cache)
{
    // A package with clips keeps them for the life of the service, and the figures' are wanted by every figure.
    return std::erase_if(cache, [this](const auto& entry) {
        return !IsFigure(entry.first) && entry.second->AnimationClips.empty() && !_held.contains(entry.first);
    });
}

std::size_t AssetVornService::UnloadUnusedPackages()
{
    return LetGo(_bundles) + LetGo(_textureBundles);
}

void AssetVornService::HoldPackages(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        ++_held[path];
}

void AssetVornService::ReleasePackages(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        if (const auto held = _held.find(path); held != _held.end() && --held->second <= 0)
            _held.erase(held);
}

void AssetVornService::PreloadVorn(std::vector<std::string> paths, const std::vector<std::string>& animationPaths,
                                   std::function<void(bool)> done, ErrorCallback onError,
                                   const std::vector<std::string>& texturePaths, Detail assetDetail,
                                   Detail textureDetail)
{
    const auto preload = New<Preload>();
    const auto wanted = [&](const Bundle& bundle, Detail detail) {
        bundle->MinMipLevel = detail.TextureMipLevel;
        bundle->MinTextureRes = detail.MinTextureRes;
        preload->Bundles.push_back(bundle);
    };
    for (const std::string& path : {BodyVornFileName(), HeadVornFileName()})
        if (!_bundles.contains(path))
            preload->Bundles.push_back(CreateAssetVorn(path));
    for (const std::string& path : paths)
        if (!_bundles.contains(path))
            wanted(CreateAssetVorn(path), assetDetail);
    for (const std::string& path : animationPaths)
        if (!_bundles.contains(path))
            preload->Bundles.push_back(CreateAnimationVorn(path));
    const std::size_t assets = preload->Bundles.size();
    for (const std::string& path : texturePaths)
        if (!_textureBundles.contains(path))
            wanted(CreateTextureVorn(path), textureDetail);
    preload->Failures.resize(preload->Bundles.size());
    preload->SetAside.resize(preload->Bundles.size());
    std::vector<std::string> held = std::move(paths);
    Append(held, animationPaths);
    Append(held, texturePaths);
    HoldPackages(held);

    const auto finish = Weak(this, [this, preload, assets, done, onError, held] {
        FinishPreload(preload->Bundles, assets, preload->Failures, preload->SetAside, done, onError, held);
    });
    if (preload->Bundles.empty())
        return MainThread::Post(finish);
    WorkGroup& group = *_preloads.emplace_back(std::make_unique<WorkGroup>(
        Vessa::Threading::ThreadService::WorkerPool(), std::numeric_limits<int>::max(), WorkGroup::Begin::Suspended));
    for (std::size_t i = 0; i < preload->Bundles.size(); ++i)
        group.Queue(
            [preload, i, hold = RealTimeHold()] {
                VornBundle& bundle = *preload->Bundles[i];
                bundle.Preload([&](const std::string& assetId) {
                    preload->SetAside[i] = char(SetAsideUnreadable(bundle));
                    preload->Failures[i] = assetId;
                });
            },
            WorkItemPriority::Lowest);
    group.Idle().Add([finish] { MainThread::Post(finish); });
    group.Start();
}

void AssetVornService::FinishPreload(std::vector<Bundle>& bundles, std::size_t assets,
                                     std::vector<std::string>& failures, const std::vector<char>& setAside,
                                     const std::function<void(bool)>& done, const ErrorCallback& onError,
                                     const std::vector<std::string>& held)
{
    std::erase_if(_preloads, [](const std::unique_ptr<WorkGroup>& group) { return group->IsIdle(); });
    // The shipped bundles are asked on the main thread, which owns the game controller: a damaged or lost package is
    // read once more here, rather than left out until the next start.
    for (std::size_t i = 0; i < bundles.size(); ++i)
        if (setAside[i])
            if (Bundle mended = ReadMended(*bundles[i], failures[i]))
                bundles[i] = std::move(mended);
    for (std::size_t i = 0; i < bundles.size(); ++i)
        Remember(bundles[i], i < assets ? _bundles : _textureBundles);
    for (const std::string& assetId : failures)
        if (onError && !assetId.empty())
            onError(assetId);
    const Handle self(this); // which `done` may have destroyed
    if (done)
        done(true);
    if (self)
        ReleasePackages(held);
}

void AssetVornService::OnDestroy()
{
    for (const std::unique_ptr<WorkGroup>& group : _preloads)
        group->Cancel();
    for (const Root& root : _assetPrefabs)
        if (root)
            Destroy(root->GetObject());
    if (_femaleBone)
        Destroy(_femaleBone->GetObject());
    for (const auto& [path, bundle] : _bundles)
        for (const ClipSet& clips : bundle->AnimationClips)
            for (const auto& [layer, clip] : clips)
                Destroy(clip);
    DestroyCaches();
}

}

DESCRIBE(Korrin::Services::AssetVornService)
{
    Base<Component>();
    FIELDS(PreserveVorn);
}
