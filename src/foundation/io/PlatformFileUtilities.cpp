/*
 * Finds and copies shipped files through Resources, and asks Device about folders and disk space.
 * One shared instance sits in an InstanceSlot; the class has no fields, so its methods share no
 * state of their own. CopyFile turns standard exceptions into false, while the other members let
 * theirs through.
 */
#include "foundation/io/PlatformFileUtilities.h"

#include "device/Device.h"
#include "engine/resources/Resources.h"
#include "foundation/common/InstanceSlot.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

namespace Vessa::IO {

Ptr<PlatformFileUtilities> PlatformFileUtilities::Instantiate()
{
    if (auto instance = Instance())
        return instance;
    return InstanceSlot<PlatformFileUtilities>::Set(New<PlatformFileUtilities>());
}

Ptr<PlatformFileUtilities> PlatformFileUtilities::Instance()
{
    return InstanceSlot<PlatformFileUtilities>::Get();
}

bool PlatformFileUtilities::FileExists(const std::string& path) const
{
    return Resources::FileExists(path);
}

bool PlatformFileUtilities::CopyFile(const std::string& src, const std::string& dest, bool overwrite) const
{
    try {
        // This comes before the source is looked up, so an existing target gives true even when
        // `src` names no shipped file.
        if (!overwrite && File::Exists(dest))
            return true;
        const auto source = Resources::FindFile(src);
        if (!source)
            throw FileError("{} is not among the shipped files", src);
        Directory::Create(Path::DirectoryName(dest));
        // The check above has already returned for a target that is to be kept, so this copy may
        // replace what is there.
        File::Copy(*source, dest, true);
        return true;
    } catch (const std::exception& error) {
        VessaDebugTrace::TaggedError("PlatformFileUtilities", "File copy exception:{0}", error.what(), error);
        return false;
    }
}

std::string PlatformFileUtilities::GetApplicationSourcePath() const
{
    return Device::ShippedDataFolder();
}

int64_t PlatformFileUtilities::GetAvailableSpaceInBytes(const std::string& path) const
{
    return Device::FreeDiskSpace(path);
}

}
