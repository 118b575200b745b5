/*
 * Finds files by name in the content or save folder, downloads those that are not there, and hands
 * callers a stream, a texture or a plain success flag. The single-file loads end in one overload
 * that either opens the local copy or starts a web request; when the request ends, its body is
 * stored first and then everyone who waited is answered. Loads in flight are kept by name without
 * a lock, so they belong to the main thread, and the list load moves itself there. A record file
 * beside the save lists downloads that have not succeeded, and `ResumeDownload` feeds it back into
 * the same path.
 */
#include "bundles/ResourcesManager.h"
#include "bundles/QoxaBundleUpdateService.h"

#include "device/Device.h"
#include "engine/Application.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/web/WebRequest.h"
#include "foundation/io/StoragePath.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "net/ServerSettings.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"

namespace {

// Renaming it would leave the records of earlier runs unread, so their downloads would not be
// resumed.
constexpr auto RecordFileName = "drdb";

// Given by reference because `OnCreate` registers the manager by assigning through it.
Handle<ResourcesManager>& Current()
{
    static Handle<ResourcesManager> current;
    return current;
}

bool IsAddress(const std::string& name)
{
    return name.find("://") != std::string::npos;
}

/// The local path of a name, or nothing for one that leaves its folder: the content folder, or the save folder for
/// the files kept with the save (a full address is always kept in the content folder).
std::optional<std::string> LocalOf(const std::string& name, bool usePersistentDataPath = false)
{
    // `JoinInside` throws for a name that leaves the folder. Turned into an empty result, a
    // refused name reads as a missing file in `Exists` and `GetStream`, and as a failed load in
    // `LoadFromNetwork`.
    try {
        const bool persistent = usePersistentDataPath && name.find("http") == std::string::npos;
        return Path::JoinInside(persistent ? Device::PersistentDataFolder() : ResourcesManager::LocalPath(),
                                ResourcesManager::RemoveHttp(name));
    } catch (const std::exception& error) {
        Log::Warning("Refused resource {}: {}", name, error.what());
        return std::nullopt;
    }
}

/// A file of the content folder that ships with the game and is gone while it runs (the folder cleared, say) is
/// unpacked again from the shipped bundles, which the server would only send again, and never while offline.
bool PutBackShipped(const std::string& name, bool usePersistentDataPath)
{
    // The shipped bundles fill the content folder by relative name, so neither a file of the save
    // folder nor a full address can come from them.
    if (usePersistentDataPath || IsAddress(name))
        return false;
    // Answers only once the file is back, or cannot be put back, so `Load` may open it straight
    // after a yes.
    return Korrin::Services::QoxaBundleUpdateService::PutBackShipped(name);
}

/// The live servers' files for the live load location, the test server's for every other.
std::string DefaultOnlinePath()
{
    // Both results end in a slash, which `LoadFromNetwork` needs because it appends the name as it
    // stands.
    const auto& settings = Vessa::Net::ServerSettings::Current();
    if (Vessa::Net::HttpRequest::CurrentLoadLocation == Vessa::Net::LoadLocation::Vessa)
        return "http://" + settings.BundleUpdateHost + "/content/qoxa/sources/";
    return "http://" + settings.TestHost + "/content/Projects/Korrin/Korrin/";
}

/// Beside the save: it says what the content folder still lacks.
std::string RecordFile()
{
    return Path::Join(Device::PersistentDataFolder(), RecordFileName);
}

}

// Relies on `OnCreate` having registered the new component by the time `AddComponent` returns,
// which is why the second read of `Current()` gives the manager just made.
Handle<ResourcesManager> ResourcesManager::Instance()
{
    if (!Current())
        SceneObject::Create("ResourcesManager")->AddComponent<ResourcesManager>();
    return Current();
}

// Asks without creating a manager, which `Instance` would do.
bool ResourcesManager::HasInstance()
{
    return static_cast<bool>(Current());
}

// The first manager registers itself and outlives scene changes; a later one destroys its own
// object and leaves the first in place.
void ResourcesManager::OnCreate()
{
    if (Current() && Current() != Handle<ResourcesManager>(this)) {
        Destroy(GetObject());
    } else {
        Current() = Handle<ResourcesManager>(this);
        // Set on the root object, so the manager is kept even when it sits deeper in a tree.
        GetTransform()->Root()->GetObject()->SurvivesSceneLoad = true;
    }
    Current()->OnlinePath = DefaultOnlinePath();
}

