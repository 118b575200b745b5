#pragma once

#include "runtime/Ptr.h"
#include "runtime/formats/Json.h"
#include "runtime/threading/Monitor.h"
#include "runtime/threading/SharedValue.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace Vessa::WebService {

class BundleHistoryInfo;

/// One downloadable bundle file of the older updater's package list. A new list with the same name merges into it, so
/// that whoever holds it, as a download on its way does, checks the file against the list that came last: what a
/// merge changes any thread may read.
struct BundleFileInfo {
    std::string Name;
    /// Where a direct-mode file goes in the content folder.
    SharedValue<std::string> FilePath;
    SharedValue<int64_t> Size;
    SharedValue<std::string> Md5;
    SharedValue<bool> DirectMode;
    SharedValue<std::optional<std::vector<std::string>>> Tags;
    SharedValue<std::optional<std::vector<std::string>>> Types;
    /// Higher first.
    int Priority = 0;

    static bool ContainsTag(const std::optional<std::vector<std::string>>& tags, const std::string& tag);
    /// Whether so many of `tags1`, counted in order and each time it comes, are among `tags2`.
    static bool ContainsTags(const std::optional<std::vector<std::string>>& tags1,
                             const std::vector<std::string>& tags2, int minimumMatches);
    bool ContainsTag(const std::string& tag) const { return ContainsTag(Tags.Get(), tag); }
    bool ContainsTags(const std::vector<std::string>& tags, int minimumMatches) const
    {
        return ContainsTags(Tags.Get(), tags, minimumMatches);
    }
    bool ContainsType(const std::string& type) const { return ContainsTag(Types.Get(), type); }
    /// Where it goes in the content folder: its path, else its name.
    std::string ContentPath() const;
    /// Takes the other's digest, size, direct mode, tags, types and path; the name and the priority stay.
    void Merge(const BundleFileInfo& other);
    /// Whether any of them is among the file's types.
    bool ContainsTypes(const std::vector<std::string>& types) const;
    std::string ToString() const;
};

/// The older updater's package list of one tag: the version, the base address and the bundle files. It lives in
/// "bundle-package.<name>.json" of the secure folder. Any thread may use it.
class BundleUpdateInfo : public Object {
public:
    using Files = std::vector<Ptr<BundleFileInfo>>;

    /// A new list reads its file; a given table is merged and saved.
    BundleUpdateInfo(std::string filePath, std::string tag);

    const std::string FilePath;
    const std::string Tag;

    std::string VersionHash() const;
    std::string BaseUrl() const;
    /// An empty one keeps the address held. With a fixed address, that one is stored whatever is given.
    void SetBaseUrl(const std::string& url);
    /// The newer updater's list holds the address of the loose files: its owner sets it when it makes the list.
    std::string FixedBaseUrl;
    int64_t Size() const;
    bool IsValid() const;

    /// Without "version_hash" and "base_url", or a new version without "size" and "files", nothing changes and the
    /// list is not valid. A list with files merges into the entries of the names it gives, which keep their place
    /// and their priority, adds the others after them, and drops the entries of names it does not give.
    void SetPackingList(const Json& table);
    Json GetPackingList() const;
    /// Failures are logged, never thrown.
    void Save() const;
    void Load();
    /// Reads the file again.
    void Reset() { Load(); }

    int Count() const;
    bool HasBundleInfo(const std::string& name) const;
    Ptr<BundleFileInfo> GetBundleInfo(const std::string& name) const;
    Files GetAllBundles() const;
    /// In entry order, each once.
    std::vector<std::string> GetAllTags() const;
    /// The files of any of the tags (all without tags) whose recorded digest differs. Throws when no file has a tag.
    Files GetDownloadList(const BundleHistoryInfo& history, const std::vector<std::string>& tags) const;
    /// The same for the files of a type. Throws when no file has it.
    Files GetDownloadListByType(const BundleHistoryInfo& history, const std::string& type) const;
    /// The files that have at least one of the tags.
    Files GetBundlesByTags(const std::vector<std::string>& tags) const;
    Files GetBundlesByType(const std::string& type, bool includeEmptyTypes) const;
    Files GetInitialBundles() const { return GetBundlesByType("initial", true); }

private:
    mutable std::recursive_mutex _mutex;
    std::string _versionHash;
    std::string _baseUrl;
    int64_t _size = 0;
    bool _isValid = false;
    std::map<std::string, Ptr<BundleFileInfo>> _files;
    std::vector<std::string> _order;
};

/// Which files the older updater has, with their digests: "bundle-history.<name>.json", a table of file names to
/// digests (null while unknown). Any thread may use it.
class BundleHistoryInfo : public Object {
public:
    /// The one history of that file, read on first use; a file cut off by a kill is mended.
    static Ptr<BundleHistoryInfo> Get(const std::string& path);
    /// One without a file.
    static Ptr<BundleHistoryInfo> Create(const std::string& json);

    explicit BundleHistoryInfo(std::string path) : _path(std::move(path)) {}

    std::optional<std::string> GetMd5(const std::string& name) const;
    bool IsDownloaded(const std::string& name) const;
    std::vector<std::string> FileNames() const;
    /// Something is recorded, and every digest is known.
    bool IsReady() const;
    void SetMd5(const std::string& name, const std::string& md5);
    void RemoveMd5(const std::string& name);
    void SetOrRemoveMd5(const std::string& name, const std::string& md5);
    void LoadJson(const std::string& json);
    /// Records each file with its digest unknown.
    void Reset(const std::vector<Ptr<BundleFileInfo>>& files);
    /// Keeps the names; a name keeps its digest only where the other history holds a different one, so that what the
    /// other records as it is here counts as unknown.
    void Reset(const BundleHistoryInfo& other);
    /// Records, with the digest unknown, exactly the files whose digest is not the one recorded.
    void Sync(const std::vector<Ptr<BundleFileInfo>>& files);
    /// Forgets what is recorded; the file stays.
    void Dispose();

private:
    using Md5s = std::map<std::string, std::optional<std::string>>;
    void Read();
    void Save() const;
    void Replace(Md5s md5s);

    const std::string _path;
    mutable std::mutex _mutex;
    Md5s _md5s;
};

}

namespace Vessa::WebService {

/// What "packing_list.json" says of the bundles: which bundles hold a file, and the tags of each bundle.
class BundleTagMaps {
public:
    /// Held, through a TimedLock, while the first two are filled and while a file is looked up in them.
    Monitor ReverseMappingLock;
    std::map<std::string, std::vector<std::string>> ReverseMapping;
    std::map<std::string, std::vector<std::string>> BunTagMapping;
    std::map<std::string, std::vector<std::string>> TagBunMapping;
    std::map<std::string, std::string> PlatformFiles;
};

}
