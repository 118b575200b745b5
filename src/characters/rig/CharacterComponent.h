#pragma once

#include "assets/vorn/CharacterEnums.h"
#include "characters/materials/RenderQuality.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"
#include "runtime/Routine.h"

class Animation;
class Animator;
class MaterialComponent;
class VornRootComponent;

namespace Vessa::Vorn {

class MaterialCustomizer;

/// A figure: one body and one head that are already imported, and what is put on them. It loads nothing and does
/// no work of its own in a frame. Set the body, then the head, show both, StoreLocalTransform, then apply items.
class CharacterComponent : public Component {
public:
    /// In the order applied.
    std::vector<Handle<VornRootComponent>> Assets;
    std::vector<Ptr<MaterialCustomizer>> MaterialCustomizers;
    /// Set by whoever builds the character.
    Handle<::Animation> Animation;
    Handle<::Animator> Animator;
    std::function<void(const std::string&)> LoggerInterface;

    /// Rises whenever a height changes; for others to read.
    bool IsUpdateHeel = true;
    /// Only Ground is supported.
    HeelModes HeelMode = HeelModes::Ground;
    Handle<Transform> LeftToe, RightToe, LeftEye, RightEye;
    /// Where an eye looks at rest, once its bone is found.
    Vector3 LeftEye_Fwd, RightEye_Fwd;
    Handle<SceneObject> LeftEyeMesh, RightEyeMesh;

    const Handle<VornRootComponent>& Body() const { return _body; }
    const Handle<VornRootComponent>& Head() const { return _head; }
    /// These rename the packages "Body" and "Head", and the toes "LToe" and "RToe". A body from elsewhere comes to
    /// stand at the figure's place; one inside the figure already keeps its own.
    void SetBody(Handle<VornRootComponent> body);
    void SetHead(Handle<VornRootComponent> head);

    /// Attaches an item and binds it to the bones. Showing it, and its layer, are the caller's.
    void Apply(Handle<VornRootComponent> asset);
    void Unapply(Handle<VornRootComponent> asset);

    /// Channels that are not named go back to rest.
    void ApplyFaceShape(const CaseBlindMap<float>& properties);

    /// Skin colours and layers show only after one of the refreshes.
    void ApplyMaterialCustomizer(const Ptr<MaterialCustomizer>& customizer);
    void UnapplyMaterialCustomizer(const Ptr<MaterialCustomizer>& customizer);
    /// Renders each part in the set: a batch of changes reports the regions it touched together, and each of them is
    /// rendered. None renders nothing.
    void RefreshMaterial(CosmeticPart part, const RenderQuality& quality);
    /// Renders the body's materials of the part at the end of the frame, at the quality last used.
    static Routine RenderMaterialBody(Handle<CharacterComponent> figure, CosmeticPart part);
    /// Paints what RefreshMaterial paints, a step at a time: each make-up layer's pictures in a step of their own,
    /// then each material. The figure may go between two steps; the rest is then left unpainted.
    static Routine RefreshMaterialInSteps(Handle<CharacterComponent> figure, CosmeticPart part, RenderQuality quality);
    void RefreshAllMaterials(const RenderQuality& quality) { RefreshMaterial(CosmeticPart::All, quality); }
    /// At the quality last used.
    void RefreshAllMaterials();
    /// Frees the composites and puts nothing in their place: refresh before the figure shows again.
    void ClearTattooTemporaries();

    /// The pose of the head's bones. Only the first store counts.
    void StoreLocalTransform();
    void ResetLocalTransform();

    float HeelHeight() const { return _heelHeight; }
    float ShoeHeight() const { return _shoeHeight; }
    /// Stored as they are; the body moves only by SetShoesParameters and ValidateHeel.
    void SetHeelHeight(float height)
    {
        _heelHeight = height;
        IsUpdateHeel = true;
    }
    void SetShoeHeight(float height)
    {
        _shoeHeight = height;
        IsUpdateHeel = true;
    }
    /// Puts body and toes back and notes by how much the heights change; ValidateHeel then moves them by that
    /// difference. So set (0, 0) before setting and validating the real heights.
    void SetShoesParameters(float heelHeight, float shoeHeight);
    /// Bends the toes and lifts the body now. With both toes only.
    void ValidateHeel();
    /// Carries out the steps that are pending, in this order.
    void UpdateHeel();
    bool UpdateHeelAngleNow = false, UpdateHeelHeightNow = false, UpdateShoeHeightNow = false;

    bool IsPlayingAnimation() const;
    void LogAction(const std::string& text) const;

private:
    /// Each material that RefreshMaterial paints, given the quality.
    std::vector<Handle<MaterialComponent>> MaterialsToRefresh(CosmeticPart part, const RenderQuality& quality) const;

    std::vector<Handle<VornRootComponent>> Packages() const;
    void PlaceBody(Vector3 position);
    void RequireGroundMode() const;

    Handle<VornRootComponent> _body, _head;
    Vector3 _bodyPosition, _leftToePosition, _rightToePosition;
    float _heelHeight = 0, _shoeHeight = 0;
    float _heelHeightDiff = 0, _shoeHeightDiff = 0;
    std::optional<OrderedMap<std::string, std::pair<Vector3, Quaternion>>> _headPose;
};

}
