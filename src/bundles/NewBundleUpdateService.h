#pragma once

#include "runtime/Ptr.h"
#include "runtime/formats/Json.h"
#include "runtime/threading/ThreadPool.h"

#include <atomic>
#include <set>

/// The newer updater: the device's packing list, the transfers, and the rules that say what is downloaded and what is
/// outdated. Any thread may use it, but for the rules of outdated bundles, which belong to the main thread.
class NewBundleUpdateService : public Object {
public:
    using Names = std::vector<std::string>;
    /// Runs once, on a worker, unless the work is cancelled.
    using Callback = std::function<void(bool success)>;
    /// Runs on a worker, at each whole percent.
    using ProgressCallback = std::function<void(float fraction)>;

    struct PackingList {
        std::string VersionHash;
        std::string BaseUrl;
        int64_t Size = 0;
        int64_t InitialBundleSize = 0;

        /// None without "version_hash" and "base_url".
        static std::optional<PackingList> FromJson(const Json& table);
        Json ToJson() const;
    };

    static constexpr auto PackageFileName = "bundle-package.default.general.ggl-hd_pvretc1-2x.json";

    /// Of each pool; read at every transfer.
    static inline std::atomic<int> MaxWorkerThread = 2;

    /// Downloads wait in the temporary folder, by default that of the storage layout.
    NewBundleUpdateService(std::string secureDocumentPath, std::string streamingAssetsPath,
                           std::string temporaryPath = {});
    ~NewBundleUpdateService() override;

    /// Where single furniture files come from; empty when they come in their bundles. Any thread.
    static std::string FurnitureDownloadPath();
    static void SetFurnitureDownloadPath(std::string path);
    static std::string HistoryDbFileName();

    /// Opens the history and the catalogue, and takes over the files of the older updater. It waits for the disk.
    void Open(bool isNewlyInstall);

    PackingList GetPackingList() const;
    void SetPackingList(PackingList packingList, bool autoSave);
    std::string VersionHash() const { return GetPackingList().VersionHash; }
    int64_t InitialBundleSize() const { return GetPackingList().InitialBundleSize; }
    std::string BundleInfoDbFilePath() const;
    /// Where a download of that name waits: inside the temporary folder, or it throws FileError.
    std::string TemporaryPathOf(const std::string& versionHash, const std::string& name) const;
    /// Fetches the catalogue of that version. Only a sound one replaces the catalogue and the packing list; after a
    /// failure the catalogue and the packing list stay as they were.
    void SetBundleInfoDb(const PackingList& version, const std::string& bundleInfoDbPath, Callback callback);

    /// These three give false, and never call back, once the pools are shut down.
    bool DownloadFile(std::string url, std::string downloadPath, Callback callback, ProgressCallback onProgress = {});
    bool ExtractFile(std::string sourcePath, std::string targetPath, Callback callback, bool deleteFile);
    bool DownloadAndExtractFiles(std::string url, std::string downloadPath, std::string targetPath, Callback callback,
                                 ProgressCallback onProgress = {});
    /// From now on the transfers give way to other work: both pools at the lowest priority, two unpackings at most.
    void UpdateThreadPoolsSetting();
    /// Writes the pools' priorities and the unpacking limit to the log.
    void GetThreadPoolsConfig() const;
    /// Writes the unpacking pool's figures to the log, one a line.
    void ShowExtractStpStatus() const;
    void CancelAllDownload() { _downloadPool.CancelAll(); }
    void CancelAllExtract() { _extractPool.CancelAll(); }
    void ShutDownThreadPools();

    /// A file needs a record; a bundle or a tag without catalogue rows counts as downloaded.
    static bool IsBundleDownloadedByFileName(const std::string& fileName);
    static bool IsBundleDownloadedByBundleName(const std::string& bundleName);
    bool IsBundleDownloadedByTag(const std::string& tag);
    bool IsBundleDownloadedByTags(const Names& tags);
    /// Records a file, or all the files of a bundle, with the catalogue's digests.
    static void SaveToHistory(const std::string& name);
    static void EnqueueBundleFile(const std::string& bundleFileName);

    /// What to fetch: nothing, the bundle, or single files of it. Without a bundle name it judges the file's bundle.
    static Names GetOutdatedBundleZipName(const std::string& bundleName, const std::string& fileName);
    /// Works out the two members below.
    void CheckOutdatedBundles();

    bool IsInitialBundleDownloaded = true;
    /// Nothing clears it yet: every outdated bundle counts as fetched.
    bool IsOutdatedBundleDownloaded = true;
    Names OutdatedInitialBundleInfoNameList;
    /// Set once the update server has named its version.
    std::atomic<bool> IsCheckForUpdateComplete = false;

private:
    void ImportOlderHistory() const;
    void ImportOlderQueue() const;
    void InstallCatalogue(const std::string& folder, const PackingList& version);
    bool Queue(ThreadPool& pool, std::function<void()> work, WorkItemPriority priority);

    const std::string _secureDocumentPath;
    const std::string _streamingAssetsPath;
    const std::string _temporaryPath;
    ThreadPool _downloadPool;
    ThreadPool _extractPool;

    mutable std::mutex _mutex;
    PackingList _packingList;
    std::set<std::string> _downloadedTags;
};
