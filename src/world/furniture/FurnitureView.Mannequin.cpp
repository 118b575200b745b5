/*
 * Gives a piece that can wear items a body to dress, and dresses a mannequin in what its user has
 * put on it. The set-up first finds or builds a body package and a head package over the skeleton
 * in the art, then hands them to a character component on the art root. An equipment controller
 * beside it gets that component and the game's services before items go on. Packages and
 * components already on the art are reused.
 */
#include "world/furniture/FurnitureView.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/equipment/MannequinEquipmentController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "runtime/Log.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"

namespace {

constexpr auto RootBone = "Bip01", HeadBone = "Bip01 Head", HeadNub = "Bip01 HeadNub";

Handle<VornRootComponent> AddPackage(Transform& holder, const Handle<Transform>& bones)
{
    const auto package = holder.GetObject()->AddComponent<VornRootComponent>();
    package->CleanUpOnDestroy = false;
    package->AddAllBones(bones);
    return package;
}

}

bool FurnitureView::WearsItems(int furnitureTypeId)
{
    return furnitureTypeId == FurnitureTypeIds::mannequin || furnitureTypeId == FurnitureTypeIds::display_gloves ||
           furnitureTypeId == FurnitureTypeIds::display_hosieries || furnitureTypeId == FurnitureTypeIds::model_show;
}

// Both packages stay empty without art. Art without the root bone gives only the package on its
// own object, which may be null, and no head. With the root bone there is a body package on
// return, and a head package too if the nub is found.
FurnitureView::BoneStructure FurnitureView::EnsureBoneStructure(const Handle<Transform>& artRoot)
{
    BoneStructure packages;
    if (!artRoot)
        return packages;
    const auto root = artRoot->FindDescendant(RootBone);
    if (!root) {
        packages.Body = artRoot->GetObject()->GetComponent<VornRootComponent>();
        return packages;
    }
    Handle<Transform> head;
    if (const auto nub = artRoot->FindDescendant(HeadNub)) {
        head = nub->Parent();
        // A "Head" object that already holds a package comes from an earlier split, so the bones
        // are not split a second time. When the nub's parent has another name, that parent itself
        // serves as the head.
        const auto earlier = head->Name() == HeadBone ? head->Find("Head") : nullptr;
        if (earlier && earlier->GetObject()->GetComponent<VornRootComponent>()) {
            head = earlier;
        } else if (head->Name() == HeadBone) {
            // The head's own bones go under an object of their own, which the head's package holds; the nub stays
            // on the skeleton's bone.
            const auto split = SceneObject::Create("Head")->GetTransform();
            for (const auto& child : head->Children())
                if (child != nub)
                    child->SetParent(split, false);
            // Joined to the bone only after the loop, so that it is not among the children being
            // moved into it.
            split->SetParent(head, false);
            head = split;
        }
        packages.Head = head->GetObject()->GetComponent<VornRootComponent>();
        if (!packages.Head) {
            packages.Head = AddPackage(*head, head);
            packages.Head->ParentNode = HeadBone;
        }
    }
    const auto holder = root->Parent();
    packages.Body = holder->GetObject()->GetComponent<VornRootComponent>();
    // A body package found here is returned as it is: the head's bones are taken out only of one
    // made below.
    if (packages.Body)
        return packages;
    packages.Body = AddPackage(*holder, root);
    // The head's bones belong to the head's package alone.
    if (head)
        packages.Body->RemoveAllBones(head);
    return packages;
}

void FurnitureView::SetUpMannequin()
{
    const int type = FurnitureTypeId();
    if (!WearsItems(type) || MannequinComponent || !FurnitureController)
        return;
    const auto game = GameController::Instance();
    const auto art = ArtRoot();
    try {
        // Null art gives an empty body, so the art is not dereferenced here or, thanks to the
        // check after the catch, further down.
        if (const BoneStructure packages = EnsureBoneStructure(art); packages.Body) {
            MannequinComponent = art->GetObject()->GetOrAddComponent<Vessa::Vorn::CharacterComponent>();
            MannequinComponent->SetBody(packages.Body);
            if (packages.Head)
                MannequinComponent->SetHead(packages.Head);
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    if (!MannequinComponent)
        return;
    // Only the runway's model walks in heels.
    MannequinComponent->IsUpdateHeel = type == FurnitureTypeIds::model_show;
    EquipmentController = art->GetObject()->GetComponent<Korrin::Services::EquipmentController>();
    if (!EquipmentController)
        EquipmentController = art->GetObject()->AddComponent<Korrin::Services::MannequinEquipmentController>();
    EquipmentController->SetQuality(Korrin::Services::EquipmentController::EquipmentQualityEnum::BOUTIQUE);
    EquipmentController->GameController = game;
    EquipmentController->AssetVornService = game ? game->AssetVornService : nullptr;
    EquipmentController->CharacterComponent = MannequinComponent;

    // The other wearing types stop here with a controller ready but nothing put on, as does a
    // placeholder or a piece without a user's row.
    if (type != FurnitureTypeIds::mannequin || FurnitureNew()->IsPlaceHolder() || !UserFurniture() || !game ||
        !game->FurnitureService || !EquipmentController->AssetVornService)
        return;
    EquipmentController->EquipAllItems(game->FurnitureService->GetAllMannequinEquippedItems(UserFurnitureId()), true);
    // Comes after the items, as the height depends on the shoes worn, and `IsUpdateHeel` is off
    // for this type.
    EquipmentController->AdjustHeelHeight();
}