std::string ResourcesManager::LocalPath()
{
    return Vessa::IO::StoragePath::Instance()->StreamingAssetsPath();
}

// Looks in the content folder only; a file kept in the save folder is not found here.
bool ResourcesManager::Exists(const std::string& name)
{
    const auto path = LocalOf(name);
    return path && File::Exists(*path);
}

// Leaves the download record alone and does nothing for a refused name.
void ResourcesManager::Delete(const std::string& endPath)
{
    if (const auto path = LocalOf(endPath))
        File::Delete(*path);
}

// Purely local: it neither downloads nor unpacks anything. Gives null for a refused name, a
// missing file and one that cannot be opened, so the result must be checked.
Ptr<Stream> ResourcesManager::GetStream(const std::string& name)
{
    const auto path = LocalOf(name);
    if (!path || !File::Exists(*path)) {
        Log::Warning("No file name: {} in local folder", name);
        return nullptr;
    }
    try {
        return New<FileStream>(*path);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return nullptr;
    }
}

Bytes ResourcesManager::ConvertToByte(Stream& stream)
{
    return stream.ReadToEnd();
}

std::string ResourcesManager::RemoveHttp(const std::string& address)
{
    std::string path = address;
    for (const std::string_view scheme : {"http://", "https://"})
        for (auto found = path.find(scheme); found != std::string::npos; found = path.find(scheme, found))
            path.erase(found, scheme.size());
    return path;
}

Ptr<WebRequest> ResourcesManager::Load(const std::string& name, SimpleCallback callback, ProgressCallback onProgress,
                                       bool usePersistentDataPath)
{
    // The three-parameter lambda selects the `FileCallback` overload; passing the simple callback
    // on would call this same method again.
    return Load(
        name,
        [callback](bool success, const std::string&, const Ptr<Stream>&) {
            if (callback)
                callback(success);
        },
        std::move(onProgress), usePersistentDataPath);
}

Ptr<WebRequest> ResourcesManager::Load(const std::string& name, FileCallback callback, ProgressCallback onProgress,
                                       bool usePersistentDataPath)
{
    return Load({}, name, std::move(callback), std::move(onProgress), usePersistentDataPath);
}

Ptr<WebRequest> ResourcesManager::Load(const std::string& baseUrl, const std::string& name, FileCallback callback,
                                       ProgressCallback onProgress, bool usePersistentDataPath)
{
    // The order matters: unpacking from the shipped bundles is tried only when the file is absent,
    // and the network only when that fails too.
    if (const auto path = LocalOf(name, usePersistentDataPath);
        path && (File::Exists(*path) || PutBackShipped(name, usePersistentDataPath))) {
        OpenLocal(*path, name, std::move(callback));
        // Null means that there is no request to follow or abort. The callback still comes,
        // through `OpenLocal`, but no progress is reported.
        return nullptr;
    }
    return LoadFromNetwork(baseUrl, name, std::move(callback), std::move(onProgress), usePersistentDataPath);
}

/// A file that is there needs no download any more.
void ResourcesManager::OpenLocal(const std::string& path, const std::string& name, FileCallback callback)
{
    RemoveDownloadRecord(name, true);
    // The file is opened inside the handed work, so one that vanishes in between is answered with
    // false and a null stream. The work does not touch the manager and may outlive it.
    Vessa::Net::HandToMainThread([path, name, callback] {
        Ptr<Stream> stream;
        try {
            stream = New<FileStream>(path);
        } catch (const std::exception& error) {
            Log::Warning("Cannot open {}: {}", path, error.what());
        }
        if (callback)
            callback(static_cast<bool>(stream), name, stream);
    });
}

Ptr<WebRequest> ResourcesManager::LoadFromNetwork(const std::string& name, FileCallback callback,
                                                  ProgressCallback onProgress, bool usePersistentDataPath)
{
    return LoadFromNetwork({}, name, std::move(callback), std::move(onProgress), usePersistentDataPath);
}

