/*
 * Finds files by loose names, turns them into assets through the registered loaders and remembers
 * each result by class and path. Load and Require let Locate choose a path, then LoadFile gets the
 * bytes from ReadToLoad and calls the loader, which may call Require on the same source and so
 * enter LoadFile again. ReadAhead has a worker fill a store under a mutex, and ReadToLoad takes
 * from it. Forget drops the file list, the remembered assets and that store together.
 */
#include "engine/resources/AssetSource.h"

#include "engine/resources/Resources.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/Tasks.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace {

struct Loader {
    /// The asset's own class, then its bases.
    std::vector<std::type_index> Types;
    std::vector<std::string> Extensions;
    AssetLoader::Function Load;

    bool Makes(std::type_index type) const { return std::ranges::count(Types, type) > 0; }
    bool Reads(std::string_view path) const
    {
        return std::ranges::any_of(
            Extensions, [path](const std::string& extension) { return Strings::EndsWithIgnoreCase(path, extension); });
    }
};

std::vector<Loader>& Loaders()
{
    // Local to the function, so that it exists as soon as the first static AssetLoader registers,
    // whatever order the source files are initialized in.
    static std::vector<Loader> loaders;
    return loaders;
}

const Loader* FindLoader(std::type_index type, std::string_view path)
{
    // The first loader registered wins. The pointer leads into the vector, so it holds only until
    // another loader registers.
    const auto found =
        std::ranges::find_if(Loaders(), [&](const Loader& loader) { return loader.Makes(type) && loader.Reads(path); });
    return found == Loaders().end() ? nullptr : &*found;
}

}

AssetLoader::AssetLoader(std::vector<std::type_index> types, std::vector<std::string> extensions, Function load)
{
    Loaders().push_back({std::move(types), std::move(extensions), std::move(load)});
}

/// Shared with the workers that read; the source itself drops it when it forgets what it loaded.
struct AssetSource::ReadAheadFiles {
    // Guards Asked and Read, which the main thread and the workers both change.
    std::mutex Mutex;
    /// Asked for and not loaded yet. A load takes its path out, and a read that ends after that keeps nothing.
    std::set<std::string> Asked;
    std::map<std::string, Bytes> Read;
    /// Main thread only.
    std::vector<Ptr<WorkItem>> Reads;
};

bool AssetLoader::ExistsFor(std::type_index type)
{
    return std::ranges::any_of(Loaders(), [type](const Loader& loader) { return loader.Makes(type); });
}

Handle<SceneThing> AssetSource::Load(std::type_index type, std::string_view name)
{
    Handle<SceneThing> asset;
    if (const auto path = Locate(type, name))
        Boundary(*path, [&] { asset = LoadFile(type, *path); });
    return asset;
}

Handle<SceneThing> AssetSource::Require(std::type_index type, std::string_view name)
{
    // The first source that has the name decides: if its file is damaged, the error goes to the
    // caller and the built-in resources are not tried.
    for (AssetSource* source : {this, &Resources::Source()})
        if (const auto path = source->Locate(type, name))
            return source->LoadFile(type, *path);
    throw FileError("The asset \"{}\" is missing", name);
}

std::optional<Bytes> AssetSource::LoadBytes(std::string_view name)
{
    const std::optional<std::string> path = FindPath(name);
    return path ? std::optional(ReadFile(*path)) : std::nullopt;
}

std::optional<std::string> AssetSource::FindPath(std::string_view name)
{
    // Takes no account of the kind: with "coin.png" and "coin.xml" in one folder, "coin" gives the
    // first in sorted order, "coin.png".
    const std::vector<std::string> paths = Candidates(name);
    return paths.empty() ? std::nullopt : std::optional(paths.front());
}

std::optional<std::string> AssetSource::LoadText(std::string_view name)
{
    const std::optional<Bytes> bytes = LoadBytes(name);
    return bytes ? std::optional(std::string(Strings::WithoutByteOrderMark(AsText(*bytes)))) : std::nullopt;
}

const std::vector<std::string>& AssetSource::Paths()
{
    if (!_paths) {
        _paths = ListFiles();
        std::ranges::sort(*_paths);
        for (const std::string& path : *_paths) {
            // "Icons/Coin.png" goes in under both "coin.png" and "coin". Equal keys keep the order
            // of insertion, so lookups see the paths sorted.
            _pathsByStem.emplace(Strings::ToLower(Path::FileName(path)), path);
            _pathsByStem.emplace(Strings::ToLower(Path::FileNameWithoutExtension(path)), path);
        }
    }
    return *_paths;
}

std::vector<std::string> AssetSource::PathsOf(std::type_index type)
{
    std::vector<std::string> paths = Paths();
    std::erase_if(paths, [type](const std::string& path) { return !FindLoader(type, path); });
    return paths;
}

void AssetSource::Forget(bool destroyAssets)
{
    // The members are emptied before anything is destroyed, so code that runs during DestroyNow
    // finds no dying asset here.
    const auto assets = std::exchange(_assets, {});
    _paths.reset();
    _pathsByStem.clear();
    _readAhead.reset();
    if (destroyAssets)
        for (const auto& [key, asset] : assets)
            DestroyNow(asset);
}

std::optional<std::string> AssetSource::Locate(std::type_index type, std::string_view name)
{
    for (const std::string& path : Candidates(name))
        if (FindLoader(type, path))
            return path;
    return std::nullopt;
}

