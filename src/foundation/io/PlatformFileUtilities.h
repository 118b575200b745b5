#pragma once

#include "runtime/Ptr.h"

#include <cstdint>
#include <string>

namespace Vessa::IO {

/// Reaches the files that ship with the game, by paths relative to them. Any thread may use it.
class PlatformFileUtilities {
public:
    /// Makes the instance when there is none.
    static Ptr<PlatformFileUtilities> Instantiate();
    /// Empty before Instantiate.
    static Ptr<PlatformFileUtilities> Instance();

    bool FileExists(const std::string& path) const;
    /// Copies a shipped file out, making the target's folder. The target appears whole or not at all.
    /// One that exists is kept, and counts as success, unless `overwrite`. A failure is traced and gives false.
    [[nodiscard]] bool CopyFile(const std::string& src, const std::string& dest, bool overwrite) const;

    std::string GetApplicationSourcePath() const;
    int64_t GetAvailableSpaceInBytes(const std::string& path) const;
};

}
