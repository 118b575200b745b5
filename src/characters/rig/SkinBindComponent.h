#pragma once

// TODO: not built yet (the bake path, the tool commands, copying)

#include "engine/math/Matrix4.h"
#include "engine/scene/Component.h"

class VornRootComponent;

class SkinBindComponent : public Component {
public:
    std::vector<std::string> BoneNames;
    std::vector<Matrix4> BonePoses;
    std::vector<Handle<Transform>> Bones;

    void ApplySkinBind(const std::vector<Handle<VornRootComponent>>& boneSources);
    void ResetSkinBind();
    std::vector<int> GetUnappliedBones() const;
};
