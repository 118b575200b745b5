/*
 * Sorts file names by how they end, ignoring case, and strips image endings. Only the text is
 * looked at, never the file itself.
 */
#include "assets/plix/FileNames.h"

#include "runtime/text/Strings.h"

#include <algorithm>

namespace Vessa::Plix::FileNames {
namespace {

bool HasExtension(std::string_view fileName, std::initializer_list<std::string_view> extensions)
{
    return std::ranges::any_of(
        extensions, [&](std::string_view extension) { return Strings::EndsWithIgnoreCase(fileName, extension); });
}

} // namespace

bool HasImageExtension(std::string_view fileName)
{
    return HasExtension(fileName, {".astc", ".pvr", ".png", ".jpg"});
}

bool HasDefinitionFileExtension(std::string_view fileName)
{
    return HasExtension(fileName, {".fop", ".sip", ".sgp", ".act", ".ita", ".cos"});
}

bool HasMaterialDefinitionFileExtension(std::string_view fileName)
{
    return HasExtension(fileName, {".mtl"});
}

bool HasBlockFileExtension(std::string_view fileName)
{
    return HasExtension(fileName, {".plix"});
}

// Removes up to two endings, the image one first: "a.etc1.png" becomes "a", but "a.png.etc1" only
// "a.png". Other names come back whole. A matched ending contains a dot, so rfind always finds
// one.
std::string GetPathWithoutImageExtension(std::string_view fileName)
{
    if (HasImageExtension(fileName))
        fileName = fileName.substr(0, fileName.rfind('.'));
    if (HasExtension(fileName, {".etc1", ".etc2"}))
        fileName = fileName.substr(0, fileName.rfind('.'));
    return std::string(fileName);
}

} // namespace Vessa::Plix::FileNames
