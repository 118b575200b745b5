/*
 * Draws the stage items of one camera in as few batches as their order allows. Prepare does
 * nothing while the stage, the sheet and the textures are unchanged. Otherwise PaintAll has each
 * visible widget paint its quads, PileFor sorts them into piles by texture and material, and each
 * pile becomes a batch. Vertices stay in screen pixels, and Placement takes them back into the
 * world.
 */
#include "kits/widgets/drawing/StageRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/drawing/Sheet.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr float LeastVisibleAlpha = 0.002f;
/// How far shadows and outlines reach out of a rectangle, in units.
constexpr float Overhang = 16;

Rect AreaOf(std::span<const BatchVertex> vertices)
{
    // Needs at least one vertex; Paint skips empty runs before it asks.
    Vector2 least = vertices.front().Position.XY();
    Vector2 most = least;
    for (const BatchVertex& vertex : vertices) {
        least = Vector2::Min(least, vertex.Position.XY());
        most = Vector2::Max(most, vertex.Position.XY());
    }
    return Rect::FromMinMax(least, most);
}

} // namespace

Bounds StageRenderer::WorldBounds()
{
    const Handle<::Camera> camera = GetComponent<::Camera>();
    return {GetTransform()->Position(), Vector3{camera->Aspect(), 1, 1} * (2 * camera->OrthographicSize)};
}

Matrix4 StageRenderer::Placement()
{
    const Handle<::Camera> camera = GetComponent<::Camera>();
    // The inverse of what the camera will do, so each vertex ends up on the pixel it was painted
    // for. The depth is set halfway between the clip planes.
    const Affine toWorld = Stage::WorldToScreen(*camera).Inverse();
    Matrix4 placement;
    placement.SetColumn(0, {toWorld.XAxis.X, toWorld.XAxis.Y, 0, 0});
    placement.SetColumn(1, {toWorld.YAxis.X, toWorld.YAxis.Y, 0, 0});
    placement.SetColumn(3, {toWorld.Origin.X, toWorld.Origin.Y,
                            GetTransform()->Position().Z + (camera->NearClip + camera->FarClip) / 2, 1});
    return placement;
}

bool StageRenderer::IsCurrent() const
{
    return _stageVersion == Stage::Get().Version() && _sheetGeneration == Sheet::Get().Generation() &&
           std::ranges::all_of(_textures, [](const Handle<Texture>& texture) { return static_cast<bool>(texture); });
}

void StageRenderer::Prepare(const ::Camera&)
{
    Sheet& sheet = Sheet::Get();
    const Handle<Texture> sheetTexture = sheet.GetTexture();
    // Must come before IsCurrent: Items may raise the stage's version, and GetTexture above may
    // clear the sheet and raise its generation.
    const std::vector<StageItem>& items = Stage::Get().Items();
    if (IsCurrent())
        return;

    PaintAll(items);
    // The first round empties the sheet at its size, which is enough if old cells filled it; the
    // second grows it if the current widgets alone still overflow. Each Clear makes earlier
    // texture coordinates void, so everything is painted again.
    for (const bool grow : {false, true}) {
        if (sheet.HasOverflowed()) {
            const std::string usage = sheet.Usage();
            sheet.Clear(grow);
            Log::Info("The widget sheet is full ({}): it starts afresh at {} x {}", usage, sheet.Width(),
                      sheet.Height());
            PaintAll(items);
        }
    }
    // Noted only now, so that the clearing above does not count as a change in the next call.
    _stageVersion = Stage::Get().Version();
    _sheetGeneration = sheet.Generation();

    Clear();
    _textures.clear();
    int queue = RenderQueues::Transparent;
    for (const Pile& pile : _piles) {
        _textures.push_back(pile.Source ? pile.Source : sheetTexture);
        BeginBatch({.CustomMaterial = pile.CustomMaterial, .MainTexture = _textures.back(), .Queue = queue});
        AddQuads(pile.Vertices);
        // A widget whose quads went to several piles is told each queue in turn and keeps the
        // last, which is the highest.
        for (Widget* widget : pile.Widgets)
            widget->SetDrawnQueue(queue);
        queue += 2;
    }
}

void StageRenderer::PaintAll(const std::vector<StageItem>& items)
{
    _piles.clear();
    const InputCamera* viewer = GetComponent<InputCamera>().Get();
    for (const StageItem& item : items) {
        if (item.Viewer == viewer && item.Drawn && item.Area)
            Paint(item);
    }
}

void StageRenderer::Paint(const StageItem& item)
{
    const auto& [toScreen, clip, alpha] = item.Pictured;
    // Negative insets enlarge the rectangle, so a widget just off the clip is still painted when
    // its shadow may reach in.
    const Rect reach = Insets{-Overhang, -Overhang, -Overhang, -Overhang}.Inside(item.Area->LocalRect());
    if (alpha < LeastVisibleAlpha || !item.Drawn->IsVisible() || !clip.Overlaps(toScreen(reach)))
        return;
    _painter.Begin(toScreen, item.PixelsPerUnit, clip, alpha);
    item.Drawn->Paint(_painter, item.State);

    const auto& runs = _painter.Runs();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // A run ends where the next begins: with starts at 0 and 8 and 20 vertices in all, the
        // runs have 8 and 12.
        const std::size_t end = i + 1 < runs.size() ? runs[i + 1].FirstVertex : _painter.Vertices().size();
        const auto vertices = _painter.Vertices().subspan(runs[i].FirstVertex, end - runs[i].FirstVertex);
        if (vertices.empty())
            continue;
        const Rect area = AreaOf(vertices);
        Pile& pile = PileFor(runs[i], area);
        pile.Vertices.insert(pile.Vertices.end(), vertices.begin(), vertices.end());
        pile.Areas.push_back(area);
        pile.Closed = item.Drawn->EndsBatch();
        pile.Widgets.push_back(item.Drawn);
    }
}

StageRenderer::Pile& StageRenderer::PileFor(const Painter::Run& run, const Rect& area)
{
    // As early as may be, so that later quads find the most batches still open to them.
    const auto overlaps = [&](const Rect& other) { return other.Overlaps(area); };
    Pile* found = nullptr;
    std::size_t earliest = _piles.size();
    // Walks back from the front and stops at a closed pile, or after one that the quads overlap,
    // since they must stay above it. With piles A and B, a run like A joins A if it is clear of B,
    // but gets a new pile after B if it overlaps B.
    for (; earliest > 0 && !_piles[earliest - 1].Closed; --earliest) {
        Pile& pile = _piles[earliest - 1];
        if (pile.Source == run.Source && pile.CustomMaterial == run.CustomMaterial)
            found = &pile;
        if (earliest == 1 || std::ranges::any_of(pile.Areas, overlaps))
            break;
    }
    // An insertion moves the piles, so a reference from an earlier call no longer holds.
    return found ? *found : *_piles.insert(_piles.begin() + earliest, {run.Source, run.CustomMaterial});
}

} // namespace Ui

DESCRIBE(Ui::StageRenderer)
{
    Base<BatchRenderer>();
}