std::vector<std::string> AssetSource::Candidates(std::string_view name)
{
    Paths();
    // For "Icons/Coin" the ending is "/icons/coin" and the key "coin". "Icons/Coin.png" is then
    // spelled "/icons/coin", a whole match, while "ui/Icons/Coin.png" matches only in part and
    // comes after it. The leading slash keeps "cons/coin" from matching "icons/coin".
    const std::string ending = "/" + Strings::ToLower(name);
    std::vector<std::string> whole, partial;
    const auto [first, last] = _pathsByStem.equal_range(Path::FileName(ending));
    for (const auto& [stem, path] : std::ranges::subrange(first, last)) {
        const std::string spelling = "/" + Strings::ToLower(Path::Join(Path::DirectoryName(path), stem));
        if (spelling.ends_with(ending))
            (spelling == ending ? whole : partial).push_back(path);
    }
    whole.insert(whole.end(), partial.begin(), partial.end());
    return whole;
}

Handle<SceneThing> AssetSource::LoadFile(std::type_index type, const std::string& path)
{
    // Callers must have found a loader for this type and path already, as Locate and PathsOf do;
    // the result is not checked for null.
    const Loader& loader = *FindLoader(type, path);
    // The key holds the loader's own class, not the one asked for, so asking for a Texture2D as a
    // Texture gives the same asset.
    const std::pair key(loader.Types.front(), path);
    if (const auto known = _assets.find(key); known != _assets.end() && known->second)
        return known->second;
    // If A requires B and B requires A, the second request for A finds its key still on this stack
    // and throws, where it would otherwise recurse without end.
    if (std::ranges::count(_beingLoaded, key) > 0)
        throw FormatError("{} refers to itself", path);

    _beingLoaded.push_back(key);
    // Pops the key on a throw too; a key left behind would make the next try look like a cycle.
    const ScopeExit finish([this] { _beingLoaded.pop_back(); });
    const AssetFile file{path, Path::FileNameWithoutExtension(path), ReadToLoad(key.first, path), *this};
    const Handle<SceneThing> asset = loader.Load(file);
    if (!asset)
        throw FormatError("{} is damaged", path);
    if (asset->Name().empty())
        asset->SetName(file.Name);
    // Remembered only after success, so a failed load is tried afresh next time.
    return _assets[key] = asset;
}

Bytes AssetSource::ReadToLoad(std::type_index type, const std::string& path)
{
    if (_readAhead) {
        const std::lock_guard lock(_readAhead->Mutex);
        // Under the same lock as the worker's check: a read still under way finds its path gone
        // and drops the bytes. It also lets a later ReadAhead ask for the path again.
        _readAhead->Asked.erase(path);
        if (auto read = _readAhead->Read.extract(path))
            return std::move(read.mapped());
    }
    ++_reads[type];
    return ReadFile(path);
}

void AssetSource::ReadAhead(std::type_index type, std::string_view folder)
{
    const auto reader = ReaderForAnyThread();
    if (!reader)
        return;
    if (!_readAhead)
        _readAhead = std::make_shared<ReadAheadFiles>();
    std::string prefix = Strings::ToLower(folder);
    // "Icons" becomes "icons/", which leaves out "iconset/a.png". An empty folder takes in the
    // whole source.
    if (!prefix.empty() && !prefix.ends_with('/'))
        prefix += '/';
    std::vector<std::string> wanted;
    {
        const std::lock_guard lock(_readAhead->Mutex);
        for (const std::string& path : PathsOf(type)) {
            if (!Strings::ToLower(path).starts_with(prefix))
                continue;
            const auto known = _assets.find({FindLoader(type, path)->Types.front(), path});
            // A path already in Asked is not queued twice. One whose read failed stays there too,
            // until a load takes it out.
            if ((known == _assets.end() || !known->second) && _readAhead->Asked.insert(path).second)
                wanted.push_back(path);
        }
    }
    std::erase_if(_readAhead->Reads, [](const Ptr<WorkItem>& item) { return item->IsCompleted(); });
    if (wanted.empty())
        return;
    // The worker holds the store weakly, so after Forget its next lock fails and it leaves the
    // rest of the list unread.
    _readAhead->Reads.push_back(Tasks::Pool().Queue(
        [files = std::weak_ptr(_readAhead), reader, wanted] {
            for (const std::string& path : wanted) {
                std::optional<Bytes> bytes;
                try {
                    bytes = reader(path);
                } catch (const std::exception& error) {
                    // The load reads it again, and says what is wrong there.
                    Log::Warning("Cannot read {} ahead: {}", path, FullText(error));
                }
                // Locked only after the read, so the main thread never waits here for the disk.
                const auto kept = files.lock();
                if (!kept)
                    return;
                const std::lock_guard lock(kept->Mutex);
                if (bytes && kept->Asked.contains(path))
                    kept->Read.emplace(path, std::move(*bytes));
            }
        },
        WorkItemPriority::Lowest));
}

void AssetSource::WaitForReadAhead() const
{
    if (_readAhead)
        WorkItem::WaitAll(_readAhead->Reads);
}

std::size_t AssetSource::FilesReadAhead() const
{
    if (!_readAhead)
        return 0;
    const std::lock_guard lock(_readAhead->Mutex);
    return _readAhead->Read.size();
}

int AssetSource::Reads(std::type_index type) const
{
    // Counts lie under the loader's own class, so asking for a base class does not add up the
    // classes derived from it.
    const auto found = _reads.find(type);
    return found == _reads.end() ? 0 : found->second;
}
