#pragma once

#include "artbuild/package/PackageWriter.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/equipment/EquipmentController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "data/catalogue/Item.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Pixels.h"
#include "support/game/PlayerDataTest.h"

/// A figure of boxes in real packages, in front of a camera, in flat white light over black.
class DollTest : public PlayerDataTest {
protected:
    using Equipment = Korrin::Services::EquipmentController;

    static constexpr Vector3 Torso{0, 1.2f, 0};
    static constexpr Vector3 Hand{0.5f, 1.2f, 0};
    static constexpr Vector3 Legs{0, 0.2f, 0};
    static constexpr Vector3 Face{0, 1.7f, 0};
    static constexpr Vector3 Eye{0.1f, 1.8f, -0.2f};
    static constexpr Vector3 RightEye{-0.1f, 1.8f, -0.2f};

    void SetUp() override;

    /// Without clothes.
    Handle<Equipment> SpawnDoll();
    Handle<Transform> Bone(const std::string& name) const { return Doll->CharacterComponent->Body()->Bones.at(name); }
    Color32 At(Vector3 point) const;

    /// A box around a point, bound to a bone of the body that lies there.
    static Art::ModelPart Box(Vector3 center, float size, const std::string& bone, const std::string& material);
    static Art::PackageWriter Garment(Vector3 center, const std::string& bone, Color color);
    static Art::PackageWriter Layer(const std::string& material, Color color);
    static void Save(const std::string& path, const Art::PackageWriter& package);
    /// Without a package its file is missing.
    Ptr<DB::Item> AddItem(int category, int layer, const std::optional<Art::PackageWriter>& package);
    Ptr<DB::Item> AddJsonItem(int category, const std::string& type, const std::string& data);

    Handle<Korrin::Services::AssetVornService> Packages;
    Handle<Camera> View;
    Handle<Equipment> Doll;

private:
    int _lastId = 100;
};
