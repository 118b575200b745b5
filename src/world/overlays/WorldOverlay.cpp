#include "world/overlays/WorldOverlay.h"

#include "controller/GameController.h"
#include "engine/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Widget.h"
#include "kits/widgets/drawing/Stage.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"
#include "world/camera/CameraController.h"
#include "world/furniture/FurnitureView.h"
#include "world/furniture/FurnitureViewModel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

namespace WorldOverlay {

Handle<SceneObject> Spawn(std::string_view name, Handle<Transform> target)
{
    const auto original = Resources::Load<SceneObject>(fmt::format("Views/WorldOverlay/{}", name));
    if (!original) {
        Faults::Report(fmt::format("There is no overlay named {}", name));
        return nullptr;
    }
    const auto camera = Scene::FindWithTag("WorldOverlayCamera");
    const auto root = camera ? camera->GetTransform()->Parent() : nullptr;
    const auto overlay = Instantiate(original, root);
    const auto follow = overlay->GetOrAddComponent<UIFollow>();
    follow->Target = std::move(target);
    follow->Init();
    return overlay;
}

namespace {

/// Places tried between over the piece and under it, when neither has room.
constexpr int SlideSteps = 4;
/// Places tried across the screen and down it, when no place by the piece has room: the bubble then covers the least
/// of its piece that it can while it shows whole.
constexpr int SpreadSteps = 8;
/// Places tried for a piece across the screen when the boutique moves to make room for its bubble beside it.
constexpr int MoveSteps = 160;
/// Below this, what is drawn in front of the bubbles is faded out, and does not hide them.
constexpr float SeenAlpha = 0.05f;

float AreaOf(const Rect& rect)
{
    return rect.IsEmpty() ? 0 : rect.Width * rect.Height;
}

/// The box that the drawn parts of the piece under `base` take on the screen; none when nothing of it is drawn. Around
/// the corners of their bounds, so a piece seen from above is boxed with the top that it shows beyond its base.
std::optional<Rect> PieceOnScreen(const Camera& camera, const Transform& base)
{
    std::optional<Rect> box;
    for (const auto& renderer : base.GetComponentsInChildren<Renderer>()) {
        if (!renderer || !renderer->IsActiveAndEnabled())
            continue;
        const Bounds bounds = renderer->WorldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 at{corner & 1 ? bounds.Max().X : bounds.Min().X, corner & 2 ? bounds.Max().Y : bounds.Min().Y,
                             corner & 4 ? bounds.Max().Z : bounds.Min().Z};
            const Vector2 point = camera.WorldToScreenPoint(at).XY();
            box = box ? box->Union(Rect{point.X, point.Y, 0, 0}) : Rect{point.X, point.Y, 0, 0};
        }
    }
    return box;
}

/// The move that brings a span between the screen's sides, or centres it when it is wider.
float Sideways(float left, float width)
{
    const float right = Screen::Size().X - Room::Margin;
    if (width > right - Room::Margin)
        return (Screen::Size().X - width) / 2 - left;
    return std::clamp(left, Room::Margin, right - width) - left;
}

struct Place {
    Handle<Transform> Target;
    /// 0 hangs the bubble over its target, 1 under it.
    float PivotY = 0;
    Vector2 Shift;
    Rect Area;
};

}

Room::Room(const Component& overlay) : Room(Ui::InputCamera::Of(*overlay.GetObject()).Get()) {}

Room Room::OverTheBoutique()
{
    const auto bubbles = Scene::FindWithTag("WorldOverlayCamera");
    return Room(bubbles ? Ui::InputCamera::Of(*bubbles).Get() : nullptr);
}

Room::Room(const Ui::InputCamera* overlays)
    : Free(Rect::FromMinMax(Vector2{Margin, Margin}, Screen::Size() - Vector2{Margin, Margin}))
{
    // Whatever takes a touch and is not a bubble; and whatever else is drawn in front of the world in small pieces,
    // which a bubble under it would show through only in part: the pills with the time left that hang under the
    // offers' buttons, past what the buttons take, the badges on the buttons, tags and hints. A backdrop a quarter of
    // the screen or larger belongs to a screen of its own, over which the bubbles do not show.
    const float screen = AreaOf(Rect::FromMinMax(Vector2{}, Screen::Size()));
    for (const Ui::StageItem& item : Ui::Stage::Get().Items()) {
        if (!item.Viewer || item.Viewer == overlays)
            continue;
        if (const auto camera = item.Viewer->GetCamera(); !camera || !camera->IsEnabled())
            continue;
        if (item.Touchable && item.Touchable->IsEnabled()) {
            const Vector2 half{std::abs(item.Touchable->Size.X) / 2, std::abs(item.Touchable->Size.Y) / 2};
            const Vector2 center = item.Touchable->Center.XY();
            const Rect area = item.Actual.ToScreen(Rect::FromMinMax(center - half, center + half));
            if (const Rect shown = area.Intersection(item.Actual.Clip); !shown.IsEmpty())
                Covered.push_back(shown);
        }
        if (item.Drawn && item.Area && item.Pictured.Alpha >= SeenAlpha && item.Drawn->IsVisible()) {
            const Rect shown = item.Actual.ToScreen(item.Area->LocalRect()).Intersection(item.Actual.Clip);
            if (!shown.IsEmpty() && AreaOf(shown) < screen / 4)
                Covered.push_back(shown);
        }
    }
}

