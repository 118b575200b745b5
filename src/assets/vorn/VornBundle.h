#pragma once

#include "assets/vorn/ClipSet.h"
#include "assets/vorn/VornPackage.h"

namespace Vessa::Vorn {

/// A package as the asset service caches it: read whole on the calling thread, and imported many times.
class VornBundle : public VornPackage {
public:
    using VornPackage::VornPackage;

    /// The detail that its pictures are wanted at: the level and the width down to which they shrink (see
    /// `TextureDecoder::CreateTexture`). Preload makes them ready at it.
    int MinMipLevel = 0;
    int MinTextureRes = 0;
    std::vector<ClipSet> AnimationClips; ///< Those imported from it so far.

    /// Reads the file, once, and makes its pictures ready at the detail above. A failure is not thrown but reported
    /// with the asset id.
    void Preload(const std::function<void(const std::string& assetId)>& exceptionCallback = {});
};

} // namespace Vessa::Vorn
