/*
 * Presents several content folders as one set of files. Source finds assets by loose names on the
 * main thread, while FindFile and ReadFile take exact relative names from any thread; the source's
 * own reads end in ReadFile as well. All of them follow the order of Folders, added folders first
 * and shipped ones last, so a file in an earlier folder hides one with the same path in a later
 * one.
 */
#include "engine/resources/Resources.h"

#include "engine/scene/Frame.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <filesystem>
#include <mutex>
#include <set>

namespace {

class ContentFolders : public AssetSource {
public:
    // Loaded assets are forgotten but not destroyed; loading one again makes a new asset.
    void Rescan() { Forget(false); }

private:
    std::vector<std::string> ListFiles() override
    {
        std::set<std::string> paths;
        // With folder "mods", the file "mods/views/Shop.xml" is searched from index 4, past the
        // slash, and gives "views/Shop.xml". The set lists a path once even when several folders
        // have it.
        for (const std::string& folder : Resources::Folders())
            if (Directory::Exists(folder))
                for (const std::string& file : Directory::Files(folder, "*", Directory::Search::Recursive))
                    paths.insert(file.substr(file.find_first_not_of('/', folder.size())));
        return {paths.begin(), paths.end()};
    }

    Bytes ReadFile(const std::string& path) override { return Resources::ReadFile(path); }
    std::function<Bytes(const std::string& path)> ReaderForAnyThread() override
    {
        return [](const std::string& path) { return Resources::ReadFile(path); };
    }
};

ContentFolders& Content()
{
    static const Ptr<ContentFolders> content = New<ContentFolders>();
    return *content;
}

/// An installed game keeps its content in share/games/qoxa beside its bin folder, apart from the player's data; a game
/// in its build folder reads the built and the shipped content where they were made.
const std::vector<std::string>& ShippedFolders()
{
    // Worked out once, at the first call. A program at /opt/app/bin/game looks in
    // /opt/app/share/games/qoxa, which counts only if it has a "scenes" folder.
    static const std::vector<std::string> folders = [] {
        std::error_code error;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            const auto installed = program.parent_path().parent_path() / "share/games/qoxa";
            if (std::filesystem::is_directory(installed / "scenes", error))
                return std::vector<std::string>{installed.string()};
        }
        return std::vector<std::string>{BUILT_CONTENT, SOURCE_CONTENT};
    }();
    return folders;
}

std::mutex folderMutex;
std::vector<std::string> addedFolders;

const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] {
    Content().Rescan();
    const std::lock_guard lock(folderMutex);
    addedFolders.clear();
});

}

namespace Resources {

AssetSource& Source()
{
    return Content();
}

void AddFolder(std::string folder)
{
    // Only clears the lists. They are read again at the next lookup, so this may come before the
    // folder is added.
    Content().Rescan();
    const std::lock_guard lock(folderMutex);
    // Adding a folder again moves it to the front instead of listing it twice.
    std::erase(addedFolders, folder);
    addedFolders.insert(addedFolders.begin(), std::move(folder));
}

std::vector<std::string> Folders()
{
    const std::lock_guard lock(folderMutex);
    // A copy, so that callers go through the folders without holding the lock.
    std::vector<std::string> folders = addedFolders;
    folders.insert(folders.end(), ShippedFolders().begin(), ShippedFolders().end());
    return folders;
}

std::optional<std::string> FindFile(std::string_view name)
{
    try {
        for (const std::string& folder : Folders())
            if (std::string path = Path::JoinInside(folder, name); File::Exists(path))
                return path;
    } catch (const FileError& error) {
        // A name that leads out of the folders is no shipped file.
        Log::Warning("A name that leads out of the content folders is no shipped file: {}", FullText(error));
    }
    return std::nullopt;
}

Bytes ReadFile(std::string_view name)
{
    if (const auto path = FindFile(name))
        return File::ReadAllBytes(*path);
    throw FileError("The shipped file \"{}\" is missing", name);
}

}
