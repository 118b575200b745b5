#pragma once

#include "runtime/OptionalText.h"

#include <string>

/// The parts of a model file's path, "\" separating its folders, and the folders last loaded from and saved to.
class PathInfo {
public:
    enum class PathType { File, Directory };

    explicit PathInfo(const std::string& path);

    std::string FullPath;
    std::string FileNameWithExt;
    /// Up to the first ".".
    std::string FileNameNoExt;
    /// The path without any copy of the file's name; none for the empty path.
    OptionalText Directory;
    /// After the last ".", in lower case; none for the empty path.
    OptionalText Extension;
    /// A last segment without "." counts as a folder.
    PathType Type = PathType::Directory;

    /// The path `step` folders up.
    std::string StepBack(int step) const;

    /// Kept in the stored settings. A folder is stored as its parent; the save folder is the load folder until set.
    static std::string LOAD_PATH();
    static void SetLOAD_PATH(const std::string& value);
    static std::string SAVE_PATH();
    static void SetSAVE_PATH(const std::string& value);
};
