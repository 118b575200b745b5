#pragma once

#include "runtime/Ptr.h"
#include "runtime/formats/Json.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace Vessa::WebService {

class BundleHistoryInfo;

/// One downloadable bundle file of the older updater's package list.
struct BundleFileInfo {
    std::string Name;
    /// Where a direct-mode file goes in the content folder.
    std::string FilePath;
    int64_t Size = 0;
    std::string Md5;
    bool DirectMode = false;
    std::optional<std::vector<std::string>> Tags;
    std::optional<std::vector<std::string>> Types;
    /// Higher first.
    int Priority = 0;

    static bool ContainsTag(const std::optional<std::vector<std::string>>& tags, const std::string& tag);
    bool ContainsTag(const std::string& tag) const { return ContainsTag(Tags, tag); }
    bool ContainsType(const std::string& type) const { return ContainsTag(Types, type); }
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
    int64_t Size() const;
    bool IsValid() const;

    /// Without "version_hash" and "base_url", or a new version without "size" and "files", nothing changes and the
    /// list is not valid. A list with files replaces the entries, keeping the priorities of those that stay.
    void SetPackingList(const Json& table);
    Json GetPackingList() const;
    /// Failures are logged, never thrown.
    void Save() const;
    void Load();

    int Count() const;
    Ptr<BundleFileInfo> GetBundleInfo(const std::string& name) const;
    Files GetAllBundles() const;
    /// In entry order, each once.
    std::vector<std::string> GetAllTags() const;
    /// The files of any of the tags (all without tags) whose recorded digest differs. Throws when no file has a tag.
    Files GetDownloadList(const BundleHistoryInfo& history, const std::vector<std::string>& tags) const;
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

private:
    void Read();
    void Save() const;

    const std::string _path;
    mutable std::mutex _mutex;
    std::map<std::string, std::optional<std::string>> _md5s;
};

}

namespace Vessa::WebService {

/// What "packing_list.json" says of the bundles: which bundles hold a file, and the tags of each bundle.
class BundleTagMaps {
public:
    std::mutex Mutex;
    std::map<std::string, std::vector<std::string>> ReverseMapping;
    std::map<std::string, std::vector<std::string>> BunTagMapping;
    std::map<std::string, std::vector<std::string>> TagBunMapping;
    std::map<std::string, std::string> PlatformFiles;
};

}