float Room::HiddenPart(const Rect& area) const
{
    float hidden = AreaOf(area) - AreaOf(area.Intersection(Free));
    for (const Rect& cover : Covered)
        hidden += SharedArea(area, cover);
    // Less than a pixel is rounding, as on a bubble brought just inside the margin.
    return hidden < 1 ? 0 : hidden;
}

bool Room::IsVeiled() const
{
    return std::ranges::any_of(
        Covered, [&](const Rect& cover) { return cover.Contains(Free.Min()) && cover.Contains(Free.Max()); });
}

bool Room::ShowsWhole(const Camera& camera, const Bounds& box) const
{
    std::optional<Rect> shown;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 at{corner & 1 ? box.Max().X : box.Min().X, corner & 2 ? box.Max().Y : box.Min().Y,
                         corner & 4 ? box.Max().Z : box.Min().Z};
        const Vector3 point = camera.WorldToScreenPoint(at);
        if (point.Z <= 0)
            return false;
        const Rect dot{point.X, point.Y, 0, 0};
        shown = shown ? shown->Union(dot) : dot;
    }
    return Free.Contains(shown->Min()) && Free.Contains(shown->Max()) &&
           std::ranges::none_of(Covered, [&](const Rect& cover) { return SharedArea(*shown, cover) > 0; });
}

float Room::SharedArea(const Rect& one, const Rect& other)
{
    // Asked for every bubble against all that covers the screen, several times a frame, and most of that lies well
    // apart from the bubble: the edges alone tell so.
    if (other.X >= one.X + one.Width || one.X >= other.X + other.Width || other.Y >= one.Y + one.Height ||
        one.Y >= other.Y + other.Height)
        return 0;
    return AreaOf(one.Intersection(other));
}

/// The size that the bubble is drawn at on the screen; none before it is drawn.
std::optional<Vector2> DrawnSize(const Component& overlay)
{
    const SceneObject* self = overlay.GetObject().Get();
    const auto& items = Ui::Stage::Get().Items();
    const auto drawn = std::ranges::find_if(items, [&](const Ui::StageItem& item) { return item.Owner == self; });
    if (drawn == items.end() || !drawn->Area)
        return std::nullopt;
    return drawn->Actual.ToScreen(drawn->Area->LocalRect()).Size();
}

float KeepInSight(const Component& overlay, const Handle<Transform>& top, const Handle<Transform>& base)
{
    const auto follow = overlay.GetComponent<UIFollow>();
    const auto widget = overlay.GetComponent<Ui::Widget>();
    const auto camera = Camera::Main();
    if (!follow || !top || !widget || !camera)
        return 0;
    const auto drawnSize = DrawnSize(overlay);
    if (!drawnSize)
        return 0;
    const Vector2 size = *drawnSize;
    const float pivotX = widget->Pivot().X;
    const Vector2 point = camera->WorldToScreenPoint(top->Position() + follow->Offset).XY();
    // What the bubble keeps clear of: its point and the piece, by a gap all round.
    Rect clear{point.X, point.Y, 0, 0};
    if (const auto piece = base ? PieceOnScreen(*camera, *base) : std::nullopt)
        clear = clear.Union(*piece);
    constexpr float Gap = Room::Margin;
    // A bubble with its lower left corner here; the pivot keeps the side towards the piece where it is as the
    // bubble grows, as when its tags are opened.
    const auto placeAt = [&](Vector2 corner, float pivotY) {
        const Vector2 pivot{corner.X + pivotX * size.X, corner.Y + pivotY * size.Y};
        return Place{top, pivotY, pivot - point, Rect{corner.X, corner.Y, size.X, size.Y}};
    };
    const float left = point.X - pivotX * size.X;
    const float centred = left + Sideways(left, size.X);
    const float over = clear.YMax() + Gap, under = clear.Y - Gap - size.Y;
    const float middle = std::clamp(clear.Center().Y - size.Y / 2, Room::Margin,
                                    std::max(Room::Margin, Screen::Size().Y - Room::Margin - size.Y));
    const std::array<Place, 4> byThePiece{placeAt({centred, over}, 0), placeAt({centred, under}, 1),
                                          placeAt({clear.XMax() + Gap, middle}, 0.5f),
                                          placeAt({clear.X - Gap - size.X, middle}, 0.5f)};
    const Room room(overlay);
    if (room.IsVeiled())
        return 0;
    const auto firstWhole =
        std::ranges::find_if(byThePiece, [&](const Place& place) { return room.HiddenPart(place.Area) <= 0; });
    const Place* best = firstWhole != byThePiece.end() ? &*firstWhole : nullptr;
    std::vector<Place> places;
    if (!best) {
        // Down from over the piece towards under it, so that the bubble covers the piece rather than hide behind a
        // panel; and, as a bubble as wide as a picker of cards may show whole only across part of its piece, over the
        // screen from side to side and from top to bottom.
        for (int step = 1; step <= SlideSteps; ++step)
            places.push_back(
                placeAt({centred, over + (under - over) * static_cast<float>(step) / (SlideSteps + 1)}, 0));
        const Vector2 farthest = Vector2::Max(Screen::Size() - size - Vector2{Gap, Gap}, Vector2{Gap, Gap});
        for (int row = 0; row <= SpreadSteps; ++row)
            for (int column = 0; column <= SpreadSteps; ++column) {
                const Vector2 along{static_cast<float>(column) / SpreadSteps, static_cast<float>(row) / SpreadSteps};
                places.push_back(
                    placeAt(Vector2{Gap, Gap} + Vector2::Scale(farthest - Vector2{Gap, Gap}, along), 0.5f));
            }
        // The least hidden; of those the one that leaves the most of its piece in sight, and then the nearest to it.
        places.insert(places.end(), byThePiece.begin(), byThePiece.end());
        std::tuple<float, float, float> least;
        for (const Place& place : places) {
            const std::tuple cost{room.HiddenPart(place.Area), Room::SharedArea(place.Area, clear),
                                  (place.Area.Center() - clear.Center()).SqrMagnitude()};
            if (!best || cost < least)
                best = &place, least = cost;
        }
    }
    follow->Target = best->Target;
    follow->Shift = best->Shift;
    widget->SetPivot({pivotX, best->PivotY});
    return base ? Room::SharedArea(best->Area, clear) : 0;
}

