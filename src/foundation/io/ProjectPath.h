#pragma once

#include "runtime/io/Path.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class FileStream;

/// Fixed file names, the save folder and the server addresses.
struct ProjectPath {
    static constexpr auto LANGUAGE_DB = "language.db";
    static constexpr auto APP_DB = "app.db";
    static constexpr auto USER_PREFS = "userPref.db";
    static constexpr auto UIVIEW_PREFAB_PATH = "Prefabs/UI/View/";

    /// Settings, made before the game starts. They may stay empty.
    static inline std::string CONTEST_SERVER_PATH;
    static inline std::string FIREBASE_STORAGE_PATH;
    static inline std::string FIREBASE_DATABASE_PATH;
    static inline std::string ACP_STORAGE_PATH;
    static inline std::string ACP_CONTEST_SERVER_PATH;
    static inline std::string AWS_CONTEST_SERVER_PATH;

    /// These end in "/".
    static std::string SAVE_PATH();
    /// Creates the folder.
    static std::string GENERATED_PATH();
    static std::string CSVPath();

    /// Joins as Path::Join does, and turns backslashes into slashes.
    static std::string PathCombine(std::string basePath, const auto&... parts)
    {
        ((basePath = Path::Join(basePath, parts), std::ranges::replace(basePath, '\\', '/')), ...);
        return basePath;
    }

    /// A folder that cannot be made is logged and gives false; the others are still made.
    static bool CreateFolders(const std::vector<std::string>& folders);
    /// Creates or empties the file, and its folder too.
    static std::unique_ptr<FileStream> CreateFile(const std::string& file);
};
