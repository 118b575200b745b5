#include "simulation/views/CharacterView.h"

#include "controller/GameController.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "kits/paths/PathFinder.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/ai/Pathfinding.h"
#include "simulation/views/CharacterListView.h"
#include "world/camera/GestureForwardEvents.h"

using Korrin::Services::QoxaCharacter;

namespace {

constexpr float TouchHeight = 1.8f;
constexpr float TouchRadius = 0.3f;

/// The named child of the figure, made at the given pose when the figure has none.
Handle<Transform> ChildOrNew(const Handle<Transform>& root, std::string_view name, Vector3 position,
                             Quaternion rotation = Quaternion::Identity)
{
    if (auto child = root->Find(name))
        return child;
    const auto object = SceneObject::Create(std::string(name), root);
    const auto transform = object->GetTransform();
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(rotation);
    transform->SetLocalScale(Vector3::One);
    return transform;
}

/// The middle of the graph's square under a point, at the point's height; without a graph, the origin's.
Vector3 MiddleOfSquare(Vector3 point)
{
    const NodePosition node = PathFinder::NearestNode(point).Position;
    return {float(node.X) / 1000, point.Y, float(node.Z) / 1000};
}

}

Ptr<QoxaCharacter> CharacterView::Character() const
{
    const auto model = ViewModel();
    return model ? model->Character : nullptr;
}

std::vector<Handle<Transform>> CharacterView::ServingSpots() const
{
    // She sways and turns as she waits, and her steps turn with her: the staff are sent to places that stay where this
    // call sets them, so that a path asked towards one is judged where it was asked, not where her step has swung by
    // the time the answer comes, off the middle of its square, with the staff at her side.
    std::vector<Handle<Transform>> steps;
    if (Spot && SpotFinder::IsCandidate(Spot->Position()))
        steps = Spots;
    else
        for (const Handle<Transform>& side : _sideSpots)
            if (side && SpotFinder::IsCandidate(side->Position()))
                steps.push_back(side);
    const auto placed = [this](const std::vector<std::pair<Vector3, Quaternion>>& poses) {
        std::vector<Handle<Transform>> places;
        for (size_t index = 0; index < poses.size() && index < _servingPlaces.size(); ++index)
            if (const Handle<Transform>& place = _servingPlaces[index]) {
                place->SetPosition(poses[index].first);
                place->SetRotation(poses[index].second);
                places.push_back(place);
            }
        return places;
    };
    if (!steps.empty()) {
        std::vector<std::pair<Vector3, Quaternion>> poses;
        for (const Handle<Transform>& step : steps)
            poses.emplace_back(step->Position(), step->Rotation());
        const std::vector<Handle<Transform>> places = placed(poses);
        return places.size() == steps.size() ? places : steps;
    }
    const auto character = Character();
    const Handle<Transform> body = character ? character->GetTransform() : nullptr;
    if (!body)
        return Spots;
    // She stands off the middle of her square, or aslant, so that her steps are off the middles of theirs: the staff
    // stand on the middles of those squares instead, and on her own square's only when none of them is free.
    const Vector3 here = body->Position();
    const Vector3 own = MiddleOfSquare(here);
    std::vector<Vector3> middles;
    std::vector<Handle<Transform>> around = {Spot};
    around.insert(around.end(), _sideSpots.begin(), _sideSpots.end());
    for (const Handle<Transform>& step : around) {
        if (!step)
            continue;
        const Vector3 middle = MiddleOfSquare(step->Position());
        if (middle.WithY(0) != own.WithY(0) && SpotFinder::IsCandidate(middle) &&
            std::ranges::find(middles, middle) == middles.end())
            middles.push_back(middle);
    }
    if (middles.empty() && SpotFinder::IsCandidate(own))
        middles.push_back(own);
    std::vector<std::pair<Vector3, Quaternion>> poses;
    for (const Vector3 middle : middles) {
        const Vector3 toHer = (here - middle).WithY(0);
        poses.emplace_back(middle, toHer.SqrMagnitude() > 0 ? Quaternion::LookRotation(toHer) : body->Rotation());
    }
    const std::vector<Handle<Transform>> places = placed(poses);
    if (places.empty())
        return {body};
    return places;
}

void CharacterView::Bind(BindingSet<CharacterViewModel>& /*set*/)
{
    const auto character = Character();
    const auto root = character ? character->GetTransform() : nullptr;
    if (!root)
        return;
    try {
        // The figure stands under the cell, which keeps its place in the boutique; despawning takes it back.
        if (ContentView)
            root->SetParent(ContentView);
        CharacterAIModelComponent = root->GetObject()->GetComponentInChildren<::CharacterAIModelComponent>(true);

        auto touch = root->Find("Touch");
        if (!touch) {
            touch = ChildOrNew(root, "Touch", Vector3::Zero);
            touch->GetObject()->SetLayer(Layers::Default);
            const auto capsule = touch->GetObject()->AddComponent<CapsuleCollider>();
            capsule->IsTrigger = true;
            capsule->Height = TouchHeight;
            capsule->Radius = TouchRadius;
            capsule->Center = {0, TouchHeight / 2, 0};
        }
        TouchCollider = touch->GetObject()->GetComponent<Collider>();
        if (const auto list = CharacterListView::Instance())
            GestureForwardEvents::Connect(touch->GetObject(), list->GetObject(), true, false, false, false);
        // A hidden character cannot be tapped.
        AddDisposable(character->Show.Watch(Weak(this, &CharacterView::ShowTouch)));
        ShowTouch();

        BoundsTop = ChildOrNew(root, "BoundsTop", {0, TouchHeight, 0});
        Spot = ChildOrNew(root, "Spot", {0, 0, 1}, Quaternion::Euler(0, 180, 0));
        Spots = {Spot};
        _sideSpots = {ChildOrNew(root, "SpotLeft", {-1, 0, 0}, Quaternion::Euler(0, 90, 0)),
                      ChildOrNew(root, "SpotRight", {1, 0, 0}, Quaternion::Euler(0, -90, 0)),
                      ChildOrNew(root, "SpotBehind", {0, 0, -1}, Quaternion::Identity)};
        // The places where the staff are sent stay with the cell, not with her, so that they keep still as she sways.
        const Handle<Transform> placesHolder = ContentView ? ContentView : root;
        _servingPlaces.clear();
        for (const char* name : {"ServingPlace1", "ServingPlace2", "ServingPlace3", "ServingPlace4"})
            _servingPlaces.push_back(ChildOrNew(placesHolder, name, Vector3::Zero));

        if (const auto game = GameController::Instance())
            game->RegisterCharacterView(this);
        if (const auto list = CharacterListView::Instance())
            list->WillDisplayCell(this);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void CharacterView::ShowTouch()
{
    const auto character = Character();
    if (TouchCollider && character)
        TouchCollider->GetObject()->SetActive(character->Show);
}

void CharacterView::CellDisplayingEnded()
{
    if (std::exchange(_hasEnded, true))
        return;
    if (const auto list = CharacterListView::Instance())
        list->CellDisplayingEnded(this);
    if (const auto game = GameController::Instance())
        game->UnregisterCharacterView(this);
}

void CharacterView::OnDestroy()
{
    if (ViewModel())
        CellDisplayingEnded();
    Corvane::Bindwell::Binding::Vantor::Views::BnxCollectionViewCell::OnDestroy();
}

DESCRIBE(CharacterView)
{
    Base<BaseCollectionViewCell<CharacterViewModel>>();
}
