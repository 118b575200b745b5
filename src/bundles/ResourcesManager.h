#pragma once

#include "engine/scene/Component.h"
#include "runtime/Bytes.h"
#include "runtime/OrderedMap.h"

class Stream;
class Texture2D;
class WebRequest;

/// A download that has not succeeded yet, kept for the next start.
struct ResourcesDownloadRecord {
    std::string Key;
    /// Empty for the usual place.
    std::string BaseURL;
    std::string Path;
    std::string TargetPath;
};

/// Hands out loose content files, such as pictures, by their path in the content folder or by a whole address. A file
/// that is not on the device is downloaded and kept. Every load calls back once, in a later frame, unless it is
/// aborted. Main thread only, but for the list loads. The first scene holds one; a second destroys its own object.
class ResourcesManager : public Component {
public:
    using Names = std::vector<std::string>;
    /// The stream is empty after a failure.
    using FileCallback = std::function<void(bool success, const std::string& name, const Ptr<Stream>& stream)>;
    using SimpleCallback = std::function<void(bool success)>;
    using ProgressCallback = std::function<void(const std::string& name, int64_t received, int64_t expected)>;
    using ListProgressCallback = std::function<void(int64_t finished, int64_t total)>;
    using TextureCallback = std::function<void(const Handle<Texture2D>&)>;

    /// Made on first use in a scene that has none.
    static Handle<ResourcesManager> Instance();
    static bool HasInstance();

    /// Where files come from when the caller names no base address: set when the manager is made, by the load
    /// location of the requests.
    std::string OnlinePath;
    /// The most that one downloaded file may hold: its pictures are a few hundred kilobytes.
    static constexpr int64_t MaxDownloadSize = 32 * 1024 * 1024;

    /// These give the request, or nothing when there is no download.
    Ptr<WebRequest> Load(const std::string& name, SimpleCallback callback, ProgressCallback onProgress = {},
                         bool usePersistentDataPath = false);
    Ptr<WebRequest> Load(const std::string& name, FileCallback callback, ProgressCallback onProgress = {},
                         bool usePersistentDataPath = false);
    Ptr<WebRequest> Load(const std::string& baseUrl, const std::string& name, FileCallback callback,
                         ProgressCallback onProgress = {}, bool usePersistentDataPath = false);
    /// Always asks the server; a file that is on the device stays as it is.
    Ptr<WebRequest> LoadFromNetwork(const std::string& name, FileCallback callback, ProgressCallback onProgress = {},
                                    bool usePersistentDataPath = false);
    Ptr<WebRequest> LoadFromNetwork(const std::string& baseUrl, const std::string& name, FileCallback callback,
                                    ProgressCallback onProgress = {}, bool usePersistentDataPath = false);
    /// Succeeds when all do. A name without a base address, or with an empty one, comes from the usual place. Called
    /// from another thread, the loads start on the main thread.
    void Load(const Names& baseUrls, const Names& names, SimpleCallback callback, ListProgressCallback onProgress = {},
              bool usePersistentDataPath = false);
    void Load(const Names& names, SimpleCallback callback, ListProgressCallback onProgress = {},
              bool usePersistentDataPath = false);
    /// From the built-in resources, inside the call.
    static void LoadFromResources(const std::string& name, const FileCallback& callback);

    /// The caller owns the texture, which is empty after a failure.
    void LoadByWebRequest(const std::string& endPath, TextureCallback callback);
    Routine GetTexture(std::string url, TextureCallback callback);

    static std::string LocalPath();
    static bool Exists(const std::string& name);
    static void Delete(const std::string& endPath);
    /// Empty, with a warning, when the file is missing.
    static Ptr<Stream> GetStream(const std::string& name);
    static std::string RemoveHttp(const std::string& address);
    /// What is left of the stream, from where it stands.
    static Bytes ConvertToByte(Stream& stream);

    /// Stops the download of that name, and drops all who wait for it.
    void Abort(const std::string& name);
    /// The addresses whose download has not succeeded.
    const Names& DownloadList() const { return _downloadingList; }
    const OrderedMap<std::string, ResourcesDownloadRecord>& DownloadRecordDic() { return Records(); }
    /// A record of a key that is there already is ignored.
    void AddDownloadRecord(const ResourcesDownloadRecord& record, bool save);
    void RemoveDownloadRecord(const std::string& key, bool save);
    /// Writes every record, over the file there.
    void SaveDownloadRecord();
    /// Starts the downloads that earlier runs did not finish.
    void ResumeDownload();

private:
    struct ResourceInfo {
        std::vector<FileCallback> Callbacks;
        Ptr<WebRequest> Request;
    };

    void OnCreate() override;
    void LoadList(const Names& baseUrls, const Names& names, SimpleCallback callback, ListProgressCallback onProgress,
                  bool usePersistentDataPath);
    void OpenLocal(const std::string& path, const std::string& name, FileCallback callback);
    void OnDownloaded(const std::string& name, const std::string& path, const std::string& url, WebRequest& request);
    void AnswerAll(const Ptr<ResourceInfo>& info, bool success, const std::string& name, const Ptr<Stream>& stream);

    OrderedMap<std::string, ResourcesDownloadRecord>& Records();

    std::map<std::string, Ptr<ResourceInfo>> _requesting;
    Names _downloadingList;
    std::optional<OrderedMap<std::string, ResourcesDownloadRecord>> _records;
};