/// One download for each name, whoever asks; it is recorded until it succeeds, so that a later run can resume it.
Ptr<WebRequest> ResourcesManager::LoadFromNetwork(const std::string& baseUrl, const std::string& name,
                                                  FileCallback callback, ProgressCallback onProgress,
                                                  bool usePersistentDataPath)
{
    const auto path = LocalOf(name, usePersistentDataPath);
    if (!path || name.empty()) {
        // An empty name is refused along with those outside the folder, since it would ask for the
        // bare base address. No entry or record is made for either.
        Vessa::Net::HandToMainThread([callback, name] {
            if (callback)
                callback(false, name, nullptr);
        });
        return nullptr;
    }
    // Indexing creates an empty entry for a new name, so an empty pointer means that nobody is
    // loading it yet. A caller who finds an entry joins that download, with the base address and
    // folder its first caller chose.
    auto& info = _requesting[name];
    if (info) {
        if (callback)
            info->Callbacks.push_back(std::move(callback));
        if (onProgress && info->Request)
            info->Request->Progressed.Add(
                this, [onProgress, name](int64_t received, int64_t expected) { onProgress(name, received, expected); });
        return info->Request;
    }
    info = New<ResourceInfo>();
    if (callback)
        info->Callbacks.push_back(std::move(callback));

    const std::string base = baseUrl.empty() ? (OnlinePath.empty() ? DefaultOnlinePath() : OnlinePath) : baseUrl;
    const std::string url = IsAddress(name) ? name : base + name;
    // The base is recorded as the caller gave it, even when empty, so a resumed download without
    // one uses the `OnlinePath` of that later run.
    AddDownloadRecord({.Key = name, .BaseURL = baseUrl, .Path = name, .TargetPath = url}, true);
    // A failed download leaves its address in the list, so a retry would otherwise add it twice.
    if (std::ranges::find(_downloadingList, url) == _downloadingList.end())
        _downloadingList.push_back(url);

    const auto request = WebRequest::Get(url);
    request->MaxBodySize = MaxDownloadSize;
    // `OnDownloaded` compares this pointer with the request that ended to tell whether the entry
    // is still its own.
    info->Request = request;
    if (onProgress) {
        request->Progressed.Add(
            this, [onProgress, url](int64_t received, int64_t expected) { onProgress(url, received, expected); });
        // Reports 0 of 1 before any data arrives: a share of nothing, without a total of zero to
        // divide by.
        onProgress(url, 0, 1);
    }
    // Attached before `Send`, so that the outcome cannot come before there is a listener.
    request->Completed.Add(
        this, [this, name, target = *path, url](WebRequest& done) { OnDownloaded(name, target, url, done); });
    request->Send();
    return request;
}

/// A failed download keeps its record and its address, so that the next start tries again.
void ResourcesManager::OnDownloaded(const std::string& name, const std::string& path, const std::string& url,
                                    WebRequest& request)
{
    // An aborted download ends a frame later, when a new load of the name may be on its way: that one is not its.
    const auto found = _requesting.find(name);
    if (found == _requesting.end() || found->second->Request.get() != &request)
        return;
    // Held by a copy and erased before anyone is answered: a callback that loads the same name
    // again then starts a new download instead of joining one that has ended.
    const auto info = found->second;
    _requesting.erase(found);
    // An empty answer is no file: stored, it would read as there for ever.
    if (!request.Succeeded() || request.Data().empty()) {
        // Offline every download fails by design; the callers show what they have instead.
        if (Application::Settings().BackendUrl.empty())
            Log::Info("Download of {} skipped while offline", name);
        else
            Log::Warning("Download of {} failed: {} {}", name, request.StatusCode(), request.ErrorText());
        AnswerAll(info, false, name, nullptr);
        return;
    }
    try {
        // The copy is written whole or not at all, so a stopped run never leaves half a file that reads as there.
        Directory::Create(Path::DirectoryName(path));
        if (!File::Exists(path))
            File::WriteAllBytes(path, request.Data());
    } catch (const std::exception& error) {
        // Bytes that arrived but could not be stored count as a failure, and the record stays so
        // that a later run tries again.
        Log::Warning("Cannot store {}: {}", name, error.what());
        AnswerAll(info, false, name, nullptr);
        return;
    }
    // Dropped only after the file is stored. If the run stops in between, the next resume finds
    // the file and merely opens it.
    RemoveDownloadRecord(name, true);
    std::erase(_downloadingList, url);
    AnswerAll(info, true, name, New<MemoryStream>(request.Data()));
}

