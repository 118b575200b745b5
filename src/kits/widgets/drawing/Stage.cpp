/*
 * Flattens the trees under the active roots into one list of items, sorted from back to front.
 * Items gathers anew only when a root's stamp or the screen size has changed, and CoverDepth goes
 * through it for the same reason. Gather walks down each tree and hands every child a copy of its
 * parent's item, so that camera, rank, clip, alpha and state are inherited. Actual places serve
 * hit tests, while Pictured ones add the effects that only the eye sees. The projections and the
 * two counters are scratch data of the walk.
 */
#include "kits/widgets/drawing/Stage.h"

#include "engine/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "kits/widgets/Entrance.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Root.h"
#include "kits/widgets/ScreenCover.h"
#include "kits/widgets/Sprite.h"

#include "runtime/ScopeExit.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

namespace Ui {
namespace {

/// In square pixels to a square unit.
constexpr float LeastVisibleScale = 1e-6f;

/// Which of the parts below a type of component is, a bit for each.
enum Kind : std::uint8_t {
    DrawnKind = 1,
    SorterKind = 2,
    EnteringKind = 4,
    AreaKind = 8,
    TouchableKind = 16,
    ViewerKind = 32,
    CoverKind = 64,
};

template <class T> std::uint8_t KindIfA(Component& component, Kind kind)
{
    return dynamic_cast<T*>(&component) ? kind : 0;
}

/// Found once for each type: every frame's gathering meets every component of every widget, most of them none of the
/// parts, and a cast tells that only by walking the type's bases.
std::uint8_t KindsOf(Component& component)
{
    static std::unordered_map<const std::type_info*, std::uint8_t> known;
    // A new type starts at 0, and 0 is kept as the answer for a type that is none of the parts, so
    // the casts are not repeated for it either.
    const auto [found, added] = known.try_emplace(&typeid(component));
    if (added)
        // An element is only ever one of the first three.
        found->second =
            dynamic_cast<Element*>(&component)
                ? KindIfA<Widget>(component, DrawnKind) | KindIfA<Panel>(component, SorterKind) |
                      KindIfA<Entrance>(component, EnteringKind)
                : KindIfA<RectTransform>(component, AreaKind) | KindIfA<BoxCollider>(component, TouchableKind) |
                      KindIfA<InputCamera>(component, ViewerKind) | KindIfA<ScreenCover>(component, CoverKind);
    return found->second;
}

/// The components of one object that the stage cares about: of each part the first that is one.
struct Parts {
    explicit Parts(const SceneObject& object)
    {
        // The first component is skipped, so an object must have at least one. Take returns true
        // only when it fills a slot, which ends the chain: a component fills one slot at most, and
        // a second of the same kind changes nothing.
        for (Component* component : object.ComponentPointers().subspan(1)) {
            const std::uint8_t kinds = KindsOf(*component);
            Take(Drawn, component, kinds & DrawnKind) || Take(Sorter, component, kinds & SorterKind) ||
                Take(Entering, component, kinds & EnteringKind) || Take(Area, component, kinds & AreaKind) ||
                Take(Touchable, component, kinds & TouchableKind) || Take(Viewer, component, kinds & ViewerKind) ||
                Take(Cover, component, kinds & CoverKind);
        }
    }

    /// A component of that kind is of type T, so it is cast as one without a search.
    template <class T> static bool Take(T*& part, Component* component, bool ofKind)
    {
        if (part || !ofKind)
            return false;
        part = static_cast<T*>(component);
        return true;
    }

