#include "bundles/update/BundleFileQueue.h"

#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/update/BundleDownloadRequest.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Json.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <algorithm>
#include <thread>

namespace Vessa::WebService {

std::string BundleFileQueue::TypeName(BundleTypes type)
{
    using enum BundleTypes;
    switch (type) {
    case Initial: return "initial";
    case Common: return "common";
    case Level: return "level";
    case Special: return "special";
    case Outdated: return "outdated";
    }
    return {};
}

void BundleFileQueue::SetService(WeakPtr<ParallelBundleUpdateService> service)
{
    const std::lock_guard lock(_serviceMutex);
    _service = std::move(service);
}

Ptr<ParallelBundleUpdateService> BundleFileQueue::Service() const
{
    const std::lock_guard lock(_serviceMutex);
    return _service.lock();
}

Ptr<BundleFileInfo> BundleFileQueue::Find(const std::string& fileName) const
{
    const auto service = Service();
    return service ? service->Package()->GetBundleInfo(fileName) : nullptr;
}

Ptr<BundleFileDownloadProgress> BundleFileQueue::Record(const std::string& fileName) const
{
    const auto service = Service();
    return service ? service->FileProgresses->GetOrCreate(fileName, nullptr) : nullptr;
}

void BundleFileQueue::ActivateBundleTypes(const std::vector<std::string>& bundleTypes)
{
    const std::lock_guard lock(_activatedMutex);
    for (const auto& type : bundleTypes)
        if (std::ranges::find(_activated, type) == _activated.end())
            _activated.push_back(type);
}

bool BundleFileQueue::IsBundleTypeActivated(const std::string& bundleType) const
{
    const std::lock_guard lock(_activatedMutex);
    return std::ranges::find(_activated, bundleType) != _activated.end();
}

std::vector<std::string> BundleFileQueue::ActivatedBundleTypes() const
{
    const std::lock_guard lock(_activatedMutex);
    return _activated;
}

void BundleFileQueue::GiveOrderId(BundleFileDownloadProgress& record, int order)
{
    if (record.OrderId != 0)
        return;
    if (order != 0) {
        record.OrderId = order;
        _enqueueOrderId = std::max(_enqueueOrderId, order);
    } else
        record.OrderId = ++_enqueueOrderId;
}

void BundleFileQueue::EnqueueBundleFile(const BundleFileInfo& info, bool autoSave, bool forceDownload, int order)
{
    EnqueueBundleFile(info.Name, autoSave, forceDownload, order);
}

void BundleFileQueue::EnqueueBundleFile(const std::string& fileName, bool autoSave, bool forceDownload, int order)
{
    {
        const std::lock_guard names(_namesMutex);
        if (!_names)
            return;
    }
    const auto record = Record(fileName);
    if (!record || (!forceDownload && record->State() == ProgressState::Complete))
        return;
    const std::lock_guard lines(_linesMutex);
    GiveOrderId(*record, order);
    record->ResetProgress();
    record->SetState(ProgressState::Queued);
    const std::lock_guard names(_namesMutex);
    if (!_names || std::ranges::find(*_names, fileName) != _names->end())
        return;
    _names->push_back(fileName);
    EnqueueBundleFileDownloadProgress(fileName);
    if (autoSave)
        SaveBundleFileDownloadQueue();
}

void BundleFileQueue::EnqueueBundleFileDownloadProgress(const std::string& fileName)
{
    const auto info = Find(fileName);
    if (!info) {
        Log::Warning("bundle file info not found : {0}", fileName);
        return;
    }
    const auto record = Record(fileName);
    const std::lock_guard lines(_linesMutex);
    GiveOrderId(*record, 0);
    for (auto& [type, line] : _lines)
        if (info->ContainsType(type) && std::ranges::find(line, record) == line.end())
            line.push_back(record);
}

bool BundleFileQueue::DequeueBundleFile(const BundleFileInfo& info, bool autoSave, ProgressState state)
{
    return DequeueBundleFile(info.Name, autoSave, state);
}

bool BundleFileQueue::DequeueBundleFile(const std::string& fileName, bool autoSave, ProgressState state)
{
    const std::lock_guard names(_namesMutex);
    if (!_names)
        return false;
    if (const auto record = Record(fileName))
        record->SetState(state);
    const auto found = std::ranges::find(*_names, fileName);
    const bool wasQueued = found != _names->end();
    if (wasQueued)
        _names->erase(found);
    if (autoSave)
        SaveBundleFileDownloadQueue();
    Log::Info("Files Remaining for download:{}", _names->size());
    return wasQueued;
}

Ptr<BundleFileInfo> BundleFileQueue::GetNextBundleFile(const std::vector<BundleTypes>& acceptedBundleTypes,
                                                       std::optional<ProgressState> newState)
{
    const std::lock_guard lines(_linesMutex);
    for (const BundleTypes accepted : acceptedBundleTypes) {
        const std::string type = TypeName(accepted);
        if (!IsBundleTypeActivated(type))
            continue;
        const auto entry = std::ranges::find(_lines, type, &std::pair<std::string, Line>::first);
        if (entry == _lines.end())
            continue;
        auto& line = entry->second;
        while (!line.empty()) {
            const auto record = line.front();
            line.pop_front();
            // Entries go stale when a file is taken through another type, completes or fails meanwhile.
            if (!record || record->State() != ProgressState::Queued)
                continue;
            const auto info = Find(record->FileName);
            if (!info)
                continue;
            if (newState)
                record->SetState(*newState);
            Log::Info("GetNextBundle returning:{}", record->FileName);
            return info;
        }
    }
    return nullptr;
}

/// The higher priority first when both files are listed and their priorities differ, else the lower order number;
/// two with the same number keep the order they had.
void BundleFileQueue::SortNames(std::vector<std::string>& names) const
{
    const auto service = Service();
    if (!service)
        return;
    const auto& package = service->Package();
    std::vector<std::pair<std::string, Ptr<BundleFileDownloadProgress>>> records;
    for (const auto& name : names)
        records.emplace_back(name, Record(name));
    std::ranges::stable_sort(records, [&](const auto& a, const auto& b) {
        return CompareBundleFileDownloadProgress(*a.second, *b.second, package.get()) < 0;
    });
    names.clear();
    for (const auto& [name, record] : records)
        names.push_back(name);
}

BundleFileQueue::Files BundleFileQueue::GetQueuedBundleFiles()
{
    const std::lock_guard names(_namesMutex);
    if (!_names)
        return {};
    SortNames(*_names);
    Files files;
    for (const auto& name : *_names)
        if (const auto info = Find(name))
            files.push_back(info);
    return files;
}

std::vector<std::string> BundleFileQueue::QueuedNames() const
{
    const std::lock_guard names(_namesMutex);
    return _names ? *_names : std::vector<std::string>{};
}

int BundleFileQueue::EnqueueOrderId() const
{
    const std::lock_guard lines(_linesMutex);
    return _enqueueOrderId;
}

void BundleFileQueue::SortQueuedBundleFiles()
{
    const auto service = Service();
    if (!service)
        return;
    const auto history = service->History();
    const std::lock_guard lines(_linesMutex);
    const std::lock_guard names(_namesMutex);
    if (!_names)
        return;
    std::vector<std::string> sorted = *_names;
    for (const auto& name : history->FileNames())
        if (std::ranges::find(sorted, name) == sorted.end())
            sorted.push_back(name);
    SortNames(sorted);
    for (auto& [type, line] : _lines)
        line.clear();
    _names->clear();
    for (const auto& name : sorted) {
        const auto info = Find(name);
        const auto held = history->GetMd5(name);
        const bool isCurrent = info && held && *held == info->Md5;
        if (!info || isCurrent) {
            if (CanRequeue(Record(name)->State()))
                EnqueueBundleFile(name, false, false, 0);
        } else
            EnqueueBundleFile(name, false, false, 0);
    }
}

bool BundleFileQueue::CanRequeue(ProgressState state)
{
    return state != ProgressState::Moving && state != ProgressState::Complete;
}

void BundleFileQueue::ReplaceBundleFileDownloadState(ProgressState findState, ProgressState replaceState,
                                                     bool activatedBundleTypesOnly)
{
    Files selected;
    for (const auto& info : GetQueuedBundleFiles()) {
        if (Record(info->Name)->State() != findState)
            continue;
        if (activatedBundleTypesOnly) {
            const auto activated = ActivatedBundleTypes();
            if (std::ranges::none_of(activated, [&](const auto& type) { return info->ContainsType(type); }))
                continue;
        }
        selected.push_back(info);
    }
    if (selected.empty())
        return;
    for (const auto& info : selected) {
        Record(info->Name)->SetState(replaceState);
        if (replaceState == ProgressState::Queued)
            EnqueueBundleFile(info->Name, false, false, 0);
    }
    SortQueuedBundleFiles();
    SaveBundleFileDownloadQueue();
}

void BundleFileQueue::ResetBundleFileQueue()
{
    {
        const std::lock_guard names(_namesMutex);
        _names = std::vector<std::string>{};
    }
    if (const auto service = Service()) {
        service->InitialBundleDownloadProgress->Reset();
        service->UpdatedBundleDownloadProgress->Reset();
        service->InitialDownloadDownloadProgress->Reset();
    }
}

void BundleFileQueue::MarkOutdated(BundleFileInfo& info)
{
    if (info.ContainsType(OutdatedType))
        return;
    auto types = info.Types.Get().value_or(std::vector<std::string>{});
    types.push_back(OutdatedType);
    info.Types = std::move(types);
}

/// The initial files that are not on the device, and the files that the history holds in another version.
void BundleFileQueue::SearchBundleFilesForInitialDownload()
{
    try {
        const auto service = Service();
        if (!service)
            return;
        std::vector<std::string> outdatedBefore;
        for (const auto& name : QueuedNames())
            if (const auto info = Find(name); info && info->ContainsType(OutdatedType))
                outdatedBefore.push_back(name);
        const auto& package = service->Package();
        package->Load();
        ResetBundleFileQueue();
        service->RequestManager->Reset();
        const auto history = service->History();
        const auto isCurrent = [&](const BundleFileInfo& info) {
            const auto held = history->GetMd5(info.Name);
            return held && *held == info.Md5;
        };
        for (const auto& info : package->GetInitialBundles()) {
            service->InitialDownloadDownloadProgress->Add(*info, history);
            service->InitialBundleDownloadProgress->Add(*info, history);
            if (!isCurrent(*info) || Record(info->Name)->State() != ProgressState::Complete)
                EnqueueBundleFile(info->Name, false, false, 0);
        }
        const auto queueOutdated = [&](BundleFileInfo& info, bool force) {
            MarkOutdated(info);
            service->InitialDownloadDownloadProgress->Add(info, history);
            service->UpdatedBundleDownloadProgress->Add(info, history);
            EnqueueBundleFile(info.Name, false, force, 0);
        };
        for (const auto& name : history->FileNames()) {
            const auto info = Find(name);
            if (info && !isCurrent(*info))
                queueOutdated(*info, info->ContainsType("initial"));
        }
        for (const auto& name : outdatedBefore) {
            const auto info = Find(name);
            if (!info) {
                Log::Info("2.Unable to find outdated bundle file:{}", name);
                continue;
            }
            if (!isCurrent(*info))
                queueOutdated(*info, false);
        }
        for (const auto& progress : {service->InitialDownloadDownloadProgress, service->InitialBundleDownloadProgress,
                                     service->UpdatedBundleDownloadProgress}) {
            progress->BundleFilesAddingComplete();
            progress->StartTrackStateChange();
        }
        SaveBundleFileDownloadQueue();
    } catch (const std::exception& error) {
        Log::Error("The initial download could not be searched: {}", error.what());
    }
}

void BundleFileQueue::SearchBundleFilesForBackgroundDownload()
{
    const auto service = Service();
    if (!service)
        return;
    const auto history = service->History();
    for (const auto& info : service->Package()->GetBundlesByType("common", false)) {
        const auto held = history->GetMd5(info->Name);
        if (!held || *held != info->Md5 || Record(info->Name)->State() != ProgressState::Complete)
            EnqueueBundleFile(info->Name, false, false, 0);
    }
    SaveBundleFileDownloadQueue();
}

std::string BundleFileQueue::GetQueuePath(const std::string& tag) const
{
    const auto service = Service();
    if (!service)
        return {};
    return Path::Join(service->Folders.SecureDocuments,
                      fmt::format(fmt::runtime(BundleQueueFileNameFormat), service->GetPackageName(tag)));
}

std::string BundleFileQueue::GetQueuePath() const
{
    const auto service = Service();
    if (!service)
        return {};
    const std::string& bundleName = service->BundleName();
    return GetQueuePath(bundleName.empty() ? BundleUpdateService::DefaultTag : bundleName);
}

void BundleFileQueue::LoadBundleFileDownloadQueue()
{
    const std::string path = GetQueuePath();
    if (path.empty() || !File::Exists(path))
        return;
    std::string text;
    try {
        text = File::ReadAllText(path);
    } catch (const std::exception& error) {
        Log::Warning("The bundle queue file cannot be read: {}", error.what());
        return;
    }
    if (text.empty())
        return;
    const auto parsed = Json::TryParse(text);
    {
        const std::lock_guard names(_namesMutex);
        _names = std::vector<std::string>{};
    }
    if (!parsed || !parsed->IsList())
        return;
    for (const auto& item : parsed->Items()) {
        std::string name = item.ToString();
        if (name.starts_with('*')) {
            name.erase(0, 1);
            if (const auto info = Find(name))
                MarkOutdated(*info);
        }
        EnqueueBundleFile(name, false, false, 0);
    }
}

std::string BundleFileQueue::QueueText(const std::vector<std::string>& names) const
{
    Json list = Json::List();
    for (const auto& name : names) {
        const auto info = Find(name);
        if (!info) {
            Log::Info("Unabvle to get bundle info for::{}", name);
            continue;
        }
        list.Add(info->ContainsType(OutdatedType) ? "*" + name : name);
    }
    return list.Serialize(Json::Layout::Indented);
}

void BundleFileQueue::SaveBundleFileDownloadQueue()
{
    try {
        const std::string path = GetQueuePath();
        if (path.empty())
            return;
        const std::lock_guard names(_namesMutex);
        File::WriteAllText(path, QueueText(_names ? *_names : std::vector<std::string>{}));
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
        Log::Error("Exception while handling the bundle queue file!!!");
    }
}

void BundleFileQueue::SaveBundleFileDownloadQueue_Old()
{
    constexpr int Attempts = 10;
    while (IsSaveBundleFileDownloadQueue.exchange(true))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ScopeExit done([this] { IsSaveBundleFileDownloadQueue = false; });
    std::vector<std::string> copy;
    {
        const std::lock_guard names(_namesMutex);
        if (_names)
            copy = *_names;
    }
    const std::string path = GetQueuePath();
    if (path.empty())
        return;
    for (int attempt = 1;; ++attempt) {
        try {
            File::WriteAllText(path, QueueText(copy));
            return;
        } catch (const std::exception& error) {
            Log::Warning("The bundle queue file was not written, attempt {}: {}", attempt, error.what());
            if (attempt == Attempts) {
                Log::Warning("The bundle queue file was given up after {} attempts: {}", Attempts, error.what());
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void BundleFileQueue::Dispose()
{
    const std::lock_guard lines(_linesMutex);
    const std::lock_guard names(_namesMutex);
    _names.reset();
    for (auto& [type, line] : _lines)
        line.clear();
}

}
