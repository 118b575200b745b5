/*
 * Reads the bundle's file, makes its pictures ready when a level or width above 0 is set, and only
 * then reports a failed read, to the log and the callback.
 */
#include "assets/vorn/VornBundle.h"

#include "runtime/Log.h"

namespace Vessa::Vorn {

void VornBundle::Preload(const std::function<void(const std::string&)>& exceptionCallback)
{
    if (Loaded)
        return Log::Info("Already loaded");
    const auto failure = Read();
    if (MinMipLevel > 0 || MinTextureRes > 0)
        for (const auto& [name, image] : *DecompressedTextures)
            image->PrepareLevel(MinMipLevel, MinTextureRes);
    if (!failure)
        return;
    Log::Info("Cannot read {}: {}", FilePath, *failure);
    if (exceptionCallback)
        exceptionCallback(AssetId);
}

} // namespace Vessa::Vorn