    RectTransform* Area = nullptr;
    Widget* Drawn = nullptr;
    Panel* Sorter = nullptr;
    Entrance* Entering = nullptr;
    BoxCollider* Touchable = nullptr;
    InputCamera* Viewer = nullptr;
    ScreenCover* Cover = nullptr;
};

void Fade(StageItem& item, float alpha)
{
    // Clamped, so that nothing can undo the fading from above: 0.5 times an alpha of 1.5 stays
    // 0.5.
    item.Actual.Alpha *= Math::Clamp01(alpha);
    item.Pictured.Alpha *= Math::Clamp01(alpha);
}

/// What the eye sees in addition to the object's real place, in screen space.
Affine EffectOf(const Parts& parts, StageItem& item)
{
    // Needs item.Actual.ToScreen to be set already, since the scaling is about the centre of the
    // area on the screen, or about the object's origin when it has no area.
    const Entrance::Pose pose = parts.Entering ? parts.Entering->Now() : Entrance::Pose{};
    const float scale = pose.Scale * (parts.Drawn ? parts.Drawn->FeedbackScale() : 1);
    Affine effect =
        Affine::ScaleAbout(item.Actual.ToScreen(parts.Area ? parts.Area->LocalRect().Center() : Vector2::Zero), scale);
    // Drop is in units and the origin in pixels: a drop of 20 at 1.5 pixels to a unit lowers the
    // picture by 30.
    effect.Origin.Y -= pose.Drop * item.PixelsPerUnit;
    item.Pictured.Alpha *= pose.Alpha;
    return effect;
}

/// Whether its pixels are all of the colours it is given, drawn over whatever lay there.
bool IsOpaqueFill(const Widget& widget)
{
    const auto* sprite = dynamic_cast<const Sprite*>(&widget);
    const Look& look = widget.GetLook();
    // A colour that is not set counts as opaque. Those for other states are tested too, so the
    // answer holds whichever state the widget is in.
    const auto opaque = [](const std::optional<Color>& color) { return !color || color->A >= 1; };
    return sprite && sprite->SpriteName().empty() && sprite->FillAmount() >= 1 && look.Shape.Filled &&
           look.Shape.Opacity >= 1 && look.Shape.Radius <= 0 && look.Shape.Border <= 0 && widget.Alpha() >= 1 &&
           opaque(look.BottomColor) && opaque(look.OnColor) && opaque(look.DisabledColor);
}

/// The screen's widgets tell the drawing which cameras are hidden, before any camera draws.
const struct CoverTeller {
    CoverTeller()
    {
        // Runs during static initialisation, but the stage itself is asked for only when the
        // function is called.
        Graphics::SetScreenCover([] { return Stage::Get().CoverDepth(); });
    }
} coverTeller;

} // namespace

bool StageItem::IsHitAt(Vector2 screenPoint) const
{
    if (!Touchable || !Touchable->IsEnabled() || !Actual.Clip.Contains(screenPoint))
        return false;
    // The point is taken back into the object's own space, so rotated and scaled colliders need no
    // special case. The borders are outside: a centre of 10 and a size of 40 take in -10 < x < 30,
    // and a size of 0 is never hit.
    const Vector2 offset = Actual.ToScreen.Inverse()(screenPoint) - Touchable->Center.XY();
    return std::abs(offset.X) < std::abs(Touchable->Size.X) / 2 && std::abs(offset.Y) < std::abs(Touchable->Size.Y) / 2;
}

Stage& Stage::Get()
{
    static Stage stage;
    return stage;
}

Affine Stage::WorldToScreen(const ::Camera& camera)
{
    const Rect pixels = camera.PixelRect();
    // Projection yields -1 to 1 across the camera. For a camera 1920 pixels wide that starts at 0,
    // -1 becomes 0, -0.5 becomes 480 and 1 becomes 1920.
    const Affine toPixels{{pixels.Width / 2, 0}, {0, pixels.Height / 2}, pixels.Center()};
    return toPixels * Affine::From(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
}

bool Stage::IsCurrent() const
{
    // Empty stamps mean never gathered or invalidated. A root that is added, removed or moved in
    // the order of active ones makes the lists differ as well.
    return !_stamps.empty() && _screenSize == Screen::Size() &&
           std::ranges::equal(_stamps, Root::Active(), {}, {},
                              [](Root* root) { return root->GetObject()->TreeStamp(); });
}

const std::vector<StageItem>& Stage::Items()
{
    if (IsCurrent())
        return _items;
    _items.clear();
    _stamps.clear();
    _projections.clear();
    _panelCount = 0;
    _coverDepth.reset();
    _screenSize = Screen::Size();
    ++_version;
    for (Root* root : Root::Active()) {
        // Taken for nested roots too, since IsCurrent compares one stamp for each active root.
        // Their items come from the walk of the outer root, so they are not gathered a second
        // time.
        _stamps.push_back(root->GetObject()->TreeStamp());
        const Handle<Transform> parent = root->GetTransform()->Parent();
        if (parent && parent->GetComponentInParent<Root>())
            continue;
        StageItem top;
        top.PixelsPerUnit = Screen::Size().Y / root->ActiveSize().Y;
        top.Actual.Clip = top.Pictured.Clip = Screen::Area();
        EnterCamera(top, InputCamera::Of(*root->GetObject()).Get());
        Gather(*root->GetObject(), top, {});
    }
    // Must be stable: items of equal rank stay in the order of the walk, so a parent lies behind
    // its children.
    std::ranges::stable_sort(_items, [](const StageItem& a, const StageItem& b) { return a.Rank < b.Rank; });
    return _items;
}

std::optional<float> Stage::CoverDepth()
{
    Items();
    return _coverDepth;
}

void Stage::NoteCover(const StageItem& item, const Widget& widget)
{
    const ::Camera* camera = item.Viewer ? item.Viewer->GetCamera().Get() : nullptr;
    if (!camera || camera->TargetTexture || !item.Area || item.Pictured.Alpha < 1 || !IsOpaqueFill(widget))
        return;
    const Affine& place = item.Pictured.ToScreen;
    // Once rotated or sheared, a widget no longer fills the upright rectangle that is compared
    // with the screen below.
    if (place.XAxis.Y != 0 || place.YAxis.X != 0)
        return;
    const Rect shown = place(item.Area->LocalRect()).Intersection(item.Pictured.Clip);
    if (shown.Intersection(Screen::Area()) != Screen::Area() || camera->PixelRect() != Screen::Area())
        return;
    _coverDepth = std::max(_coverDepth.value_or(camera->Depth), camera->Depth);
}

void Stage::EnterCamera(StageItem& item, InputCamera* camera)
{
    if (!camera || !camera->GetCamera())
        return;
    item.Viewer = camera;
    item.Rank.CameraDepth = camera->GetCamera()->Depth;
    // Each camera's projection is worked out once in a gathering, however many objects enter it.
    if (std::ranges::find(_projections, camera, &std::pair<InputCamera*, Affine>::first) == _projections.end())
        _projections.emplace_back(camera, WorldToScreen(*camera->GetCamera()));
}

bool Stage::EnterPanels(StageItem& item)
{
    for (Component* component : item.Owner->ComponentPointers()) {
        const auto* panel = dynamic_cast<Panel*>(component);
        if (!panel)
            continue;
        if (!panel->IsEnabled())
            return false;
        Fade(item, panel->Alpha());
        // Counts the panels from here upwards that refuse touches; Gather puts the old count back
        // when it leaves the object.
        _untouchable += !panel->TakesTouches();
        item.Rank.InCanvas = item.Rank.InCanvas || panel->IsCanvas();
        item.Rank.SortOrder = panel->SortOrder().value_or(item.Rank.SortOrder);
        if (panel->HasOwnDepth()) {
            item.Rank.PanelDepth = panel->Depth();
            // The number keeps panels of equal depth apart. With two at depth 5 and all else
            // before it equal, every widget of the first lies behind those of the second, whatever
            // the widgets' own depths.
            item.Rank.PanelNumber = ++_panelCount;
        }
        if (panel->Clips()) {
            for (Placement* placement : {&item.Actual, &item.Pictured})
                placement->Clip = placement->Clip.Intersection(placement->ToScreen(panel->ClipRect()));
        }
    }
    return true;
}

void Stage::Gather(SceneObject& object, StageItem item, const Affine& outerEffect)
{
    const Parts parts(object);
    const int layer = object.Layer();
    if (parts.Viewer)
        EnterCamera(item, parts.Viewer);
    else if (layer != Layers::Default && layer != Layers::UI &&
             !(item.Viewer && item.Viewer->GetObject()->Layer() == layer))
        EnterCamera(item, InputCamera::ForLayer(layer).Get());
    // Without a camera there is no place on the screen, so the whole branch is left out.
    if (!item.Viewer)
        return;

    // Points into a vector that EnterCamera may enlarge, so it must be taken after the calls above
    // and not be used once the children are being gathered.
    const Affine& projection =
        std::ranges::find(_projections, item.Viewer, &std::pair<InputCamera*, Affine>::first)->second;
    item.Owner = &object;
    item.Actual.ToScreen = projection * Affine::From(object.TransformReference().LocalToWorld());
    // Something squeezed to nothing is dropped with all below it, which also means that IsHitAt
    // never inverts a flat transform.
    if (std::abs(item.Actual.ToScreen.Determinant()) < LeastVisibleScale)
        return;
    const Affine effect = outerEffect * EffectOf(parts, item);
    item.Pictured.ToScreen = effect * item.Actual.ToScreen;

    if (parts.Drawn) {
        item.State = parts.Drawn->StateWithin(item.State);
        if (!parts.Drawn->ShowsIn(item.State))
            return;
    }
    // The count is a member and not part of the copied item, so it has to be restored on every way
    // out, even when EnterPanels stops at a disabled panel after an earlier one has raised it.
    const ScopeExit leave([this, outer = _untouchable] { _untouchable = outer; });
    if (parts.Sorter && !EnterPanels(item))
        return;

    item.Area = parts.Area;
    // A disabled widget is not drawn, yet its depth, state and alpha still pass to its children.
    item.Drawn = parts.Drawn && parts.Drawn->IsEnabled() ? parts.Drawn : nullptr;
    item.Touchable = _untouchable == 0 ? parts.Touchable : nullptr;
    if (parts.Drawn)
        item.Rank.WidgetDepth = parts.Drawn->Depth();
    if (item.Area || item.Touchable)
        _items.push_back(item);
    if (parts.Cover && parts.Cover->IsEnabled() && item.Drawn)
        NoteCover(item, *item.Drawn);

    // Comes after the item is stored: a stored alpha holds only what lies above the widget, and
    // the widget's own alpha counts for its children. This is why IsOpaqueFill asks for it
    // separately.
    if (parts.Drawn)
        Fade(item, parts.Drawn->Alpha());
    for (Transform* child : object.TransformReference().ChildPointers()) {
        if (SceneObject& below = *child->GetObject(); below.IsActiveSelf())
            Gather(below, item, effect);
    }
}

} // namespace Ui
