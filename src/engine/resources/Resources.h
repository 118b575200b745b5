#pragma once

#include "engine/resources/AssetSource.h"

/// What ships with the game: the files under content/ and build/<preset>/content/.
/// Names are as for AssetSource, so "views/Shop" and "Shop" both find content/views/Shop.xml. A template loads as
/// a SceneObject.
namespace Resources {

AssetSource& Source();

/// Empty, and silent, when there is none.
template <class T> Handle<T> Load(std::string_view name)
{
    return Source().Load<T>(name);
}
/// Throws when there is none.
template <class T> Handle<T> Require(std::string_view name)
{
    return Source().Require<T>(name);
}
template <class T> Ptr<Loading<Handle<T>>> LoadAsync(std::string name)
{
    return Source().LoadAsync<T>(std::move(name));
}
[[nodiscard]] inline std::optional<std::string> LoadText(std::string_view name)
{
    return Source().LoadText(name);
}
[[nodiscard]] inline std::optional<Bytes> LoadBytes(std::string_view name)
{
    return Source().LoadBytes(name);
}

/// Searches this folder before the others, and reads all folders' lists afresh. The engine's shutdown undoes it.
void AddFolder(std::string folder);
/// First to last; any thread may ask.
std::vector<std::string> Folders();

/// Shipped files by their exact relative name, from any thread. FindFile gives the path on the disk.
[[nodiscard]] std::optional<std::string> FindFile(std::string_view name);
inline bool FileExists(std::string_view name)
{
    return FindFile(name).has_value();
}
/// Throws FileError when the file is missing.
Bytes ReadFile(std::string_view name);

}
