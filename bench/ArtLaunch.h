#pragma once

// The game launched as a benchmark that runs outside the tests needs it: over a data folder of its own, with the
// built art, whose folder the program is given as ART_FOLDER, standing in its streaming assets.

#include "engine/Application.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "services/platform/VessaApplicationDetails.h"

#include <filesystem>
#include <string>

inline void LaunchWithTheArt(const std::string& dataFolder)
{
    using namespace Vessa::IO;
    Application::Launch({.DataFolder = dataFolder});
    const auto paths = StoragePath::Instantiate(New<VessaApplicationDetails>());
    FileRequestManager::Instantiate(paths, PlatformFileUtilities::Instantiate());
    for (const auto& entry : std::filesystem::directory_iterator(ART_FOLDER))
        std::filesystem::create_symlink(entry, paths->StreamingAssetsPath() / entry.path().filename());
}