std::string TagLine(const std::array<int, 6>& featureTagIds, const std::array<int, 3>& colorTagIds)
{
    const auto game = GameController::Instance();
    if (!game || !game->UserDataService)
        return {};
    const auto& player = game->UserDataService;
    return Strings::Trim(player->GetFeatureTagNames({featureTagIds.begin(), featureTagIds.end()}) + " " +
                         player->GetColorTagNames({colorTagIds.begin(), colorTagIds.end()}));
}

void ShowTags(const FurnitureViewModel& piece, const Handle<Ui::Button>& toggle, const Handle<Ui::Label>& text,
              const Handle<SceneObject>& box)
{
    if (!toggle)
        return;
    if (!UserDataService::IsAssetTagInfoUnlocked()) {
        toggle->GetObject()->SetActive(false);
        return;
    }
    const auto line = TagLine(piece.FurnitureNew->GetFeatureTagIds(), piece.FurnitureNew->GetColorTagIds());
    if (text)
        text->SetText(line);
    if (line.empty()) {
        toggle->GetObject()->SetActive(false);
        if (box)
            box->SetActive(false);
    }
}

float KeepOverPiece(const Component& overlay, const FurnitureViewModel* piece)
{
    const auto follow = overlay.GetComponent<UIFollow>();
    if (!follow)
        return 0;
    // `KeepInSight` leaves the bubble following the marker it was given, and moves it off that by its shift alone.
    const auto view = piece ? piece->View() : nullptr;
    return KeepInSight(overlay, follow->Target, view ? view->ContentView : nullptr);
}

void MakeRoomBeside(const Component& overlay, const FurnitureViewModel& piece)
{
    const auto controller = Vessa::Simulation::CameraController::Instance();
    const auto camera = Camera::Main();
    const auto view = piece.View();
    const auto size = DrawnSize(overlay);
    const auto box = camera && view && view->ContentView ? PieceOnScreen(*camera, *view->ContentView) : std::nullopt;
    if (!controller || !size || !box)
        return;
    // The least move across the screen after which the piece shows whole and the bubble whole beside it.
    const Room room(overlay);
    constexpr float Gap = Room::Margin;
    const Vector2 screen = Screen::Size();
    std::optional<float> least;
    for (int step = 0; step <= MoveSteps; ++step) {
        const float along = static_cast<float>(step) / MoveSteps;
        const float shift = Gap + (screen.X - 2 * Gap - box->Width) * along - box->X;
        const Rect moved{box->X + shift, box->Y, box->Width, box->Height};
        if (least && std::abs(shift) >= std::abs(*least))
            continue;
        if (room.HiddenPart(moved) > 0)
            continue;
        for (int row = 0; row <= SpreadSteps && !(least && *least == shift); ++row) {
            const float y = Gap + std::max(screen.Y - 2 * Gap - size->Y, 0.0f) * static_cast<float>(row) / SpreadSteps;
            for (const float x : {moved.XMax() + Gap, moved.X - Gap - size->X})
                if (room.HiddenPart({x, y, size->X, size->Y}) <= 0)
                    least = shift;
        }
    }
    if (!least || std::abs(*least) < 1)
        return;
    // How far the camera's look moves along the floor for a pixel at the piece, across the screen.
    Vector3 across = camera->GetTransform()->Right();
    across.Y = 0;
    if (across.SqrMagnitude() < 1e-6f)
        return;
    across = across.Normalized();
    const Vector3 at = view->ContentView->Position();
    const float pixels = camera->WorldToScreenPoint(at + across).X - camera->WorldToScreenPoint(at).X;
    if (pixels > 0)
        controller->FlyTo(controller->TargetPosition() - across * (*least / pixels), true);
}

}
