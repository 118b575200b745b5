// TODO: not built yet

#include "characters/rig/SkinBindComponent.h"

#include "assets/vorn/VornRootComponent.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"

void SkinBindComponent::ApplySkinBind(const std::vector<Handle<VornRootComponent>>& boneSources)
{
    Bones.resize(BoneNames.size());
    for (int index : GetUnappliedBones())
        for (const auto& source : boneSources)
            if (source)
                Bones[index] = source->Bones.ValueOr(BoneNames[index], Bones[index]);
    GetComponent<SkinnedMeshRenderer>()->Bones = Bones;
}

void SkinBindComponent::ResetSkinBind()
{
    Bones.assign(BoneNames.size(), {});
    GetComponent<SkinnedMeshRenderer>()->Bones = Bones;
}

std::vector<int> SkinBindComponent::GetUnappliedBones() const
{
    std::vector<int> unbound;
    for (int index = 0; index < std::ssize(Bones); ++index)
        if (!Bones[index])
            unbound.push_back(index);
    return unbound;
}