/// A callback may load or abort other names while it runs.
void ResourcesManager::AnswerAll(const Ptr<ResourceInfo>& info, bool success, const std::string& name,
                                 const Ptr<Stream>& stream)
{
    // The list is emptied before the first call, so each callback runs once and the loop walks a
    // list that no callback can change.
    for (const auto& callback : std::exchange(info->Callbacks, {})) {
        // All callbacks share one stream, and the one before may have read it to the end.
        if (stream)
            stream->SetPosition(0);
        callback(success, name, stream);
    }
}

void ResourcesManager::Load(const Names& baseUrls, const Names& names, SimpleCallback callback,
                            ListProgressCallback onProgress, bool usePersistentDataPath)
{
    const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance();
    if (!dispatcher)
        return LoadList(baseUrls, names, std::move(callback), std::move(onProgress), usePersistentDataPath);
    // The loads in flight belong to the main thread.
    dispatcher->InvokeOrEnqueueOnMainThread([baseUrls, names, callback, onProgress, usePersistentDataPath] {
        // The manager is looked up when the work runs, as the one that queued it may be gone by
        // then.
        if (const auto manager = Current())
            manager->LoadList(baseUrls, names, callback, onProgress, usePersistentDataPath);
    });
}

void ResourcesManager::LoadList(const Names& baseUrls, const Names& names, SimpleCallback callback,
                                ListProgressCallback onProgress, bool usePersistentDataPath)
{
    // Shared by the callbacks of all the files, which keep it alive until the last has run.
    struct Count {
        int64_t Finished = 0;
        bool Success = true;
    };
    const auto count = std::make_shared<Count>();
    const auto total = static_cast<int64_t>(names.size());
    // Without files no callback would ever bring the count to the total, so an empty list is
    // answered here, as a success.
    if (total == 0) {
        Vessa::Net::HandToMainThread([callback] {
            if (callback)
                callback(true);
        });
        return;
    }
    // Bases pair with names by position; names beyond the end of the bases get an empty one and so
    // use `OnlinePath`.
    for (size_t index = 0; index < names.size(); ++index)
        Load(
            index < baseUrls.size() ? baseUrls[index] : std::string(), names[index],
            [count, total, callback, onProgress](bool success, const std::string&, const Ptr<Stream>&) {
                // One failure makes the result false but does not stop the rest. With three names
                // and the second failing, progress reads 1, 2 and 3 of 3, and the callback gets
                // false after the third. A name listed twice counts twice.
                count->Success = count->Success && success;
                ++count->Finished;
                if (onProgress)
                    onProgress(count->Finished, total);
                if (count->Finished == total && callback)
                    callback(count->Success);
            },
            {}, usePersistentDataPath);
}

void ResourcesManager::Load(const Names& names, SimpleCallback callback, ListProgressCallback onProgress,
                            bool usePersistentDataPath)
{
    Load(Names{}, names, std::move(callback), std::move(onProgress), usePersistentDataPath);
}

// Calls back before it returns, unlike the loads above that hand their answer to the main thread.
void ResourcesManager::LoadFromResources(const std::string& name, const FileCallback& callback)
{
    const auto bytes = Resources::LoadBytes(name);
    if (callback)
        callback(bytes.has_value(), name, bytes ? New<MemoryStream>(*bytes) : nullptr);
}

/// Downloads once, then loads what was stored; a failure calls back with no texture.
void ResourcesManager::LoadByWebRequest(const std::string& endPath, TextureCallback callback)
{
    const auto path = LocalOf(endPath);
    if (path && File::Exists(*path)) {
        StartRoutine(GetTexture("file://" + *path, std::move(callback)));
        return;
    }
    LoadFromNetwork({}, endPath,
                    Weak(this, [this, endPath, callback](bool success, const std::string&, const Ptr<Stream>&) {
                        // A success is reported only after the file is stored, so the second call
                        // takes the local branch and does not download again.
                        if (success)
                            LoadByWebRequest(endPath, callback);
                        else if (callback)
                            callback({});
                    }));
}

// The address and callback are taken by value because the routine runs on after its caller has
// returned, when references could dangle.
Routine ResourcesManager::GetTexture(std::string url, TextureCallback callback)
{
    const auto request = WebRequest::Get(url);
    request->MaxBodySize = MaxDownloadSize;
    co_yield request->Send();
    // A failure is logged but does not end the routine, so the callback still gets its answer.
    if (!request->Succeeded())
        Log::Warning("{}", request->ErrorText());
    const Handle<Texture2D> texture = request->ToTexture();
    if (texture)
        texture->SetName(Path::FileName(url));
    if (callback)
        callback(texture);
}

