/*
 * Turns a view model request into a live screen. The constructor goes through the described
 * classes once and pairs each view model type with the class that shows it. CreateView looks that
 * class up, has CreateInstance build its object and then gives the view its request. The scan asks
 * the service container for the form factor when a paired class is marked for one, so the platform
 * properties have to be registered before the container is constructed.
 */
#include "ui/framework/presenters/BnxVantorViewsContainer.h"

#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/InputCamera.h"
#include "runtime/ScopeExit.h"
#include "ui/framework/viewkit/UILayer.h"

namespace Corvane::Bindwell::Vantor::Views {

namespace {

/// Out of sight, for whatever a controller's object still holds.
constexpr Vector3 ParkingPlace{0, -1600, 0};

Handle<SceneObject> CreateInstance(const ClassInfo& viewType)
{
    // The mark is read without a test because the map holds only classes that carry one.
    const std::string& url = viewType.FindMark<BnxVantorViewAttribute>()->Url;
    if (url.empty()) {
        const auto object = SceneObject::Create(viewType.Name() + "(Clone)");
        object->GetTransform()->SetLocalPosition(ParkingPlace);
        object->AddComponent(viewType);
        return object;
    }
    const auto original = Resources::Load<SceneObject>(url);
    if (!original)
        throw FileError("BnxVantorView(\"{}\") is failed to load.", url);
    if (original->Layer() != Layers::UI)
        return Instantiate(original, Vector3::Zero, Quaternion::Identity);
    // Behind everything the interface camera draws until the presenter places it.
    Vector3 place = ParkingPlace;
    // With a far clip of 1000 the screen waits at (0, -1600, 1100); without a camera it waits at
    // (0, -1600, 0).
    if (const auto camera = ViewKit::UILayer::FindCamera(); camera && camera->GetCamera())
        place.Z = camera->GetCamera()->FarClip + 100;
    return Instantiate(original, place, Quaternion::Identity);
}

}

bool BnxFormFactorSpecificAttribute::IsConditionSatisfied() const
{
    return ServiceContainer::Resolve<Platform::IBnxVantorPlatformProperties>()->FormFactor() == Target;
}

BnxVantorViewsContainer::BnxVantorViewsContainer()
{
    for (const ClassInfo* viewType : ClassInfo::All()) {
        const auto* pairing = viewType->FindMark<BnxVantorViewAttribute>();
        const auto* formFactor = viewType->FindMark<BnxFormFactorSpecificAttribute>();
        // Screens for another form factor are dropped before the map is filled, so a Phone and a
        // Pad screen may share one view model. A class whose mark names a different class as its
        // view is passed over too.
        if (!pairing || *pairing->ViewType != viewType->Id() || (formFactor && !formFactor->IsConditionSatisfied()))
            continue;
        if (const auto [entry, isNew] = _viewsByViewModel.emplace(*pairing->ViewModelType, viewType); !isNew)
            throw KeyError("Both {} and {} show {}", entry->second->Name(), viewType->Name(),
                           TypeName(*pairing->ViewModelType));
    }
}

Handle<IBnxVantorView> BnxVantorViewsContainer::CreateView(const Ptr<ViewModelRequest>& request)
{
    const auto found = _viewsByViewModel.find(request->ViewModelType());
    if (found == _viewsByViewModel.end())
        throw KeyError("View Type not found for {}", TypeName(request->ViewModelType()));

    // A screen may make others while it is being made.
    const ScopeExit restore([this, outer = std::exchange(_currentRequest, request)] { _currentRequest = outer; });
    // A nested call for B while A is being made sets B as the current request and puts A back when
    // it leaves, by return or by throw.
    const auto view = CreateInstance(*found->second)->GetComponent<IBnxVantorView>();
    if (!view)
        throw StateError("View not loaded for {}", found->second->Name());
    view->Request = request;
    return view;
}

}
