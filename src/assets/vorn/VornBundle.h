#pragma once

#include "assets/vorn/ClipSet.h"
#include "assets/vorn/VornPackage.h"

namespace Vessa::Vorn {

/// A package as the asset service caches it: read whole on the calling thread, and imported many times.
class VornBundle : public VornPackage {
public:
    using VornPackage::VornPackage;

    int MinMipLevel = 0;
    int MinTextureRes = 0;
    std::vector<ClipSet> AnimationClips; ///< Those imported from it so far.

    /// Reads the file, once. A failure is not thrown but reported with the asset id.
    void Preload(const std::function<void(const std::string& assetId)>& exceptionCallback = {});
};

} // namespace Vessa::Vorn
