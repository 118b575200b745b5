#pragma once

#include "engine/resources/Loading.h"
#include "engine/scene/SceneThing.h"
#include "runtime/Bytes.h"

#include <map>
#include <memory>
#include <optional>
#include <typeindex>

class AssetSource;

/// A file on its way to becoming an asset.
struct AssetFile {
    /// Within its source, with the extension.
    std::string Path;
    /// Without folder and extension. The asset gets this name, unless its loader gives it another.
    std::string Name;
    Bytes Data;
    /// Where to load what the file refers to, such as a material's textures: use Source.Require.
    AssetSource& Source;
};

/// Tells the engine how files become assets of one class. Keep one as a static beside the class:
///     const AssetLoader meshLoader = AssetLoader::For<Mesh>({".mesh"}, &LoadMesh);
/// The function throws on bad data. From then on templates can refer to such assets by path.
class AssetLoader {
public:
    using Function = std::function<Handle<SceneThing>(const AssetFile&)>;

    /// List the base classes by which the asset may be asked for too: `For<Texture2D, Texture>`.
    template <class T, class... Bases> static AssetLoader For(std::vector<std::string> extensions, Function load)
    {
        return {{typeid(T), typeid(Bases)...}, std::move(extensions), std::move(load)};
    }

    static bool ExistsFor(std::type_index type);

private:
    AssetLoader(std::vector<std::type_index> types, std::vector<std::string> extensions, Function load);
};

/// A set of files from which assets load: the built-in resources, or an archive. An asset is named by its path, with
/// or without the extension, or by the end of that ("Icons/coin", "coin"); case does not matter. Loading twice gives
/// the same asset, until that is destroyed. Main thread only.
class AssetSource : public Object {
public:
    /// Empty, and silent, when there is none; a damaged file is logged.
    template <class T> Handle<T> Load(std::string_view name) { return Downcast<T>(Load(typeid(T), name)); }

    /// Looks here and then among the built-in resources; throws when the asset is missing or damaged.
    template <class T> Handle<T> Require(std::string_view name) { return Downcast<T>(Require(typeid(T), name)); }

    template <class T> Ptr<Loading<Handle<T>>> LoadAsync(std::string name)
    {
        return New<Loading<Handle<T>>>(
            [self = Handle<AssetSource>(this), name] { return self ? self->Load<T>(name) : Handle<T>(); });
    }

    template <class T> std::vector<Handle<T>> LoadAll()
    {
        std::vector<Handle<T>> assets;
        for (const std::string& path : PathsOf(typeid(T)))
            if (Handle<T> asset = Load<T>(path))
                assets.push_back(asset);
        return assets;
    }

    template <class T> bool Has(std::string_view name) { return Locate(typeid(T), name).has_value(); }

    /// Has the files in this folder (and those below) that load as T read from the disk on a worker, those not loaded
    /// or asked for yet, and keeps them until they load, so that loading one reads nothing. One that loads before its
    /// read has ended is read there, as without. Does nothing where the source can read only on the main thread.
    template <class T> void ReadAhead(std::string_view folder) { ReadAhead(typeid(T), folder); }
    void ReadAhead(std::type_index type, std::string_view folder);
    /// Until the reads ahead asked for so far have ended.
    void WaitForReadAhead() const;
    /// The files read ahead that have not loaded yet.
    std::size_t FilesReadAhead() const;
    /// How many files loading has read from the disk, by the class that they loaded as; those read ahead are not
    /// counted.
    int Reads(std::type_index type) const;

    Handle<SceneThing> Load(std::type_index type, std::string_view name);
    Handle<SceneThing> Require(std::type_index type, std::string_view name);
    /// Any file, whatever its kind.
    [[nodiscard]] std::optional<Bytes> LoadBytes(std::string_view name);
    /// The file that LoadBytes reads, by its path within the source.
    std::optional<std::string> FindPath(std::string_view name);
    [[nodiscard]] std::optional<std::string> LoadText(std::string_view name);
    /// Every file, sorted.
    const std::vector<std::string>& Paths();
    /// The files that would load as this class.
    std::vector<std::string> PathsOf(std::type_index type);

protected:
    virtual std::vector<std::string> ListFiles() = 0;
    virtual Bytes ReadFile(const std::string& path) = 0;
    /// Reads as ReadFile, from any thread; none for a source that cannot.
    virtual std::function<Bytes(const std::string& path)> ReaderForAnyThread() { return {}; }
    /// Forgets the list of files and what was loaded.
    void Forget(bool destroyAssets);

private:
    template <class T> static Handle<T> Downcast(const Handle<SceneThing>& asset)
    {
        return Handle<T>(asset ? dynamic_cast<T*>(&*asset) : nullptr);
    }

    std::optional<std::string> Locate(std::type_index type, std::string_view name);
    std::vector<std::string> Candidates(std::string_view name);
    Handle<SceneThing> LoadFile(std::type_index type, const std::string& path);
    /// What was read ahead, or else the file read now.
    Bytes ReadToLoad(std::type_index type, const std::string& path);

    struct ReadAheadFiles;

    std::optional<std::vector<std::string>> _paths;
    std::multimap<std::string, std::string> _pathsByStem;
    std::map<std::pair<std::type_index, std::string>, Handle<SceneThing>> _assets;
    std::vector<std::pair<std::type_index, std::string>> _beingLoaded;
    std::shared_ptr<ReadAheadFiles> _readAhead;
    std::map<std::type_index, int> _reads;
};