void ResourcesManager::Abort(const std::string& name)
{
    const auto found = _requesting.find(name);
    if (found == _requesting.end())
        return;
    const auto info = found->second;
    // Removed before the request is aborted: its late completion then finds no entry of its own,
    // and a new load of the name can start at once.
    _requesting.erase(found);
    // Whoever asked for the name hears nothing more. The record is kept, so `ResumeDownload` will
    // ask for the file again.
    info->Callbacks.clear();
    if (info->Request)
        info->Request->Abort();
}

/// Files that arrived meanwhile are only opened, which drops their records; the others are downloaded again.
void ResourcesManager::ResumeDownload()
{
    Names bases;
    Names names;
    // Copied out first, because loading a file that is already there removes its record, which
    // would change the table during this loop.
    for (const auto& [key, record] : Records()) {
        bases.push_back(record.BaseURL);
        names.push_back(record.Path);
    }
    if (!names.empty())
        Load(bases, names, {});
}

/// An unreadable file is read as no records: it only says what to fetch again.
OrderedMap<std::string, ResourcesDownloadRecord>& ResourcesManager::Records()
{
    if (_records)
        return *_records;
    // Filled before the file is read, so a missing or unreadable one leaves an empty table and is
    // not read again at each call.
    _records.emplace();
    try {
        const std::string path = RecordFile();
        if (!File::Exists(path))
            return *_records;
        const auto table = Json::TryParse(File::ReadAllText(path));
        if (!table)
            return *_records;
        // One member for each record; a list of them is read too.
        std::vector<Json> items;
        if (table->IsTable())
            for (const auto& member : table->Members())
                items.push_back(member.Value);
        else if (table->IsList())
            items = table->Items();
        for (const Json& item : items) {
            // A record without a text key could not be found or removed later, so it is skipped.
            if (!item.IsTable() || !item["Key"].IsText())
                continue;
            ResourcesDownloadRecord record{.Key = item["Key"].ToString(),
                                           .BaseURL = item["BaseURL"].IsText() ? item["BaseURL"].ToString() : "",
                                           .Path = item["Path"].ToString(),
                                           .TargetPath = item["TargetPath"].ToString()};
            // A path that leaves the content folder is dropped here, so it is neither resumed nor
            // written back by the next save. Of two records with one key, the later wins.
            if (LocalOf(record.Path))
                _records->insert_or_assign(record.Key, record);
        }
    } catch (const std::exception& error) {
        Log::Warning("The download records are not read: {}", error.what());
    }
    return *_records;
}

// A known key keeps its first record, which spares rewriting the file when a recorded download is
// tried again.
void ResourcesManager::AddDownloadRecord(const ResourcesDownloadRecord& record, bool save)
{
    if (Records().contains(record.Key))
        return;
    Records().insert_or_assign(record.Key, record);
    if (save)
        SaveDownloadRecord();
}

// Saves only when something was removed. `OpenLocal` calls this for every local file, and most of
// those writes would change nothing.
void ResourcesManager::RemoveDownloadRecord(const std::string& key, bool save)
{
    if (Records().erase(key) > 0 && save)
        SaveDownloadRecord();
}

void ResourcesManager::SaveDownloadRecord()
{
    // The whole table is written anew each time, with an empty base stored as null, which
    // `Records` reads back as empty text.
    Json table = Json::Table();
    for (const auto& [key, record] : Records())
        table.Set(key, Json::Table({{"Key", record.Key},
                                    {"BaseURL", record.BaseURL.empty() ? Json() : Json(record.BaseURL)},
                                    {"Path", record.Path},
                                    {"TargetPath", record.TargetPath}}));
    try {
        Directory::Create(Path::DirectoryName(RecordFile()));
        File::WriteAllText(RecordFile(), table.Serialize());
    } catch (const std::exception& error) {
        // The records in memory stay as they are, so the next successful save catches up.
        Log::Warning("The download records are not saved: {}", error.what());
    }
}

// Only the address is described; loads in flight last for the run, and the records have their own
// file.
DESCRIBE(ResourcesManager)
{
    Base<Component>();
    FIELDS(OnlinePath);
}
