/*
 * Splits a path into its parts by text alone, without looking at the disk, and keeps the load and
 * save folders in the stored settings. Both setters go through Store, which uses PathInfo itself
 * to tell a folder from a file.
 */
#include "world/placeable/PathInfo.h"

#include "device/StoredSettings.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

PathInfo::PathInfo(const std::string& path) : FullPath(path)
{
    FileNameWithExt = Strings::Split(path, '\\').back();
    const std::vector<std::string> pieces = Strings::Split(FileNameWithExt, '.');
    // "a.b.fbx" splits into three pieces: a file named "a" with the extension "fbx".
    Type = pieces.size() == 1 ? PathType::Directory : PathType::File;
    FileNameNoExt = pieces.front();
    if (path.empty())
        return;
    Directory = FileNameWithExt.empty() ? path : Strings::Replace(path, FileNameWithExt, "");
    Extension = Strings::ToLower(pieces.back());
}

// "a\b\c" gives "a\b" for one step and the empty path for three or more. Zero or less gives the
// path unchanged.
std::string PathInfo::StepBack(int step) const
{
    std::string path = FullPath;
    for (int count = 0; count < step; ++count) {
        const std::size_t last = path.find_last_of('\\');
        path = last == std::string::npos ? std::string() : path.substr(0, last);
    }
    return path;
}

namespace {

// "shop\racks" has no "." in its last segment and is stored as "shop"; "shop\rack.fbx" is stored
// whole.
void Store(const char* key, const char* what, std::string value)
{
    const PathInfo info(value);
    if (info.Type == PathInfo::PathType::Directory)
        value = info.StepBack(1);
    Log::Info("{}{}", what, value);
    StoredSettings::SetString(key, value);
}

}

std::string PathInfo::LOAD_PATH()
{
    return StoredSettings::GetString("LOAD_PATH");
}

void PathInfo::SetLOAD_PATH(const std::string& value)
{
    Store("LOAD_PATH", "Load path set to: ", value);
}

std::string PathInfo::SAVE_PATH()
{
    const std::string saved = StoredSettings::GetString("SAVE_PATH");
    return saved.empty() ? LOAD_PATH() : saved;
}

void PathInfo::SetSAVE_PATH(const std::string& value)
{
    Store("SAVE_PATH", "Save path set to: ", value);
}
