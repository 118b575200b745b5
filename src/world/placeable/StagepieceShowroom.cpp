/*
 * Builds a row of pieces from three lists of resources on the first frame and lets a tap choose
 * one of them. Models and saved objects are instantiated, while pictures become textured quads;
 * all end in Place, which wraps them in a TalikoStagepiece with colliders and spots. The pieces
 * are owned by _pieces, and _chosen only points into it.
 */
#include "world/placeable/StagepieceShowroom.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "world/placeable/TalikoStagepiece.h"

namespace {

constexpr float Lift = 0.25f;

}

// Defined here because destroying the unique pointers needs the whole TalikoStagepiece, which the
// header only declares.
StagepieceShowroom::~StagepieceShowroom() = default;

void StagepieceShowroom::OnFirstFrame()
{
    // The template is loaded by its bare name; the ending is added only for the path that the
    // piece is given.
    for (const std::string& model : Models)
        Place(Instantiate(Resources::Require<SceneObject>(model)), model + ".fbx");
    for (const std::string& saved : Saved)
        Place(Instantiate(Resources::Require<SceneObject>(saved)), saved + ".tgo");
    for (const std::string& picture : Pictures) {
        const Handle<Texture2D> texture = NewThing<Texture2D>(2, 2);
        if (!texture->LoadImage(Resources::ReadFile(picture)))
            Log::Warning("The picture {} does not decode", picture);
        texture->SetName(picture);
        const Handle<SceneObject> quad = SceneObject::Create(picture);
        quad->AddComponent<MeshFilter>()->SharedMesh = Resources::Require<Mesh>("shapes/Quad");
        const auto renderer = quad->AddComponent<MeshRenderer>();
        renderer->SharedMaterials = {NewThing<Material>("Unlit/Texture")};
        renderer->SharedMaterial()->SetMainTexture(texture);
        // Read after the image is loaded, so that it is the picture's own shape: 400 by 200 pixels
        // gives 2 and a scale of 1.6 by 0.8. The lower bound of 1 keeps a height of zero from
        // dividing.
        const float aspect = float(texture->Width()) / float(std::max(1, texture->Height()));
        quad->GetTransform()->SetLocalPose({0, 0.45f, 0}, Quaternion::Identity, {0.8f * aspect, 0.8f, 1});
        Place(quad, picture);
    }
}

void StagepieceShowroom::Place(const Handle<SceneObject>& object, const std::string& path)
{
    // Paths of model files part their folders by "\".
    const PathInfo info("Showroom\\" + path);
    auto piece = std::make_unique<TalikoStagepiece>(object, &info);
    piece->Root->GetTransform()->SetParent(GetTransform(), false);
    // The piece is not in the list yet, so the count is its place in the row: 0, 2, 4 with a
    // spacing of 2.
    piece->Root->GetTransform()->SetLocalPosition({Spacing * float(_pieces.size()), 0, 0});
    // The order matters: making a collider measures the bounds, GetSpots sizes the grid by them
    // and marks the spots the model brought, and CreateSpots builds the spots anew from that grid.
    piece->GetTouchCollider(true);
    piece->GetPathFindingCollider(true);
    piece->GetSpots();
    piece->CreateSpots();
    _pieces.push_back(std::move(piece));
}

void StagepieceShowroom::OnFingerTap(Ptr<Gesture> gesture)
{
    if (!gesture->Selection)
        return;
    for (const auto& piece : _pieces)
        if (piece->Root && gesture->Selection->GetTransform()->IsInside(piece->Root->GetTransform())) {
            // A second tap on the chosen piece neither lifts it further nor plays its clips again.
            if (_chosen == piece.get())
                return;
            // The last one comes down by the same amount it went up, unless its object is gone by
            // now.
            if (_chosen && _chosen->Root)
                _chosen->Positioner->GetTransform()->Translate({0, -Lift, 0}, Space::World);
            _chosen = piece.get();
            piece->Positioner->GetTransform()->Translate({0, Lift, 0}, Space::World);
            piece->PlayAnimation();
        }
}

void StagepieceShowroom::OnDestroy()
{
    // Cleared along with the pieces, since it would otherwise point at a destroyed one.
    _chosen = nullptr;
    _pieces.clear();
}

DESCRIBE(StagepieceShowroom)
{
    Base<Component>();
    FIELDS(Models, Saved, Pictures, Spacing);
    METHODS(OnFingerTap);
}
