#pragma once

// TODO: not built yet

namespace Korrin::Services {

class DialogCharacter {
public:
    static constexpr int IdleFaceAnimationAssetId = 611;
    static constexpr int IdleBodyAnimationAssetId = 689;
};

}
