/*
 * Answers whether a sprite name is one that can be found, from a set of exact names and a set of
 * prefixes. Beside works out the ui folder from a sheet's path, builds one object for that folder
 * on the first request and keeps it for the rest of the process; Knows then only reads the two
 * sets.
 */
#include "databuild/SpriteNames.h"

#include "runtime/formats/Xml.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <map>
#include <memory>
#include <mutex>

namespace Korrin::CSVImporters {

SpriteNames::SpriteNames(const std::string& uiFolder)
{
    const XmlElement file = XmlElement::Load(Path::Join(uiFolder, "sprites.xml"));
    for (const XmlElement* sprite : file.Descendants("Sprite")) {
        const std::string& name = sprite->RequiredAttribute("name");
        // "icon_*" is kept as "icon_". A bare "*" becomes the empty prefix, with which every name
        // starts.
        if (name.ends_with('*'))
            _prefixes.insert(name.substr(0, name.size() - 1));
        else
            _names.insert(name);
    }
    if (const std::string pictures = Path::Join(uiFolder, "sprites"); Directory::Exists(pictures))
        for (const std::string& file : Directory::Files(pictures))
            _names.insert(Path::FileNameWithoutExtension(file));
}

const SpriteNames* SpriteNames::Beside(const std::string& sheetPath)
{
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<SpriteNames>> known;
    const std::string ui = Path::Join(Path::DirectoryName(Path::DirectoryName(Path::Full(sheetPath))), "ui");
    const std::scoped_lock locked(lock);
    // A folder without sprites.xml leaves a null entry and is looked at again on the next call. A
    // built object is not replaced, so the pointers handed out stay valid.
    auto& names = known[ui];
    if (!names && File::Exists(Path::Join(ui, "sprites.xml")))
        names.reset(new SpriteNames(ui));
    return names.get();
}

bool SpriteNames::Knows(const std::string& name) const
{
    if (_names.contains(name))
        return true;
    return std::ranges::any_of(_prefixes, [&](const std::string& prefix) { return name.starts_with(prefix); });
}

}
