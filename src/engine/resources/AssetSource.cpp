#include "engine/resources/AssetSource.h"

#include "engine/resources/Resources.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"

#include <algorithm>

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
    static std::vector<Loader> loaders;
    return loaders;
}

const Loader* FindLoader(std::type_index type, std::string_view path)
{
    const auto found =
        std::ranges::find_if(Loaders(), [&](const Loader& loader) { return loader.Makes(type) && loader.Reads(path); });
    return found == Loaders().end() ? nullptr : &*found;
}

}

AssetLoader::AssetLoader(std::vector<std::type_index> types, std::vector<std::string> extensions, Function load)
{
    Loaders().push_back({std::move(types), std::move(extensions), std::move(load)});
}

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
    const auto assets = std::exchange(_assets, {});
    _paths.reset();
    _pathsByStem.clear();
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
    const Loader& loader = *FindLoader(type, path);
    const std::pair key(loader.Types.front(), path);
    if (const auto known = _assets.find(key); known != _assets.end() && known->second)
        return known->second;
    if (std::ranges::count(_beingLoaded, key) > 0)
        throw FormatError("{} refers to itself", path);

    _beingLoaded.push_back(key);
    const ScopeExit finish([this] { _beingLoaded.pop_back(); });
    const AssetFile file{path, Path::FileNameWithoutExtension(path), ReadFile(path), *this};
    const Handle<SceneThing> asset = loader.Load(file);
    if (!asset)
        throw FormatError("{} is damaged", path);
    if (asset->Name().empty())
        asset->SetName(file.Name);
    return _assets[key] = asset;
}
