#include "bundles/QoxaBundleUpdateService.State.h"

#include "bundles/BundleInfoDB.h"
#include "bundles/MainThreadPost.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/update/BundleUpdateServiceDebugLogger.h"
#include "features/settings/AlertView.h"
#include "foundation/config/ApplicationDetails.h"
#include "net/HttpRequest.h"
#include "net/ServerSettings.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "simulation/DialogCharacter.h"
#include "ui/framework/interaction/AlertFactory.h"

namespace Korrin::Services {

using DownloadState = NewBundleDownloadProgress::BundleDownloadState;

namespace {

std::string FolderOf(const std::string& name)
{
    for (const auto& [start, folder] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{{"Furniture", "Furniture"},
                                                                              {"DisplayGraphic", "DisplayGraphic"},
                                                                              {"Wallpaper", "Wallpaper"},
                                                                              {"Accessories", "Props"},
                                                                              {"Cosmetic", "Props"},
                                                                              {"Magazine", "Props"},
                                                                              {"FloorTile", "FloorTile"},
                                                                              {"Shop", "Shop"}})
        if (name.starts_with(start))
            return std::string(folder);
    return {};
}

/// A bundle's id is its first row's; a name the catalogue lacks has 0.
int CatalogueIdOf(const std::string& name)
{
    const auto catalogue = BundleInfoDB::Instance();
    if (!name.ends_with(".bun"))
        return catalogue->GetBundleInfoByFileName(name).BundleInfoId;
    const auto rows = catalogue->GetBundleInfoListByBundleName(name);
    return rows->empty() ? 0 : rows->front().BundleInfoId;
}

void Run(const std::function<void()>& action)
{
    if (action)
        action();
}

/// What every record of a name hears, on the main thread.
void Announce(std::vector<Ptr<NewBundleProgress>> records, bool success, bool isFinal)
{
    MainThreadPost::Later([records = std::move(records), success, isFinal] {
        for (const auto& record : records) {
            if (success) {
                Run(record->OnComplete);
                continue;
            }
            Run(record->OnError);
            if (isFinal)
                Run(record->OnGiveUp);
        }
    });
}

}

void QoxaBundleUpdateService::TellConnectionFailed()
{
    AlertView::Show(AlertFactory::CreateConnectionFailedAlert("4001"));
}

/// The production root serves the first load location; every other location, the test root.
std::string QoxaBundleUpdateService::GetDownloadUrl(const std::string& name) const
{
    const auto settings = Vessa::Net::ServerSettings::Current();
    const bool isProduction = Vessa::Net::HttpRequest::CurrentLoadLocation == Vessa::Net::LoadLocation::Vessa;
    const std::string root = "http://" + (isProduction ? settings.BundleUpdateHost : settings.TestHost) + "/content/";
    std::string version = "0.0";
    try {
        const auto numbers = Vessa::ApplicationDetails::CurrentDetails()->GetApplicationVersion();
        version = fmt::format("{}.{}", numbers.at(0), numbers.at(1));
    } catch (const std::exception& error) {
        Log::Error("No application version for the download of {}, so it goes by {}: {}", name, version, error.what());
    }
    const std::string hash = _state->Library && _state->Library->nbus ? _state->Library->nbus->VersionHash() : "";
    const std::string furniturePath = NewBundleUpdateService::FurnitureDownloadPath();
    if (name.ends_with(".bun"))
        return root + fmt::format("{}qoxa/bundles/{}/{}/{}", isProduction ? "" : "Download/", version, hash, name);
    if (name.ends_with(".assetbundle"))
        return root + (isProduction
                           ? fmt::format("qoxa/AssetBundles/{}/{}", furniturePath, name)
                           : fmt::format("Projects/Korrin/Korrin/{}/{}/{}", furniturePath, FolderOf(name), name));
    if (isProduction)
        return root + "qoxa/sources/" + name;
    if (Strings::Contains(name, "ChicChoice") || Strings::Contains(name, "Occasions") ||
        Strings::Contains(name, "RewardDealSet"))
        return root + "Projects/Korrin/Korrin/" + name;
    return root + "Projects/Korrin/Korrin/StreamingAssets/" + name;
}

void QoxaBundleUpdateService::DownloadBundleByTag(const std::string& tag, const Ptr<NewBundleProgress>& progress,
                                                  bool forceDownload)
{
    const auto rows = BundleInfoDB::Instance()->GetBundleInfosByTag(tag);
    Names names;
    const auto add = [&](const std::string& name) {
        if (!name.empty() && std::ranges::find(names, name) == names.end())
            names.push_back(name);
    };
    for (const auto& row : *rows) {
        if (forceDownload) {
            UserBundleDownloadInfoController::Instance()->UpdateRecord(row.FileName, {},
                                                                       UserBundleHistoryStatus::Outdated);
            add(row.BundleName);
            continue;
        }
        {
            const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
            if (std::ranges::find(names, row.BundleName) != names.end() ||
                _state->CurrentNames.contains(row.BundleName) || _state->CurrentNames.contains(row.FileName))
                continue;
        }
        const auto outdated = NewBundleUpdateService::GetOutdatedBundleZipName(row.BundleName, row.FileName);
        for (const auto& name : outdated)
            add(name);
        if (outdated.empty()) {
            const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
            _state->CurrentNames.insert(row.BundleName);
            _state->CurrentNames.insert(row.FileName);
        }
    }
    if (names.empty()) {
        if (progress)
            Announce({progress}, true, false);
        return;
    }
    for (const auto& name : names)
        DownloadBundleByBundleFileInfo(name, progress);
}

void QoxaBundleUpdateService::DownloadBundleByTags(const Names& tags, const Ptr<NewBundleProgress>& progress)
{
    const auto combined = New<NewBundleProgress>();
    const WeakPtr<NewBundleProgress> weakCombined = combined;
    const auto self = Self(this);
    combined->OnError = [progress] {
        if (progress)
            Run(progress->OnError);
    };
    combined->OnGiveUp = [progress] {
        if (progress)
            Run(progress->OnGiveUp);
    };
    combined->OnProgressChanged = [progress](float fraction) {
        if (progress && progress->OnProgressChanged)
            progress->OnProgressChanged(fraction);
    };
    combined->OnComplete = [self, tags, progress, weakCombined] {
        const auto library = self->_state->Library;
        const auto record = weakCombined.lock();
        if (!record || !library || !library->nbus || !library->nbus->IsBundleDownloadedByTags(tags) ||
            record->ExcutedCallback.exchange(true))
            return;
        if (progress)
            Run(progress->OnComplete);
    };
    for (const auto& tag : tags)
        DownloadBundleByTag(tag, combined, false);
}

QoxaBundleUpdateService::TagToDownload
QoxaBundleUpdateService::GetTagToDownload(const std::string& tag, int level, bool forceDownload, bool checkedHistory)
{
    const std::lock_guard lock(_state->TagBatchLock);
    auto& current = _state->CurrentTag;
    current.Tag = tag;
    current.Level = level;
    current.ForceDownload = forceDownload;
    current.CheckedHistory = checkedHistory;
    return current;
}

/// A name is fetched once at a time; every record that asks for it while it is on its way hears the one outcome,
/// and a record that asks for a name already fetched hears at once.
void QoxaBundleUpdateService::DownloadBundleByBundleFileInfo(const std::string& name,
                                                             const Ptr<NewBundleProgress>& progress)
{
    const auto record = progress ? progress : New<NewBundleProgress>();
    const auto library = _state->Library;
    if (name.empty() || !Vessa::Net::HttpRequest::IsInternetConnectionAvailable() || !library || !library->nbus)
        return Announce({record}, false, true);
    try {
        // Names come from the catalogue and from other players: none may lead out of the content folder.
        Path::JoinInside(library->Folders.Content, name);
        library->nbus->TemporaryPathOf(library->nbus->VersionHash(), name);
    } catch (const std::exception& error) {
        Log::Warning("Refused download of {}: {}", name, error.what());
        return Announce({record}, false, true);
    }
    // A catalogue row with a negative id stands for no file: there is nothing to fetch.
    if (CatalogueIdOf(name) < 0) {
        Log::Info("why null:{}", name);
        return Announce({record}, true, false);
    }
    if (Strings::Contains(name, "bundle_info")) {
        UserBundleDownloadInfoController::Instance()->RemoveRecord(name);
        NewBundleUpdateService::SaveToHistory(name);
        return Announce({record}, true, false);
    }

    // Nothing is posted to the main thread, nor any download begun, under the lock: the main thread's queue holds its
    // own lock through every turn, and a turn may take this one.
    enum class Next { Announce, Wait, Start } next;
    // A record that joins a fetch under way, or one already ended, hears how far it has come: the reports before it
    // joined did not reach it.
    float reached = 0;
    {
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        auto& fetch = _state->NewBundleDownloadProgressDict[name];
        const bool isUnderWay = fetch && fetch->Progress.DownloadState != DownloadState::DownloadError &&
                                fetch->Progress.DownloadState != DownloadState::Outdated;
        if (fetch && fetch->Progress.DownloadState == DownloadState::Complete) {
            next = Next::Announce;
            reached = 1;
        } else {
            next = isUnderWay ? Next::Wait : Next::Start;
            if (next == Next::Start)
                fetch = New<Fetch>();
            else
                reached = fetch->Progress.Progress;
            fetch->Waiting.push_back(record);
        }
    }
    if (reached > 0 && record->OnProgressChanged)
        MainThreadPost::Later([record, reached] { record->OnProgressChanged(reached); });
    if (next == Next::Announce)
        Announce({record}, true, false);
    else if (next == Next::Start)
        StartFetch(name);
}

void QoxaBundleUpdateService::StartFetch(const std::string& name)
{
    const auto library = _state->Library;
    const auto& updater = library->nbus;
    const std::string url = GetDownloadUrl(name);
    const std::string temporary = updater->TemporaryPathOf(updater->VersionHash(), name);
    const auto self = Self(this);
    const auto onProgress = [self, name](float fraction) { self->OnFetchProgress(name, fraction); };
    bool isQueued = false;
    if (name.ends_with(".bun")) {
        isQueued = updater->DownloadAndExtractFiles(
            url, temporary, library->Folders.Content, [self, name](bool success) { self->OnFetchEnded(name, success); },
            onProgress);
    } else {
        const std::string destination = Path::JoinInside(library->Folders.Content, name);
        isQueued = updater->DownloadFile(
            url, temporary,
            [self, name, temporary, destination](bool success) {
                if (!success)
                    Log::Warning("not success!!");
                // A file that cannot be put in its place is no download.
                if (success)
                    try {
                        Directory::Create(Path::DirectoryName(destination));
                        File::Replace(temporary, destination);
                    } catch (const std::exception& error) {
                        Log::Warning("Cannot place {}: {}", name, error.what());
                        success = false;
                    }
                self->OnFetchEnded(name, success);
            },
            onProgress);
    }
    if (!isQueued)
        EndFetch(name, false);
}

void QoxaBundleUpdateService::DownloadAssetVorn()
{
    const auto library = _state->Library;
    if (!library || !library->nbus)
        return;
    const std::string name = AssetVornBundle;
    const auto settings = Vessa::Net::ServerSettings::Current();
    const std::string url = fmt::format("http://{}/content/Download/qoxa/bundles/{}", settings.TestHost, name);
    const std::string temporary = library->nbus->TemporaryPathOf(library->nbus->VersionHash(), name);
    try {
        Directory::Create(Path::DirectoryName(temporary));
    } catch (const std::exception& error) {
        Log::Warning("No folder for {}: {}", name, error.what());
        return;
    }
    if (!library->nbus->DownloadAndExtractFiles(url, temporary, library->Folders.Content, [](bool) {}))
        Log::Warning("{} is not fetched: the downloads have shut down", name);
}

void QoxaBundleUpdateService::UpdateThreadPoolsSetting()
{
    if (const auto library = _state->Library; library && library->nbus)
        library->nbus->UpdateThreadPoolsSetting();
}

void QoxaBundleUpdateService::OnFetchProgress(const std::string& name, float fraction)
{
    std::vector<Ptr<NewBundleProgress>> waiting;
    {
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        const auto found = _state->NewBundleDownloadProgressDict.find(name);
        if (found == _state->NewBundleDownloadProgressDict.end())
            return;
        found->second->Progress.Progress = fraction;
        found->second->Progress.DownloadState = fraction > 0 ? DownloadState::Downloading : DownloadState::Queued;
        waiting = found->second->Waiting;
    }
    MainThreadPost::Later([waiting, fraction] {
        for (const auto& record : waiting)
            if (record->OnProgressChanged)
                record->OnProgressChanged(fraction);
    });
}

void QoxaBundleUpdateService::OnFetchEnded(const std::string& name, bool success)
{
    if (success) {
        try {
            UserBundleDownloadInfoController::Instance()->RemoveRecord(name);
            NewBundleUpdateService::SaveToHistory(name);
        } catch (const std::exception& error) {
            Log::Exception(error);
            success = false;
        }
    }
    // A bundle is fetched again for the records that have retries left; the count is the record's, so that a record
    // shared by several bundles stops after that many retries in all.
    std::vector<Ptr<NewBundleProgress>> retrying;
    std::vector<Ptr<NewBundleProgress>> givingUp;
    {
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        const auto found = _state->NewBundleDownloadProgressDict.find(name);
        if (!success && name.ends_with(".bun") && found != _state->NewBundleDownloadProgressDict.end() &&
            Vessa::Net::HttpRequest::IsInternetConnectionAvailable()) {
            for (const auto& record : found->second->Waiting)
                if (record->RetryCount >= State::MaxBundleRetries)
                    givingUp.push_back(record);
                else {
                    ++record->RetryCount;
                    retrying.push_back(record);
                }
            if (!retrying.empty())
                found->second->Waiting = retrying;
        }
    }
    if (retrying.empty())
        return EndFetch(name, success);
    Announce(givingUp, false, true);
    Announce(retrying, false, false);
    Vessa::WebService::BundleUpdateServiceDebugLogger::LogBreadCrumbs("Download fail , call DownloadBundle , tag:" +
                                                                      name);
    StartFetch(name);
}

void QoxaBundleUpdateService::EndFetch(const std::string& name, bool success)
{
    std::vector<Ptr<NewBundleProgress>> waiting;
    {
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        const auto found = _state->NewBundleDownloadProgressDict.find(name);
        if (found == _state->NewBundleDownloadProgressDict.end())
            return;
        found->second->Progress.DownloadState = success ? DownloadState::Complete : DownloadState::DownloadError;
        found->second->Progress.Progress = success ? 1 : found->second->Progress.Progress;
        waiting = std::exchange(found->second->Waiting, {});
    }
    Announce(waiting, success, true);
}

/// Each name is asked for once; `done` runs once, when the last has come.
void QoxaBundleUpdateService::DownloadAll(const Names& names, std::function<void(const Names&)> onGiveUp,
                                          std::function<void(float)> onShare, Action done)
{
    struct Round {
        std::set<std::string> Missing;
        size_t Total = 0;
        bool HasFailed = false;
    };
    const auto round = std::make_shared<Round>();
    round->Missing = {names.begin(), names.end()};
    round->Total = round->Missing.size();
    if (round->Missing.empty()) {
        if (done)
            MainThreadPost::Later(done);
        return;
    }
    // In the caller's order, each name once: the first asked is the first queued.
    std::set<std::string> asked;
    for (const auto& name : names) {
        if (!asked.insert(name).second)
            continue;
        const auto record = New<NewBundleProgress>();
        record->OnComplete = [round, name, onShare, done] {
            if (!round->Missing.erase(name))
                return;
            if (onShare)
                onShare(static_cast<float>(round->Total - round->Missing.size()) / static_cast<float>(round->Total));
            if (round->Missing.empty() && done)
                done();
        };
        record->OnGiveUp = [round, onGiveUp] {
            if (onGiveUp && !std::exchange(round->HasFailed, true))
                onGiveUp(Names(round->Missing.begin(), round->Missing.end()));
        };
        DownloadBundleByBundleFileInfo(name, record);
    }
}

void QoxaBundleUpdateService::OfferRetry(const Names& missing, std::function<void(float)> onShare, Action done)
{
    AlertView::Show(
        AlertFactory::CreateConnectionFailedAlert("5001"), Weak(this, [this, missing, onShare, done](const auto&) {
            DownloadAll(missing,
                        Weak(this, [this, onShare, done](const Names& left) { OfferRetry(left, onShare, done); }),
                        onShare, done);
        }));
}

void QoxaBundleUpdateService::DownloadMssingFileByNameList(const Names& fileList, const Ptr<DialogCharacter>& character,
                                                           Action callback)
{
    Names needed;
    for (const auto& name : fileList)
        if (!IsFileDownloaded(name))
            needed.push_back(name);
    if (needed.empty())
        return MainThreadPost::Later([character, callback] {
            if (character) {
                character->IsAllItemsDownloaded = true;
                character->DownloadProgress = 1;
            }
            Run(callback);
        });
    DownloadAll(
        needed, {},
        [character](float share) {
            if (character)
                character->DownloadProgress = share;
        },
        [character, callback] {
            if (character)
                character->IsAllItemsDownloaded = true;
            Run(callback);
        });
}

/// The older updater fetches the tags of the files it lacks, and the figure follows their one progress.
int QoxaBundleUpdateService::DownloadTagsOfFiles(const Names& files, const Ptr<DialogCharacter>& character)
{
    const auto library = _state->Library;
    if (!library)
        return 0;
    Names tags;
    for (const auto& path : files) {
        // The library knows its files by name alone.
        const std::string name = Path::FileName(path);
        if (library->HaveFile(name))
            continue;
        for (auto& tag : library->GetTags(name))
            if (std::ranges::find(tags, tag) == tags.end())
                tags.push_back(std::move(tag));
    }
    if (tags.empty())
        return 0;
    library->DownloadBundle(tags);
    if (character)
        character->BundleDownloadProgress = library->GetBundleDownloadProgress(tags);
    return static_cast<int>(tags.size());
}

}
