#include "bundles/update/BundleUpdateInfo.h"

#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <set>

namespace Vessa::WebService {
namespace {

std::mutex FileMutex;

std::optional<std::vector<std::string>> TextsOf(const Json& value)
{
    if (value.IsNull())
        return std::nullopt;
    if (!value.IsList())
        throw FormatError("tags and types are lists");
    std::vector<std::string> texts;
    for (const auto& item : value.Items())
        texts.push_back(item.ToString());
    return texts;
}

std::optional<int64_t> NumberOf(const Json& value)
{
    if (value.IsNumber())
        return value.AsLong();
    if (const auto parsed = TryParseLong(value.ToString()))
        return *parsed;
    return std::nullopt;
}

std::optional<BundleFileInfo> FileOf(const Json& entry)
{
    if (!entry.IsTable() || !entry.Contains("name") || !entry.Contains("size") || !entry.Contains("md5"))
        return std::nullopt;
    BundleFileInfo file;
    file.Name = entry["name"].ToString();
    file.Size = NumberOf(entry["size"]).value_or(0);
    file.Md5 = entry["md5"].ToString();
    file.FilePath = entry["file_path"].ToString();
    file.Priority = static_cast<int>(NumberOf(entry["priority"]).value_or(0));
    const Json& direct = entry["direct_mode"];
    file.DirectMode = direct.IsBoolean() ? direct.AsBool() : Strings::EqualsIgnoreCase(direct.ToString(), "true");
    file.Tags = TextsOf(entry["tags"]);
    file.Types = TextsOf(entry["types"]);
    return file;
}

Json ListOf(const std::optional<std::vector<std::string>>& texts)
{
    Json list = Json::List();
    for (const auto& text : texts.value_or(std::vector<std::string>{}))
        list.Add(text);
    return list;
}

/// A table of names with exactly four double quotes to a line; a file cut off while written loses its last entries.
std::string Mended(std::string text, const std::vector<std::string>& lines)
{
    if (text.ends_with('}') || lines.size() < 2)
        return text;
    const auto quotes = [](const std::string& line) { return std::ranges::count(line, '"'); };
    if (quotes(lines.back()) != 4)
        for (auto line = lines.rbegin(); line != lines.rend() && quotes(*line) != 4; ++line)
            text.resize(text.size() - std::min(text.size(), line->size()));
    // What is left ends in the separator of the entry that was cut.
    text = Strings::TrimEnd(text);
    if (text.ends_with(','))
        text.pop_back();
    return text + "}";
}

}

bool BundleFileInfo::ContainsTag(const std::optional<std::vector<std::string>>& tags, const std::string& tag)
{
    return tags && !tag.empty() && std::ranges::find(*tags, tag) != tags->end();
}

bool BundleFileInfo::ContainsTags(const std::optional<std::vector<std::string>>& tags1,
                                  const std::vector<std::string>& tags2, int minimumMatches)
{
    if (!tags1)
        return false;
    int matches = 0;
    for (const auto& tag : *tags1)
        if (std::ranges::find(tags2, tag) != tags2.end() && ++matches == minimumMatches)
            return true;
    return false;
}

std::string BundleFileInfo::ContentPath() const
{
    const std::string path = FilePath;
    return path.empty() ? Name : path;
}

void BundleFileInfo::Merge(const BundleFileInfo& other)
{
    Md5 = other.Md5;
    Size = other.Size;
    DirectMode = other.DirectMode;
    Tags = other.Tags;
    Types = other.Types;
    FilePath = other.FilePath;
}

bool BundleFileInfo::ContainsTypes(const std::vector<std::string>& types) const
{
    return std::ranges::any_of(types, [&](const std::string& type) { return ContainsType(type); });
}

std::string BundleFileInfo::ToString() const
{
    const auto join = [](const auto& texts) { return texts ? Strings::Join(",", *texts) : std::string(); };
    return fmt::format("Name = {} Size = {} MD5 = {} DirectMode = {} Tags = {} Types = {} FilePath = {}", Name, Size,
                       Md5, DirectMode, join(Tags.Get()), join(Types.Get()), FilePath);
}

BundleUpdateInfo::BundleUpdateInfo(std::string filePath, std::string tag)
    : FilePath(std::move(filePath)), Tag(tag.empty() ? "general" : std::move(tag))
{
}

std::string BundleUpdateInfo::VersionHash() const
{
    const std::lock_guard lock(_mutex);
    return _versionHash;
}

std::string BundleUpdateInfo::BaseUrl() const
{
    const std::lock_guard lock(_mutex);
    return _baseUrl;
}

void BundleUpdateInfo::SetBaseUrl(const std::string& url)
{
    const std::lock_guard lock(_mutex);
    if (!FixedBaseUrl.empty())
        _baseUrl = FixedBaseUrl;
    else if (!url.empty())
        _baseUrl = url;
}

int64_t BundleUpdateInfo::Size() const
{
    const std::lock_guard lock(_mutex);
    return _size;
}

bool BundleUpdateInfo::IsValid() const
{
    const std::lock_guard lock(_mutex);
    return _isValid;
}

void BundleUpdateInfo::SetPackingList(const Json& table)
{
    // A list of the version held without its files reads the stored one again, after the lock is let go: reading
    // takes the file's lock, which a save holds while it asks for the list.
    std::optional<std::string> reloadBaseUrl;
    {
        const std::lock_guard lock(_mutex);
        _isValid = false;
        if (!table.Contains("version_hash") || !table.Contains("base_url"))
            return;
        try {
            const std::string hash = table["version_hash"].ToString();
            const std::string baseUrl = table["base_url"].ToString();
            const bool hasFiles = !table["files"].IsNull();
            if (hash != _versionHash || hasFiles) {
                if (!table.Contains("size") || !table.Contains("files"))
                    return;
                // Every entry is read before any is merged, so that a list that proves invalid changes nothing.
                std::vector<BundleFileInfo> read;
                for (const auto& entry : table["files"].IsList() ? table["files"].Items() : std::vector<Json>{})
                    if (auto file = FileOf(entry))
                        read.push_back(std::move(*file));
                _versionHash = hash;
                if (!baseUrl.empty())
                    _baseUrl = baseUrl;
                _size = NumberOf(table["size"]).value_or(0);
                std::set<std::string> names;
                for (auto& file : read) {
                    names.insert(file.Name);
                    // An entry held elsewhere, by a download on its way, takes the new list's facts; a name given twice
                    // takes the later entry's.
                    if (const auto old = _files.find(file.Name); old != _files.end()) {
                        old->second->Merge(file);
                        continue;
                    }
                    std::string name = file.Name;
                    _order.push_back(name);
                    _files.emplace(std::move(name), New<BundleFileInfo>(std::move(file)));
                }
                if (!names.empty()) {
                    std::erase_if(_order, [&](const std::string& name) { return !names.contains(name); });
                    std::erase_if(_files, [&](const auto& entry) { return !names.contains(entry.first); });
                }
            } else {
                reloadBaseUrl = baseUrl;
            }
        } catch (const std::exception& error) {
            Log::Warning("BundleUpdateInfo: invalid data: {}", error.what());
            return;
        }
        if (!reloadBaseUrl) {
            _isValid = true;
            return;
        }
    }
    Load();
    const std::lock_guard lock(_mutex);
    if (!reloadBaseUrl->empty())
        _baseUrl = *reloadBaseUrl;
    _isValid = true;
}

Json BundleUpdateInfo::GetPackingList() const
{
    const std::lock_guard lock(_mutex);
    Json files = Json::List();
    for (const auto& name : _order) {
        const auto& file = *_files.at(name);
        files.Add(Json::Table({{"name", file.Name},
                               {"size", file.Size.Get()},
                               {"file_path", file.FilePath.Get()},
                               {"md5", file.Md5.Get()},
                               {"direct_mode", file.DirectMode.Get()},
                               {"tags", ListOf(file.Tags)},
                               {"types", ListOf(file.Types)}}));
    }
    return Json::Table({{"version_hash", _versionHash}, {"base_url", _baseUrl}, {"size", _size}, {"files", files}});
}

void BundleUpdateInfo::Save() const
{
    const std::lock_guard lock(FileMutex);
    try {
        File::WriteAllText(FilePath, GetPackingList().Serialize());
    } catch (const std::exception& error) {
        Log::Error("Exception saving bundle update info!!! {}", error.what());
    }
}

void BundleUpdateInfo::Load()
{
    Json table;
    {
        const std::lock_guard lock(FileMutex);
        try {
            if (!File::Exists(FilePath))
                return Log::Warning("BundleUpdateInfo.Load(): file not found ({})", FilePath);
            const std::string text = File::ReadAllText(FilePath);
            if (text.empty())
                return Log::Warning("BundleUpdateInfo.Load(): file is empty ({})", FilePath);
            table = Json::Parse(text);
        } catch (const std::exception& error) {
            return Log::Warning("BundleUpdateInfo.Load(): error decoding json - {} ({})", error.what(), FilePath);
        }
    }
    if (!table.IsTable())
        return Log::Warning("BundleUpdateInfo.Load(): packing list is empty ({})", FilePath);
    SetPackingList(table);
}

int BundleUpdateInfo::Count() const
{
    const std::lock_guard lock(_mutex);
    return static_cast<int>(_files.size());
}

bool BundleUpdateInfo::HasBundleInfo(const std::string& name) const
{
    return GetBundleInfo(name) != nullptr;
}

Ptr<BundleFileInfo> BundleUpdateInfo::GetBundleInfo(const std::string& name) const
{
    const std::lock_guard lock(_mutex);
    const auto found = _files.find(name);
    return found == _files.end() ? nullptr : found->second;
}

BundleUpdateInfo::Files BundleUpdateInfo::GetAllBundles() const
{
    const std::lock_guard lock(_mutex);
    Files files;
    for (const auto& name : _order)
        files.push_back(_files.at(name));
    return files;
}

std::vector<std::string> BundleUpdateInfo::GetAllTags() const
{
    std::vector<std::string> tags;
    for (const auto& file : GetAllBundles())
        for (const auto& tag : file->Tags.Get().value_or(std::vector<std::string>{}))
            if (std::ranges::find(tags, tag) == tags.end())
                tags.push_back(tag);
    return tags;
}

BundleUpdateInfo::Files BundleUpdateInfo::GetDownloadList(const BundleHistoryInfo& history,
                                                          const std::vector<std::string>& tags) const
{
    Files list;
    bool isAnyTagged = false;
    for (const auto& file : GetAllBundles()) {
        const bool takesPart =
            tags.empty() || std::ranges::any_of(tags, [&](const std::string& tag) { return file->ContainsTag(tag); });
        if (!takesPart)
            continue;
        isAnyTagged = true;
        if (history.GetMd5(file->Name) != file->Md5)
            list.push_back(file);
    }
    if (!isAnyTagged)
        throw Error("Bundle Tag not found: {}", Strings::Join(",", tags));
    return list;
}

BundleUpdateInfo::Files BundleUpdateInfo::GetDownloadListByType(const BundleHistoryInfo& history,
                                                                const std::string& type) const
{
    Files list;
    bool isAnyOfType = false;
    for (const auto& file : GetAllBundles()) {
        if (!file->ContainsType(type))
            continue;
        isAnyOfType = true;
        if (history.GetMd5(file->Name) != file->Md5)
            list.push_back(file);
    }
    if (!isAnyOfType)
        throw Error("Bundle Type not found: {}", type);
    return list;
}

BundleUpdateInfo::Files BundleUpdateInfo::GetBundlesByTags(const std::vector<std::string>& tags) const
{
    Files list;
    for (const auto& file : GetAllBundles())
        if (file->ContainsTags(tags, 1))
            list.push_back(file);
    return list;
}

BundleUpdateInfo::Files BundleUpdateInfo::GetBundlesByType(const std::string& type, bool includeEmptyTypes) const
{
    Files list;
    for (const auto& file : GetAllBundles())
        if (file->ContainsType(type) ||
            (includeEmptyTypes && file->Types.Get().value_or(std::vector<std::string>{}).empty()))
            list.push_back(file);
    return list;
}

Ptr<BundleHistoryInfo> BundleHistoryInfo::Get(const std::string& path)
{
    static std::mutex mutex;
    static std::map<std::string, Ptr<BundleHistoryInfo>> histories;
    const std::lock_guard lock(mutex);
    auto& history = histories[path];
    if (!history) {
        history = New<BundleHistoryInfo>(path);
        history->Read();
    }
    return history;
}

Ptr<BundleHistoryInfo> BundleHistoryInfo::Create(const std::string& json)
{
    const auto history = New<BundleHistoryInfo>(std::string());
    history->LoadJson(json);
    return history;
}

void BundleHistoryInfo::Read()
{
    if (!File::Exists(_path))
        return;
    try {
        LoadJson(Mended(File::ReadAllText(_path), File::ReadAllLines(_path)));
    } catch (const std::exception& error) {
        Log::Warning("The bundle history {} is not read: {}", _path, error.what());
    }
}

void BundleHistoryInfo::LoadJson(const std::string& json)
{
    if (json.empty())
        return;
    std::map<std::string, std::optional<std::string>> md5s;
    if (const auto table = Json::TryParse(json); table && table->IsTable())
        for (const auto& member : table->Members())
            md5s[member.Key] = member.Value.IsNull() ? std::nullopt : std::optional(member.Value.ToString());
    const std::lock_guard lock(_mutex);
    _md5s = std::move(md5s);
}

std::optional<std::string> BundleHistoryInfo::GetMd5(const std::string& name) const
{
    const std::lock_guard lock(_mutex);
    const auto found = _md5s.find(name);
    return found == _md5s.end() ? std::nullopt : found->second;
}

bool BundleHistoryInfo::IsDownloaded(const std::string& name) const
{
    const std::lock_guard lock(_mutex);
    return _md5s.contains(name);
}

std::vector<std::string> BundleHistoryInfo::FileNames() const
{
    const std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    for (const auto& [name, md5] : _md5s)
        names.push_back(name);
    return names;
}

bool BundleHistoryInfo::IsReady() const
{
    const std::lock_guard lock(_mutex);
    return !_md5s.empty() && std::ranges::all_of(_md5s, [](const auto& entry) { return entry.second.has_value(); });
}

void BundleHistoryInfo::SetMd5(const std::string& name, const std::string& md5)
{
    {
        const std::lock_guard lock(_mutex);
        _md5s[name] = md5;
    }
    Save();
}

void BundleHistoryInfo::RemoveMd5(const std::string& name)
{
    {
        const std::lock_guard lock(_mutex);
        _md5s.erase(name);
    }
    Save();
}

void BundleHistoryInfo::SetOrRemoveMd5(const std::string& name, const std::string& md5)
{
    if (md5.empty())
        RemoveMd5(name);
    else
        SetMd5(name, md5);
}

void BundleHistoryInfo::Replace(Md5s md5s)
{
    {
        const std::lock_guard lock(_mutex);
        _md5s = std::move(md5s);
    }
    Save();
}

void BundleHistoryInfo::Reset(const std::vector<Ptr<BundleFileInfo>>& files)
{
    Md5s md5s;
    for (const auto& file : files)
        md5s[file->Name] = std::nullopt;
    Replace(std::move(md5s));
}

// The two below read the table and replace it under one hold of the lock, so that no change made meanwhile is lost.

void BundleHistoryInfo::Reset(const BundleHistoryInfo& other)
{
    Md5s others;
    {
        const std::lock_guard lock(other._mutex);
        others = other._md5s;
    }
    {
        const std::lock_guard lock(_mutex);
        for (auto& [name, own] : _md5s) {
            const auto found = others.find(name);
            const bool differs =
                found != others.end() && found->second && !found->second->empty() && found->second != own;
            if (!differs)
                own = std::nullopt;
        }
    }
    Save();
}

void BundleHistoryInfo::Sync(const std::vector<Ptr<BundleFileInfo>>& files)
{
    {
        const std::lock_guard lock(_mutex);
        Md5s md5s;
        for (const auto& file : files) {
            const std::string md5 = file->Md5.Get();
            const auto found = _md5s.find(file->Name);
            if (md5.empty() || found == _md5s.end() || found->second != md5)
                md5s[file->Name] = std::nullopt;
        }
        _md5s = std::move(md5s);
    }
    Save();
}

void BundleHistoryInfo::Dispose()
{
    const std::lock_guard lock(_mutex);
    _md5s.clear();
}

/// One entry to a line, so that a cut-off file can be mended. The table stays locked until the file is written, so
/// that a save which read an older table cannot land after one that read a newer.
void BundleHistoryInfo::Save() const
{
    if (_path.empty())
        return;
    const std::lock_guard lock(_mutex);
    std::string text = "{";
    bool isFirst = true;
    for (const auto& [name, md5] : _md5s) {
        text += std::exchange(isFirst, false) ? "\n" : ",\n";
        text += "  " + Json(name).Serialize() + ": " + (md5 ? Json(*md5).Serialize() : "null");
    }
    text += "\n}";
    std::string failure;
    for (int attempt = 1; attempt <= 10; ++attempt)
        try {
            File::WriteAllText(_path, text);
            return;
        } catch (const std::exception& error) {
            failure = error.what();
            Log::Warning("BundleHistoryInfo: {}", failure);
        }
    Log::Error("BundleHistoryInfo: {}", failure);
}

}
