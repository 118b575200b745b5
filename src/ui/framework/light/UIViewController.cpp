/*
 * Spawns views under tagged layer roots and follows them until they have closed. _loadedViews
 * holds the top-level views, and each view lists its own children; _shownViews holds both kinds in
 * opening order until Forget drops them. Closing goes through the view model, after the view has
 * been taken off its list. The first view shown turns the other input off, and Forget of the last
 * one lets it return unless it was switched off by hand.
 */
#include "ui/framework/light/UIViewController.h"

#include "controller/GameController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "foundation/common/SpawnPool.h"
#include "kits/gestures/GestureSystem.h"
#include "kits/widgets/InputCamera.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/reflection/ClassInfo.h"
#include "ui/framework/light/Constants.h"

namespace newframework {

namespace {

Ptr<UIViewController> instance;

// In the order of UILayer, whose values index this array: Middle is 1 and gives "UIRoot".
constexpr std::array RootTags{"UnderlayUIRoot", "UIRoot", "AvatarUIRoot", "OverlayUIRoot", "PopupRoot"};

void CloseThroughViewModel(const Handle<BaseView>& view)
{
    // The extra Ptr keeps the view model alive through its own Close, even if the view lets go of
    // it meanwhile.
    if (view && view->ViewModel())
        Ptr(view->ViewModel())->Close();
}

}

Ptr<UIViewController> UIViewController::Instance()
{
    if (!instance)
        instance = New<UIViewController>();
    return instance;
}

void UIViewController::Clear()
{
    instance = nullptr;
}

void UIViewController::Load(const Request& request)
{
    // Only top-level views are searched here and below, so a popup opened as a child holds no
    // other back. When several requests wait for one popup, the first to run opens its view and
    // the others wait again, now for that one.
    const auto popup = FirstOrDefault(_loadedViews, [](const auto& view) { return view.template Is<IPopupView>(); });
    if (request.IsPopup && popup) {
        popup->OnViewClosed.Add(this, [this, request](const Handle<BaseView>&) { Load(request); });
        return;
    }
    for (const auto& loaded : _loadedViews) {
        // The view is dereferenced so that typeid gives its real class; an open view of a derived
        // class does not count.
        if (const BaseView* view = loaded.Get(); view && typeid(*view) == request.ViewClass)
            return;
    }

    const auto view = Spawn(request.ViewClass, request.ParentTransform);
    // The last singleton goes before the new view is listed: closing a child closes all its parent's children.
    if (view.Is<ISingletonView>()) {
        if (const auto last = std::exchange(_singletonView, view); last && last->ViewModel())
            CloseView(last->ViewModel());
    }
    (request.ParentView ? request.ParentView->ChildViewList : _loadedViews).push_back(view);
    _shownViews.push_back(view);
    // Once input is off, further views change nothing, so only the first needs this.
    if (!_usingCanvas)
        ApplyInput();
    // Comes last, so the callback finds the view already listed and can even close it through
    // CloseView.
    request.OnLoaded(view);
}

Handle<BaseView> UIViewController::Spawn(const std::type_info& viewClass, const Handle<Transform>& parent) const
{
    const std::string& name = ClassInfo::Get(viewClass).Name();
    // The class name serves as both pool key and prefab name, so renaming a view class means
    // renaming its prefab too. The layer root is looked up only when no parent is given.
    const auto object =
        SpawnPool::Instance()->Spawn(name, parent ? parent : GetParentLayerRoot(viewClass), "Prefabs/UI/View/" + name);
    object->SetName(name);
    object->GetTransform()->SetLocalScale(Vector3::One);
    object->SetActive(true);
    return object->GetComponent<BaseView>();
}

bool UIViewController::CloseView(const Ptr<BaseViewModel>& viewModel, bool)
{
    const auto showsIt = [&](const Handle<BaseView>& view) { return view && view->ViewModel() == viewModel; };
    bool found = false;
    // Walks a copy, since closing a view can change the list. Only top-level views and their
    // direct children are compared.
    for (const auto& view : std::vector(_loadedViews)) {
        if (showsIt(view)) {
            RemoveChildView(view);
            // Taken off before it closes, so that a popup request woken by the closing does not
            // find this view still open.
            std::erase(_loadedViews, view);
            CloseThroughViewModel(view);
            return true;
        }
        if (view && std::ranges::any_of(view->ChildViewList, showsIt)) {
            // The parent stays open while all its children close, not just the one asked for.
            RemoveChildView(view);
            found = true;
        }
    }
    return found;
}

Handle<BaseView> UIViewController::TopView() const
{
    std::array<Handle<Transform>, RootTags.size()> roots;
    for (std::size_t layer = 0; layer < roots.size(); ++layer)
        roots[layer] = GetLayer(static_cast<UILayer>(layer));
    const auto layerOf = [&](const Handle<BaseView>& view) {
        // Climbs to the nearest layer root, since a view may sit deep inside another. One outside
        // every root counts as Middle.
        for (auto transform = view->GetTransform()->Parent(); transform; transform = transform->Parent()) {
            if (const auto root = std::ranges::find(roots, transform); root != roots.end())
                return static_cast<int>(root - roots.begin());
        }
        return static_cast<int>(UILayer::Middle);
    };
    Handle<BaseView> top;
    int topLayer = -1;
    for (const auto& view : _shownViews) {
        if (!view || view->IsClosing() || !view->ViewModel() || !view->GetObject()->IsActiveInHierarchy())
            continue;
        // The list is in opening order, so ">=" lets the later view win a tie: with views on
        // layers 1, 3, 3 and 1, the third is on top.
        if (const int layer = layerOf(view); layer >= topLayer) {
            top = view;
            topLayer = layer;
        }
    }
    return top;
}

void UIViewController::RemoveChildView(const Handle<BaseView>& view)
{
    // The list is emptied before any child closes, so a nested call cannot close the same children
    // twice. Grandchildren close before their parent.
    for (const auto& child : std::exchange(view->ChildViewList, {})) {
        if (child)
            RemoveChildView(child);
        CloseThroughViewModel(child);
    }
}

void UIViewController::CloseAllWhere(const std::function<bool(const Handle<BaseView>&)>& matches)
{
    for (const auto& view : std::vector(_shownViews)) {
        // The copy may hold handles that an earlier round has emptied, for instance a child closed
        // with its parent.
        if (!view || !matches(view))
            continue;
        RemoveChildView(view);
        std::erase(_loadedViews, view);
        CloseThroughViewModel(view);
    }
}

void UIViewController::Forget(const Handle<BaseView>& view)
{
    // Handles of views already destroyed are swept out too, so they cannot keep the input off.
    const auto hasGone = [&](const Handle<BaseView>& other) { return !other || other == view; };
    std::erase_if(_loadedViews, hasGone);
    if (std::erase_if(_shownViews, hasGone) > 0 && _shownViews.empty())
        ApplyInput();
}

void UIViewController::DoRegisteredOpenAction(const Handle<BaseView>& view)
{
    const BaseView& opened = *view;
    _openActions[typeid(opened)].Raise(view);
}

void UIViewController::DoRegisteredCloseAction(const Handle<BaseView>& view)
{
    if (const BaseView* closed = view.Get())
        _closeActions[typeid(*closed)].Raise(view);
}

void UIViewController::RegisterUILayer(const std::type_info& classType, UILayer layer)
{
    // The first registration stands; a second one only logs a warning.
    if (!_layers.emplace(classType, layer).second)
        Log::Warning("{} uilayer has already defined", TypeName(classType));
}

Handle<Transform> UIViewController::GetParentLayerRoot(const std::type_info& classType) const
{
    if (_layers.contains(classType))
        return GetLayer(_layers.at(classType));
    if (const ClassInfo* description = ClassInfo::Find(classType)) {
        for (const auto& base : description->Bases()) {
            if (_layers.contains(*base.Id))
                return GetLayer(_layers.at(*base.Id));
        }
    }
    return GetLayer(UILayer::Middle);
}

Handle<Transform> UIViewController::GetLayer(UILayer layer)
{
    const auto root = Scene::FindWithTag(RootTags.at(static_cast<std::size_t>(layer)));
    return root ? root->GetTransform() : nullptr;
}

bool UIViewController::IsUIOverlayLayer(const std::type_info& classType) const
{
    return _layers.contains(classType) && _layers.at(classType) == UILayer::Overlay;
}

std::string UIViewController::GetTimeDisplay(TimeSpan span)
{
    if (span.TotalSeconds() <= 0)
        return Constants::ExpiringSoon;
    std::string text;
    if (span.Days() >= 1)
        text += fmt::format("{}{} ", span.Days(), Constants::DayShort);
    if (span.Hours() >= 1)
        text += fmt::format("{}{} ", span.Hours(), Constants::HourShort);
    // Small units are dropped as the time grows: 1 day 2 hours 5 minutes gives "1d 2hr ", and 2
    // hours 5 minutes 9 seconds gives "2hr 5m ".
    if (span.Days() == 0 && span.Minutes() >= 1)
        text += fmt::format("{}{} ", span.Minutes(), Constants::MinuteShort);
    if (span.TotalHours() < 1 && span.Seconds() >= 1)
        text += fmt::format("{}{}", span.Seconds(), Constants::SecondShort);
    return text;
}

void UIViewController::EnableGlintEventSystem(bool enable)
{
    _switchedOff = !enable;
    ApplyInput();
}

void UIViewController::ApplyInput()
{
    const bool enable = !_switchedOff && _shownViews.empty();
    // Also true when input was switched off by hand with no view open; Load then skips its own
    // call.
    _usingCanvas = !enable;
    if (const auto game = GameController::Instance(); game && game->GestureInput)
        game->GestureInput->GetObject()->SetActive(enable);
    // The camera's own timer runs before the game's tick has started, when the boot's alerts need it.
    if (const auto camera = Ui::InputCamera::Main())
        camera->CallLater(0, [camera, enable] { camera->UseMouse = camera->UseTouch = enable; });
}

void UIViewController::SetTopBottomOffSet(float top, float bottom)
{
    TopOffset = top;
    BottomOffset = bottom;
}

}
