#include "engine/render/gl/DrawList.h"

#include "engine/render/Camera.h"
#include "engine/render/Fingerprint.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/Gl.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace {

/// After rugs and other flat things that lie on the floor.
constexpr int ShadowQueue = RenderQueues::Transparent + 1;

const MaterialPropertyBlock* UnlessEmpty(const MaterialPropertyBlock& block)
{
    return block.IsEmpty() ? nullptr : &block;
}

/// What a look adds to a key and whether it depends on order, worked out once for a run of draws that look alike, as
/// the draws of one material mostly come one after another.
class LookCache {
public:
    bool IsOrderFree(const Appearance& look)
    {
        Meet(look);
        if (!_orderFree)
            _orderFree = look.IsOrderFree();
        return *_orderFree;
    }

    std::uint64_t KeyOf(const Appearance& look)
    {
        Meet(look);
        if (!_key) {
            Fingerprint key;
            look.AddTo(key);
            _key = key.Value();
        }
        return *_key;
    }

private:
    void Meet(const Appearance& look)
    {
        if (_look && *_look == look)
            return;
        _look = &look;
        _orderFree.reset();
        _key.reset();
    }

    const Appearance* _look = nullptr;
    std::optional<bool> _orderFree;
    std::optional<std::uint64_t> _key;
};

bool leavesOutHidden = true;

/// Whether the projection lays out a point as seen from the view's origin, at w the distance in front of it.
bool IsPerspective(const Matrix4& projection)
{
    return projection(3, 0) == 0 && projection(3, 1) == 0 && projection(3, 2) == -1 && projection(3, 3) == 0;
}

bool IsMirrored(const Matrix4& model)
{
    return Vector3::Dot(Vector3::Cross(model.Column(0).XYZ(), model.Column(1).XYZ()), model.Column(2).XYZ()) < 0;
}

}

void DrawList::Gather(const Camera& camera)
{
    const Matrix4 view = camera.WorldToCameraMatrix();
    _camera = &camera;
    _view = ViewConstants::Lit(camera.ProjectionMatrix() * view, camera.GetTransform()->Rotation());
    _frustum = Frustum(_view.ViewProjection);
    _depthRow = view.Row(2);
    _eye = view.Inverse().MultiplyPoint3x4(Vector3::Zero);
    _hiddenFound = false;
    _items.clear();
    _places.clear();
    _floors.clear();
    _shadowVertices.clear();
    _shadowMoves.clear();
    _shadowItem.reset();
    _stillShadowItem.reset();
    _underStillOver.clear();
    _layers = 0;
    _drawsOf.reset();
    _reachesFound = false;

    // A renderer that prepares itself may enable others, so the list can grow meanwhile.
    const std::vector<Renderer*>& renderers = Renderer::Enabled();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (!renderers[i])
            continue;
        const int layer = renderers[i]->GetObject()->Layer();
        if (camera.CullingMask.Contains(layer)) {
            _layers = _layers | LayerMask::Of(layer);
            renderers[i]->Submit(*this);
        }
    }
    AddShadows();
    std::ranges::sort(_places);
    FindStill();
}

void DrawList::FindStill()
{
    Fingerprint key;
    key.Add(_view.ViewProjection);
    key.Add(_view.Light);
    bool dependsOnOrder = false;
    _stillCount = 0;
    LookCache looks;
    _reachedBefore.clear();
    bool splits = false;
    for (Place& place : _places) {
        const Item& item = _items[place.Index];
        const bool orderFree = looks.IsOrderFree(item.Look);
        place.Still = !dependsOnOrder && orderFree && item.Bones.empty() && !item.Clip && !item.Moves;
        // The shadows blend with what is under them, so that their order counts: those that stand still join the
        // picture of what stands still where no draw that moves and comes before them reaches.
        splits = splits || (place.Index == _shadowItem && !_camera->TargetTexture);
        dependsOnOrder = dependsOnOrder || !orderFree;
        if (!place.Still) {
            if (!splits && _shadowItem)
                _reachedBefore.push_back(ToPixels(item));
            continue;
        }
        // Drawn before anything that blends with what lies under it, or cuts into it.
        if (item.Floor)
            _floors.push_back({item.Model, *item.Floor});
        ++_stillCount;
        key.Add(item.Buffers);
        key.Add(item.Buffers->Serial());
        key.Add(item.Range);
        key.Add(item.Model);
        key.Add(looks.KeyOf(item.Look));
    }
    // The still places first, each part in its order (a stable partition would take a buffer every frame).
    _moving.clear();
    auto kept = _places.begin();
    for (const Place& place : _places) {
        if (place.Still)
            *kept++ = place;
        else
            _moving.push_back(place);
    }
    std::ranges::copy(_moving, kept);
    key.Add(_stillCount);
    _stillKey = key.Value();
    _stillOverKey = _stillKey;
    if (splits)
        SplitShadows();
    if (_stillShadowItem) {
        key.Add(_stillShadowVertices.size());
        for (const BatchVertex& corner : _stillShadowVertices)
            key.Add(corner);
        _stillOverKey = key.Value();
    }
}

void DrawList::SplitShadows()
{
    if (std::ranges::none_of(_shadowMoves, [](bool moves) { return !moves; }))
        return;
    // Where a draw that moves comes before the shadows, or a shadow moves, the picture is brought back as it was
    // under them, and every shadow is drawn there again in its order: the blend rounds each time, so that two shadows
    // over one pixel leave it as their order does; a figure's soles below a shadow's height are darkened only by a
    // shadow drawn after them; and what is blended and writes depths, such as hair, keeps a shadow drawn after it off
    // the floor behind it. Elsewhere, only the shadows that stand still reach, and they are kept.
    const Rect viewport = _camera->PixelRect();
    const std::size_t count = _shadowMoves.size();
    _stillShadowVertices.clear();
    _shadowPixels.clear();
    for (std::size_t shadow = 0; shadow < count; ++shadow) {
        const auto corners = std::span(_shadowVertices).subspan(shadow * 4, 4);
        Bounds extent(corners.front().Position, Vector3::Zero);
        for (const BatchVertex& corner : corners)
            extent.Encapsulate(corner.Position);
        const Rect pixels = ToPixels(extent, std::nullopt);
        _shadowPixels.push_back(Rect::FromMinMax(pixels.Min() - Vector2::One * Surface::RasterReach,
                                                 pixels.Max() + Vector2::One * Surface::RasterReach));
        if (_shadowMoves[shadow])
            _reachedBefore.push_back(pixels);
        else
            _stillShadowVertices.insert(_stillShadowVertices.end(), corners.begin(), corners.end());
    }
    Surface::JoinReached(_reachedBefore, int(viewport.XMax()), int(viewport.YMax()), _squares, _underStillOver);
    // In each part, the shadows that reach it, in their order.
    _shadowsAgainVertices.clear();
    _shadowsAgainRanges.clear();
    for (const Rect& part : _underStillOver) {
        const std::size_t first = _shadowsAgainVertices.size() / 4;
        for (std::size_t shadow = 0; shadow < count; ++shadow)
            if (_shadowPixels[shadow].Overlaps(part)) {
                const auto corners = std::span(_shadowVertices).subspan(shadow * 4, 4);
                _shadowsAgainVertices.insert(_shadowsAgainVertices.end(), corners.begin(), corners.end());
            }
        _shadowsAgainRanges.push_back(MeshBuffers::Range::OfQuads(first, _shadowsAgainVertices.size() / 4 - first));
    }
    if (!_shadowsAgainVertices.empty())
        _shadowsAgain.UploadQuads(_shadowsAgainVertices);
    _stillShadows.UploadQuads(_stillShadowVertices);
    Item still{
        _items[*_shadowItem].Look, &_stillShadows, MeshBuffers::Range::OfQuads(0, _stillShadowVertices.size() / 4), {}};
    still.Quads = _stillShadowVertices;
    _stillShadowItem = unsigned(_items.size());
    _items.push_back(still);
}

void DrawList::Draw(const std::optional<Rect>& scissor)
{
    DrawStill(scissor);
    DrawMoving(scissor);
}

void DrawList::DrawStill(const std::optional<Rect>& scissor)
{
    DrawPlaces(std::span(_places).first(_stillCount), scissor);
}

void DrawList::DrawStillOver(const std::optional<Rect>& scissor)
{
    if (!_stillShadowItem)
        return;
    const Appearance* applied = nullptr;
    Program* program = nullptr;
    DrawItem(_items[*_stillShadowItem], scissor, applied, program);
}

void DrawList::DrawMoving(const std::optional<Rect>& scissor, bool overStillOver)
{
    DrawPlaces(std::span(_places).subspan(_stillCount), scissor, std::nullopt, overStillOver);
}

bool DrawList::WritesDepths() const
{
    return std::ranges::any_of(_items, [](const Item& item) { return item.Look.WritesDepths(); });
}

void DrawList::DrawWithin(const Rect& pixels)
{
    // A draw that lands wholly outside the pixels would only cost the driver its vertices: it is left out.
    if (!std::exchange(_reachesFound, true)) {
        _reaches.clear();
        _quadReaches.clear();
        _quadReachesAt.clear();
        for (const Item& item : _items) {
            _reaches.push_back(Reach(item));
            // So does each quad of a batch, or of the shadows: a rectangle takes those that reach it alone.
            const std::span<const BatchVertex> quads = item.Quads.empty() ? item.Vertices : item.Quads;
            if (quads.empty() || item.Range.Count != int(quads.size() / 4 * 6)) {
                _quadReachesAt.push_back(NoQuads);
                continue;
            }
            _quadReachesAt.push_back(_quadReaches.size());
            for (std::size_t first = 0; first + 4 <= quads.size(); first += 4) {
                const auto place = [&](const BatchVertex& corner) {
                    return item.Quads.empty() ? item.Model.MultiplyPoint3x4(corner.Position) : corner.Position;
                };
                Bounds extent(place(quads[first]), Vector3::Zero);
                for (const BatchVertex& corner : quads.subspan(first, 4))
                    extent.Encapsulate(place(corner));
                _quadReaches.push_back(ToPixels(extent, item.Clip));
            }
        }
    }
    DrawPlaces(_places, pixels, pixels);
}

bool DrawList::LaysOver() const
{
    return std::ranges::all_of(_items, [](const Item& item) { return item.Look.LaysOver(); });
}

void DrawList::AddReaches(std::vector<Rect>& into) const
{
    for (const Item& item : _items) {
        if (item.Range.Count == 0)
            continue;
        // The quads of a batch are in the space of its model, those of the shadows in the world.
        const bool batched = item.Quads.empty();
        const std::span<const BatchVertex> quads = batched ? item.Vertices : item.Quads;
        if (quads.empty()) {
            into.push_back(ToPixels(item));
            continue;
        }
        for (std::size_t first = 0; first + 4 <= quads.size(); first += 4) {
            const auto place = [&](const BatchVertex& corner) {
                return batched ? item.Model.MultiplyPoint3x4(corner.Position) : corner.Position;
            };
            Bounds extent(place(quads[first]), Vector3::Zero);
            for (const BatchVertex& corner : quads.subspan(first, 4))
                extent.Encapsulate(place(corner));
            into.push_back(ToPixels(extent, item.Clip));
        }
    }
}

Rect DrawList::Reach(const Item& item) const
{
    const std::span<const BatchVertex> quads = item.Quads.empty() ? item.Vertices : item.Quads;
    if (quads.empty())
        return ToPixels(item);
    // The quads of a batch are in the space of its model, those of the shadows in the world.
    const auto place = [&](const BatchVertex& corner) {
        return item.Quads.empty() ? item.Model.MultiplyPoint3x4(corner.Position) : corner.Position;
    };
    Bounds extent(place(quads.front()), Vector3::Zero);
    for (const BatchVertex& corner : quads)
        extent.Encapsulate(place(corner));
    return ToPixels(extent, item.Clip);
}

void DrawList::DrawPlaces(std::span<const Place> places, const std::optional<Rect>& scissor,
                          const std::optional<Rect>& within, bool overStillOver)
{
    const Appearance* applied = nullptr;
    Program* program = nullptr;
    for (const Place& place : places) {
        const Item& item = _items[place.Index];
        if (overStillOver && place.Index == _shadowItem && _stillShadowItem) {
            Item again = item;
            again.Buffers = &_shadowsAgain;
            for (std::size_t part = 0; part < _underStillOver.size(); ++part) {
                again.Range = _shadowsAgainRanges[part];
                const Rect& under = _underStillOver[part];
                DrawItem(again, scissor ? scissor->Intersection(under) : under, applied, program);
            }
            // The copy ends here; its look is the item's own, which outlives it.
            if (applied == &again.Look)
                applied = &item.Look;
            continue;
        }
        if (within && _reachesFound) {
            const Rect& reach = _reaches[place.Index];
            const Vector2 rounding = Vector2::One * Surface::RasterReach;
            if (!Rect::FromMinMax(reach.Min() - rounding, reach.Max() + rounding).Overlaps(*within))
                continue;
        }
        std::optional<Rect> clip = item.Clip ? item.Clip : scissor;
        if (item.Clip && within) {
            clip = item.Clip->Intersection(*within);
            if (clip->IsEmpty())
                continue;
        }
        if (!within || !_reachesFound || _quadReachesAt[place.Index] == NoQuads) {
            DrawShown(place, item, clip, applied, program);
            continue;
        }
        // Of a batch, only the runs of quads that may reach the pixels, in their order: the rest would draw none of
        // them, and cost the driver their vertices and their triangles' setting up all the same.
        const Rect* reaches = _quadReaches.data() + _quadReachesAt[place.Index];
        const int quads = item.Range.Count / 6;
        const Vector2 rounding = Vector2::One * Surface::RasterReach;
        const auto meets = [&](int quad) {
            const Rect& reach = reaches[quad];
            return Rect::FromMinMax(reach.Min() - rounding, reach.Max() + rounding).Overlaps(*within);
        };
        for (int quad = 0; quad < quads;) {
            if (!meets(quad)) {
                ++quad;
                continue;
            }
            const int first = quad;
            while (quad < quads && meets(quad))
                ++quad;
            DrawItem(item, clip, applied, program,
                     MeshBuffers::Range{item.Range.First + 6 * first, 6 * (quad - first)});
        }
    }
}

void DrawList::DrawItem(const Item& item, const std::optional<Rect>& clip, const Appearance*& applied,
                        Program*& program, std::optional<MeshBuffers::Range> range)
{
    if (item.Range.Count == 0)
        return;
    if (!applied || *applied != item.Look) {
        applied = &item.Look;
        program = &item.Look.Apply(_usesDepths);
        program->SetView(_view);
    }
    item.Bones.empty() ? program->SetModel(item.Model) : program->SetBones(item.Bones);
    Gl::SetMirrored(IsMirrored(item.Model));
    Gl::SetScissor(clip);
    item.Buffers->Draw(range.value_or(item.Range));
}

void DrawList::AddMesh(const Renderer& renderer, Mesh& mesh, const Matrix4& model, const Bounds& bounds,
                       std::span<const Vector4> bones)
{
    MeshBuffers* buffers = mesh.Buffers();
    if (!buffers || buffers->SubMeshes.empty())
        return;
    const bool moves = renderer.Moves(model);
    const std::optional<Rect> pixels = bones.empty() ? std::nullopt : ToPixels(mesh, bones);
    for (std::size_t slot = 0; slot < renderer.SharedMaterials.size(); ++slot) {
        const Material* material = renderer.SharedMaterials[slot].Get();
        const Shader* shader = material ? Choose(material->GetShader()) : nullptr;
        if (!shader)
            continue;
        const Appearance look{
            .UsedShader = shader,
            .SlotBlock = UnlessEmpty(renderer.GetPropertyBlock(slot)),
            .Block = UnlessEmpty(renderer.GetPropertyBlock()),
            .Base = material,
            .OpaqueVertices = buffers->IsOpaque,
            .Influences = bones.empty() ? 0 : buffers->Influences,
        };
        const int queue = shader == material->GetShader() ? material->RenderQueue() : shader->Queue;
        const std::size_t subMesh = std::min(slot, buffers->SubMeshes.size() - 1);
        Item item{look, buffers, buffers->SubMeshes[subMesh], model, bones, {}, moves, bounds, pixels};
        if (bones.empty() && !IsMirrored(model) && subMesh < buffers->Floors.size() && buffers->Floors[subMesh] &&
            look.HidesWhatLiesUnder())
            item.Floor = buffers->Floors[subMesh];
        if (bones.empty() && subMesh < buffers->Runs.size())
            item.Runs = buffers->Runs[subMesh];
        Add(item, queue, queue <= RenderQueues::LastOpaque ? material->InstanceId() : FarToNear(bounds.Center));
    }
}

std::span<const DrawnArea> DrawList::Draws(bool still)
{
    return Draws(still ? DrawsOf::All : DrawsOf::Moving);
}

std::span<const DrawnArea> DrawList::DrawsOverStill()
{
    return Draws(_stillShadowItem ? DrawsOf::OverStill : DrawsOf::Moving);
}

std::span<const DrawnArea> DrawList::Draws(DrawsOf which)
{
    if (std::exchange(_drawsOf, which) == which)
        return _draws;
    const bool still = which == DrawsOf::All;
    _draws.clear();
    Fingerprint view;
    view.Add(_view.ViewProjection);
    view.Add(_view.Light);
    const auto viewed = [&](const Place& place) {
        Fingerprint key = view;
        key.Add(place.Queue);
        return key;
    };
    LookCache looks;
    const Rect pixels = _camera->PixelRect();
    for (const Place& place : std::span(_places).subspan(still ? 0 : _stillCount)) {
        const Item& item = _items[place.Index];
        if (!item.Quads.empty()) {
            // One shadow that moves changes the pixels around it alone.
            for (std::size_t first = 0; first + 4 <= item.Quads.size(); first += 4) {
                if (which == DrawsOf::OverStill && place.Index == _shadowItem && !_shadowMoves[first / 4])
                    continue;
                Fingerprint key = viewed(place);
                Bounds extent(item.Quads[first].Position, Vector3::Zero);
                std::array<Vector2, 4> corners{};
                bool seen = !item.Clip;
                for (std::size_t corner = 0; corner < 4; ++corner) {
                    const BatchVertex& vertex = item.Quads[first + corner];
                    key.Add(vertex);
                    extent.Encapsulate(vertex.Position);
                    const std::optional<Vector2> pixel = ToPixel(vertex.Position, pixels);
                    seen = seen && pixel;
                    if (pixel)
                        corners[corner] = *pixel;
                }
                _draws.push_back(
                    {key.Value(), ToPixels(extent, item.Clip), seen ? std::optional(corners) : std::nullopt});
            }
            continue;
        }
        Fingerprint key = viewed(place);
        key.Add(item.Buffers);
        key.Add(item.Buffers->Serial());
        key.Add(item.Range);
        key.Add(item.Model);
        for (const Vector4& bone : item.Bones)
            key.Add(bone);
        key.Add(item.Clip.has_value());
        if (item.Clip)
            key.Add(*item.Clip);
        key.Add(looks.KeyOf(item.Look));
        _draws.push_back({key.Value(), ToPixels(item)});
    }
    return _draws;
}

void DrawList::AddKeys(TileKeys& keys)
{
    Fingerprint view;
    view.Add(_view.ViewProjection);
    view.Add(_view.Light);
    LookCache looks;
    for (const Place& place : _places) {
        const Item& item = _items[place.Index];
        Fingerprint key = view;
        key.Add(place.Queue);
        key.Add(item.Clip.has_value());
        if (item.Clip)
            key.Add(*item.Clip);
        // A picture drawn into every frame, as a figure's that breathes, changes the squares of the quads that show it
        // only where its drawing changed it.
        const RenderTexture* picture = item.Vertices.empty() ? nullptr : KeyedBySquares(item.Look);
        if (picture) {
            Fingerprint look;
            item.Look.AddTo(look, picture);
            key.Add(look.Value());
        } else
            key.Add(looks.KeyOf(item.Look));
        if (!item.Quads.empty()) {
            // In the world, each on its own.
            for (std::size_t first = 0; first + 4 <= item.Quads.size(); first += 4) {
                Fingerprint quad = key;
                Bounds extent(item.Quads[first].Position, Vector3::Zero);
                for (const BatchVertex& corner : item.Quads.subspan(first, 4)) {
                    quad.Add(corner);
                    extent.Encapsulate(corner.Position);
                }
                keys.Add(ToPixels(extent, item.Clip), quad.Value());
            }
            continue;
        }
        key.Add(item.Model);
        if (!item.Vertices.empty()) {
            // A quad added, gone, moved or changed changes the squares where it is or was alone; their order counts
            // in the squares that they share.
            for (std::size_t first = 0; first + 4 <= item.Vertices.size(); first += 4) {
                Fingerprint quad = key;
                Bounds extent(item.Model.MultiplyPoint3x4(item.Vertices[first].Position), Vector3::Zero);
                for (const BatchVertex& corner : item.Vertices.subspan(first, 4)) {
                    quad.Add(corner);
                    extent.Encapsulate(item.Model.MultiplyPoint3x4(corner.Position));
                }
                const Rect reach = ToPixels(extent, item.Clip);
                keys.Add(reach, quad.Value());
                if (picture)
                    AddPictureKeys(*picture, item, item.Vertices.subspan(first, 4), reach, keys);
            }
            continue;
        }
        key.Add(item.Buffers);
        key.Add(item.Buffers->Serial());
        key.Add(item.Range);
        for (const Vector4& bone : item.Bones)
            key.Add(bone);
        keys.Add(ToPixels(item), key.Value());
    }
}

const RenderTexture* DrawList::KeyedBySquares(const Appearance& look)
{
    if (!look.UsedShader || !look.UsedShader->SamplesAtUv)
        return nullptr;
    const auto* picture = dynamic_cast<const RenderTexture*>(look.FindTexture(PropertyId::MainTex()));
    // Where the texture repeats, the edge of the quad samples the opposite edge of the picture too.
    if (!picture || picture->WrapMode != TextureWrapMode::Clamp || !picture->SquareSerials())
        return nullptr;
    for (const Shader::Property& property : look.UsedShader->Properties)
        if (property.IsTexture && property.Id != PropertyId::MainTex() && look.FindTexture(property.Id) == picture)
            return nullptr;
    return picture;
}

void DrawList::AddPictureKeys(const RenderTexture& picture, const Item& item, std::span<const BatchVertex> corners,
                              const Rect& reach, TileKeys& keys) const
{
    const Vector4* tiling = item.Look.FindVector(PropertyId::MainTex().ScaleOffset());
    const Vector4 scaleOffset = tiling ? *tiling : Vector4{1, 1, 0, 0};
    std::array<Vector3, 4> at;
    std::array<Vector2, 4> uv;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        at[corner] = item.Model.MultiplyPoint3x4(corners[corner].Position);
        uv[corner] = {corners[corner].Uv.X * scaleOffset.X + scaleOffset.Z,
                      corners[corner].Uv.Y * scaleOffset.Y + scaleOffset.W};
    }
    // A flat quad whose corners' uvs the triangles carry across it as one map, the same on both: a parallelogram in
    // the world, and so in its uvs. Any other shows its picture whole, keyed by all of it.
    const Vector2 alongU = uv[1] - uv[0];
    const Vector2 alongV = uv[2] - uv[0];
    const float determinant = alongU.X * alongV.Y - alongU.Y * alongV.X;
    const auto place = [&](Vector2 point) {
        const Vector2 from = point - uv[0];
        const float first = (from.X * alongV.Y - from.Y * alongV.X) / determinant;
        const float second = (alongU.X * from.Y - alongU.Y * from.X) / determinant;
        return at[0] + (at[1] - at[0]) * first + (at[2] - at[0]) * second;
    };
    const float size = (at[1] - at[0]).Magnitude() + (at[2] - at[0]).Magnitude();
    if (std::abs(determinant) < 1e-12f || !(size > 0) || (place(uv[3]) - at[3]).Magnitude() > 1e-4f * size)
        return keys.Add(reach, picture.ContentSerial());
    Vector2 least = uv[0];
    Vector2 most = uv[0];
    for (const Vector2& corner : uv) {
        least = Vector2::Min(least, corner);
        most = Vector2::Max(most, corner);
    }
    // A pixel samples the texels within one of where its uv falls; those at the picture's edges also where it falls
    // beyond them.
    const std::span<const std::uint64_t> serials = *picture.SquareSerials();
    const int width = picture.Width();
    const int height = picture.Height();
    const int columns = (width + Surface::SquareSide - 1) / Surface::SquareSide;
    const int rows = (height + Surface::SquareSide - 1) / Surface::SquareSide;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int left = column * Surface::SquareSide;
            const int bottom = row * Surface::SquareSide;
            const int right = std::min(left + Surface::SquareSide, width);
            const int top = std::min(bottom + Surface::SquareSide, height);
            const Vector2 from{column == 0 ? std::min(least.X, 0.0f) : float(left - 1) / float(width),
                               row == 0 ? std::min(least.Y, 0.0f) : float(bottom - 1) / float(height)};
            const Vector2 to{column == columns - 1 ? std::max(most.X, 1.0f) : float(right + 1) / float(width),
                             row == rows - 1 ? std::max(most.Y, 1.0f) : float(top + 1) / float(height)};
            const Vector2 low = Vector2::Max(from, least);
            const Vector2 high = Vector2::Min(to, most);
            if (low.X > high.X || low.Y > high.Y)
                continue;
            Bounds extent(place(low), Vector3::Zero);
            extent.Encapsulate(place({high.X, low.Y}));
            extent.Encapsulate(place({low.X, high.Y}));
            extent.Encapsulate(place(high));
            keys.Add(ToPixels(extent, item.Clip).Intersection(reach), serials[std::size_t(row) * columns + column]);
        }
}

Rect DrawList::LeftBare(const Rect& area) const
{
    float covered = area.Y;
    for (const PlacedFloor& floor : _floors)
        covered = std::max(covered, CoveredUpTo(floor, area));
    return Rect::FromMinMax({area.X, std::min(covered, area.YMax())}, area.Max());
}

float DrawList::CoveredUpTo(const PlacedFloor& floor, const Rect& area) const
{
    // A line of sight that meets the floor's rectangle both at its lowest height and at its highest meets one of its
    // triangles between the two.
    return std::min(CoveredUpTo(floor, floor.Area.Low, area), CoveredUpTo(floor, floor.Area.High, area));
}

std::optional<DrawList::Outline> DrawList::SeenOutline(const PlacedFloor& floor, float height) const
{
    // The corners run clockwise seen from above, as a triangle facing up does.
    const CoveredFloor& at = floor.Area;
    const Matrix4 toClip = _view.ViewProjection * floor.Model;
    std::array<Vector4, 8> polygon{};
    int count = 0;
    for (const Vector2 corner : {at.Min, Vector2{at.Min.X, at.Max.Y}, at.Max, Vector2{at.Max.X, at.Min.Y}})
        polygon[count++] = toClip * Vector4{corner.X, height, corner.Y, 1};
    // What lies nearer than the near plane or beyond the far one is not drawn. Each cut adds a corner at most.
    for (const float side : {1.f, -1.f}) {
        std::array<Vector4, 8> kept{};
        int keptCount = 0;
        const auto inside = [&](const Vector4& point) { return point.W + side * point.Z; };
        for (int i = 0; i < count; ++i) {
            const Vector4& from = polygon[i];
            const Vector4& to = polygon[(i + 1) % count];
            if (inside(from) >= 0)
                kept[keptCount++] = from;
            if ((inside(from) >= 0) != (inside(to) >= 0))
                kept[keptCount++] = Vector4::LerpUnclamped(from, to, inside(from) / (inside(from) - inside(to)));
        }
        polygon = kept;
        count = keptCount;
    }
    if (count < 3)
        return std::nullopt;
    const Rect viewport = _camera->PixelRect();
    Outline seen;
    for (const Vector4& point : std::span(polygon).first(count)) {
        if (point.W <= 0)
            return std::nullopt;
        const Vector2 fraction = (Vector2{point.X, point.Y} / point.W + Vector2::One) / 2;
        seen.Corners[seen.Count++] = viewport.Min() + Vector2::Scale(fraction, viewport.Size());
    }
    for (int i = 0; i < seen.Count; ++i) {
        const Vector2 from = seen.Corners[i];
        const Vector2 to = seen.Corners[(i + 1) % seen.Count];
        seen.Lengths[i] = std::hypot(double(to.X) - from.X, double(to.Y) - from.Y);
    }
    // Facing the eye, the floor runs clockwise on the screen too, whose rows go up.
    double turn = 0;
    for (int i = 0; i < seen.Count; ++i) {
        const Vector2 from = seen.Corners[i];
        const Vector2 to = seen.Corners[(i + 1) % seen.Count];
        turn += double(from.X) * to.Y - double(to.X) * from.Y;
    }
    if (turn >= 0)
        return std::nullopt;
    return seen;
}

bool DrawList::Outline::HoldsWell(Vector2 point, double margin) const
{
    for (int i = 0; i < Count; ++i) {
        const Vector2 from = Corners[i];
        const Vector2 to = Corners[(i + 1) % Count];
        const double right =
            (double(to.Y) - from.Y) * (double(point.X) - from.X) - (double(to.X) - from.X) * (double(point.Y) - from.Y);
        if (Lengths[i] > 0 && right < margin * Lengths[i])
            return false;
    }
    return true;
}

float DrawList::CoveredUpTo(const PlacedFloor& floor, float height, const Rect& area) const
{
    const std::optional<Outline> seen = SeenOutline(floor, height);
    if (!seen)
        return area.Y;
    // Two pixels to spare, for the rounding of the driver's own sums and a pixel's centre.
    constexpr double Margin = 2;
    const auto within = [&](Vector2 point) { return seen->HoldsWell(point, Margin); };
    const auto coversUpTo = [&](float top) {
        return within({area.X, area.Y}) && within({area.XMax(), area.Y}) && within({area.X, top}) &&
               within({area.XMax(), top});
    };
    if (!coversUpTo(area.Y))
        return area.Y;
    // Within a convex outline, rows that it covers up to one height it covers up to any lower one.
    float low = area.Y;
    float high = area.YMax();
    if (coversUpTo(high))
        return high;
    while (high - low > 1) {
        const float middle = std::floor((low + high) / 2);
        (coversUpTo(middle) ? low : high) = middle;
    }
    return low;
}

bool DrawList::Hides(const SeenFloor& floor, const Matrix4& toFloor, const Matrix4& toClip,
                     const TriangleRun& run) const
{
    // Each point of the box lies between its corners, in the floor's space as on the screen.
    const auto corner = [&](int which) {
        return Vector3{which & 1 ? run.Max.X : run.Min.X, which & 2 ? run.Max.Y : run.Min.Y,
                       which & 4 ? run.Max.Z : run.Min.Z};
    };
    const CoveredFloor& area = *floor.Area;
    float below = INFINITY;
    for (int which = 0; which < 8; ++which) {
        const Vector3 point = toFloor.MultiplyPoint3x4(corner(which));
        below = std::min(below, area.Low - point.Y);
        if (!(below > 0))
            return false;
        // Where the line of sight meets the floor's lowest height, most runs are seen to lie well outside it.
        const Vector3 met = Vector3::LerpUnclamped(floor.Eye, point, floor.EyeAbove / (floor.Eye.Y - point.Y));
        if (met.X < area.Min.X || met.X > area.Max.X || met.Z < area.Min.Y || met.Z > area.Max.Y)
            return false;
    }
    // A point below the floor, seen from above it, is hidden where the line of sight to it crosses the floor's
    // rectangle, at both its lowest height and its highest, and so one of its triangles between the two: there its
    // place on the screen lies within the rectangle's outline at either height. Two pixels to spare, for the rounding
    // of the driver's own sums and a pixel's centre.
    constexpr double Margin = 2;
    const Rect pixels = _camera->PixelRect();
    float farthest = 0;
    for (int which = 0; which < 8; ++which) {
        const Vector4 seen = toClip * Vector4::From(corner(which), 1);
        const std::optional<Vector2> pixel = ToPixel(seen, pixels);
        if (!pixel || !floor.AtLow.HoldsWell(*pixel, Margin) || !floor.AtHigh.HoldsWell(*pixel, Margin))
            return false;
        farthest = std::max(farthest, seen.W);
    }
    // Along a line of sight, the distance in front of the eye grows with the height fallen from it: the floor is met
    // at most (eye above the floor) / (eye above the point) as far as the point. Its depth then lies nearer by at
    // least this much, which the driver's rounding of depths must not undo.
    constexpr float DepthMargin = 1.f / (1 << 16);
    return _depthScale * below / (floor.EyeAbove * farthest) > DepthMargin;
}

void DrawList::LeaveOutHidden(bool on)
{
    leavesOutHidden = on;
}

void DrawList::DrawShown(const Place& place, const Item& item, const std::optional<Rect>& clip,
                         const Appearance*& applied, Program*& program)
{
    if (item.Runs.empty() || !place.Still) {
        DrawItem(item, clip, applied, program);
        return;
    }
    if (!std::exchange(_hiddenFound, true))
        FindHidden();
    const Shown shown = _shownAt[place.Index];
    if (shown.Count == Whole || !_usesDepths) {
        DrawItem(item, clip, applied, program);
        return;
    }
    int drawn = 0;
    for (const MeshBuffers::Range& range : std::span(_shown).subspan(shown.First, shown.Count)) {
        DrawItem(item, clip, applied, program, range);
        drawn += range.Count;
    }
    Gl::Counts().TrianglesUnderFloors += (item.Range.Count - drawn) / 3;
}

void DrawList::FindHidden()
{
    _shown.clear();
    _shownAt.assign(_items.size(), {});
    _seenFloors.clear();
    // The depths as a projection in perspective lays them, from the eye at the view's origin: a point at the
    // distance w in front of it lies at the depth (1 - P22 + P23 / w) / 2, in the window's range from 0 to 1.
    const Matrix4 projection = _camera->ProjectionMatrix();
    if (!leavesOutHidden || !_usesDepths || _floors.empty() || !IsPerspective(projection))
        return;
    for (const PlacedFloor& floor : _floors) {
        const Matrix4 fromWorld = floor.Model.Inverse();
        const Vector3 eye = fromWorld.MultiplyPoint3x4(_eye);
        const float eyeAbove = eye.Y - floor.Area.Low;
        const std::optional<Outline> low = SeenOutline(floor, floor.Area.Low);
        const std::optional<Outline> high = SeenOutline(floor, floor.Area.High);
        if (low && high && eyeAbove > floor.Area.High - floor.Area.Low)
            _seenFloors.push_back({fromWorld, &floor.Area, eye, eyeAbove, *low, *high});
    }
    if (_seenFloors.empty())
        return;
    _depthScale = std::abs(projection(2, 3)) / 2;
    for (const Place& place : std::span(_places).first(_stillCount)) {
        const Item& item = _items[place.Index];
        if (item.Runs.empty() || !item.Extent)
            continue;
        // The floors that some of it may lie below.
        _underFloors.clear();
        for (const SeenFloor& floor : _seenFloors) {
            const Matrix4 toFloor = floor.FromWorld * item.Model;
            const Bounds extent = item.Extent->Transformed(floor.FromWorld);
            if (extent.Min().Y < floor.Area->Low)
                _underFloors.push_back({&floor, toFloor});
        }
        if (_underFloors.empty())
            continue;
        const Matrix4 toClip = _view.ViewProjection * item.Model;
        const unsigned first = _shown.size();
        bool hides = false;
        MeshBuffers::Range shown{};
        for (const TriangleRun& run : item.Runs) {
            const bool hidden = std::ranges::any_of(
                _underFloors, [&](const UnderFloor& under) { return Hides(*under.Floor, under.ToFloor, toClip, run); });
            if (!hidden) {
                if (shown.Count == 0)
                    shown.First = run.First;
                shown.Count += run.Count;
                continue;
            }
            hides = true;
            if (shown.Count > 0)
                _shown.push_back(std::exchange(shown, {}));
        }
        if (!hides) {
            _shown.resize(first);
            continue;
        }
        if (shown.Count > 0)
            _shown.push_back(shown);
        _shownAt[place.Index] = {first, unsigned(_shown.size()) - first};
    }
}

Rect DrawList::ToPixels(const std::optional<Bounds>& extent, const std::optional<Rect>& clip) const
{
    const Rect pixels = _camera->PixelRect();
    const Rect viewport = clip ? clip->Intersection(pixels) : pixels;
    if (!extent)
        return viewport;
    std::optional<Rect> area;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 point{corner & 1 ? extent->Max().X : extent->Min().X,
                            corner & 2 ? extent->Max().Y : extent->Min().Y,
                            corner & 4 ? extent->Max().Z : extent->Min().Z};
        const std::optional<Vector2> pixel = ToPixel(point, pixels);
        // The draw may then touch any pixel.
        if (!pixel)
            return viewport;
        const Rect dot = Rect::FromMinMax(*pixel, *pixel);
        area = area ? area->Union(dot) : dot;
    }
    return area->Intersection(viewport);
}

Rect DrawList::ToPixels(const Item& item) const
{
    if (!item.Pixels)
        return ToPixels(item.Extent, item.Clip);
    const Rect viewport = item.Clip ? item.Clip->Intersection(_camera->PixelRect()) : _camera->PixelRect();
    return item.Pixels->Intersection(viewport);
}

std::optional<Rect> DrawList::ToPixels(const Mesh& mesh, std::span<const Vector4> bones) const
{
    // Each vertex lies at the blend of the places that its bones give it, each within that bone's reach as the bone
    // moves it, scaled about the world's origin by the sum of its weights: within the corners of those reaches so
    // moved and scaled, and so, seen from in front, within the box of where they are seen. The box of the extent,
    // which holds the moved reaches in the world's axes, is seen nearly twice as large for the boutique's figures.
    const std::vector<Mesh::UsedBone>& used = mesh.UsedBones();
    if (used.empty() || bones.size() != 3 * used.size())
        return std::nullopt;
    const std::pair<float, float> sums = mesh.WeightSums();
    // The view is linear but for its last column, and so is a bone: a corner is seen at the place of the reach's
    // least corner, as seen without that column, plus a share of each of its sides so seen, scaled, plus the column.
    const Matrix4& view = _view.ViewProjection;
    const Rect pixels = _camera->PixelRect();
    const Vector4 origin = view * Vector4{0, 0, 0, 1};
    const auto seen = [&](Vector3 direction) { return view * Vector4::From(direction, 0); };
    std::optional<Rect> area;
    for (std::size_t bone = 0; bone < used.size(); ++bone) {
        const Vector4 rows[] = {bones[3 * bone], bones[3 * bone + 1], bones[3 * bone + 2]};
        const Vector3 least = used[bone].Reach.Min();
        const Vector3 size = used[bone].Reach.Size();
        const Vector4 base =
            seen({Vector4::Dot(rows[0], Vector4::From(least, 1)), Vector4::Dot(rows[1], Vector4::From(least, 1)),
                  Vector4::Dot(rows[2], Vector4::From(least, 1))});
        const Vector4 sides[] = {seen(Vector3{rows[0].X, rows[1].X, rows[2].X} * size.X),
                                 seen(Vector3{rows[0].Y, rows[1].Y, rows[2].Y} * size.Y),
                                 seen(Vector3{rows[0].Z, rows[1].Z, rows[2].Z} * size.Z)};
        for (int corner = 0; corner < 8; ++corner) {
            Vector4 placed = base;
            for (int side = 0; side < 3; ++side)
                if (corner & (1 << side))
                    placed = placed + sides[side];
            for (const float sum : {sums.first, sums.second}) {
                const std::optional<Vector2> pixel = ToPixel(placed * sum + origin, pixels);
                if (!pixel)
                    return std::nullopt;
                const Rect dot = Rect::FromMinMax(*pixel, *pixel);
                area = area ? area->Union(dot) : dot;
                if (sums.first == sums.second)
                    break;
            }
        }
    }
    return area;
}

std::optional<Vector2> DrawList::ToPixel(Vector3 point, const Rect& pixels) const
{
    return ToPixel(_view.ViewProjection * Vector4::From(point, 1), pixels);
}

std::optional<Vector2> DrawList::ToPixel(Vector4 seen, const Rect& pixels)
{
    if (seen.W <= 0)
        return std::nullopt;
    const Vector2 fraction = (Vector2{seen.X, seen.Y} / seen.W + Vector2::One) / 2;
    return pixels.Min() + Vector2::Scale(fraction, pixels.Size());
}

void DrawList::AddBatch(const Renderer& renderer, const Batch& batch, MeshBuffers& buffers,
                        std::span<const BatchVertex> vertices, const Matrix4& model)
{
    static const Shader& plain = Shader::Get("Unlit/Transparent Colored");
    const Material* material = batch.CustomMaterial ? batch.CustomMaterial.Get() : renderer.SharedMaterial().Get();
    const Shader* shader = Choose(material ? material->GetShader() : &plain);
    if (!shader || batch.QuadCount == 0)
        return;
    const Appearance look{.UsedShader = shader,
                          .MainTexture = batch.MainTexture.Get(),
                          .Block = UnlessEmpty(renderer.GetPropertyBlock()),
                          .Base = material};
    Item item{look, &buffers, MeshBuffers::Range::OfQuads(batch.FirstQuad, batch.QuadCount), model};
    item.Vertices = vertices.subspan(batch.FirstQuad * 4, batch.QuadCount * 4);
    if (batch.Clip)
        item.Clip = ToPixels(*batch.Clip, model);
    Add(item,
        batch.Queue != -1 ? batch.Queue
        : material        ? material->RenderQueue()
                          : shader->Queue,
        FarToNear(model.Position()));
}

void DrawList::AddShadow(std::span<const BatchVertex, 4> corners, bool moves)
{
    if (_camera->ReplacementShader())
        return;
    _shadowVertices.insert(_shadowVertices.end(), corners.begin(), corners.end());
    _shadowMoves.push_back(moves);
}

void DrawList::AddShadows()
{
    if (_shadowVertices.empty())
        return;
    static const Shader& shader = Shader::Get("Hidden/BlobShadow");
    _shadows.UploadQuads(_shadowVertices);
    Item shadows{{.UsedShader = &shader}, &_shadows, MeshBuffers::Range::OfQuads(0, _shadowVertices.size() / 4), {}};
    shadows.Quads = _shadowVertices;
    _shadowItem = unsigned(_items.size());
    Add(shadows, ShadowQueue, 0);
}

void DrawList::Add(const Item& item, int queue, unsigned order)
{
    _places.push_back({queue, order, unsigned(_items.size())});
    _items.push_back(item);
}

const Shader* DrawList::Choose(const Shader* own) const
{
    const Shader* replacement = _camera->ReplacementShader();
    if (!replacement || !own)
        return own;
    return own->RenderType.empty() ? nullptr : replacement;
}

unsigned DrawList::FarToNear(Vector3 point) const
{
    // The bits of a float, turned so that they order as the number does. Farther is more negative.
    const auto bits = std::bit_cast<unsigned>(Vector4::Dot(_depthRow, Vector4::From(point, 1)));
    return bits >> 31 ? ~bits : bits | 1u << 31;
}

Rect DrawList::ToPixels(Rect clip, const Matrix4& model) const
{
    const Rect viewport = _camera->PixelRect();
    const Matrix4 toView = _view.ViewProjection * model;
    std::optional<Rect> area;
    for (const Vector2 corner : {clip.Min(), clip.Max(), Vector2{clip.X, clip.YMax()}, Vector2{clip.XMax(), clip.Y}}) {
        const Vector2 fraction = (toView.MultiplyPoint(Vector3::From(corner)).XY() + Vector2::One) / 2;
        const Vector2 pixel = viewport.Min() + Vector2::Scale(fraction, viewport.Size());
        const Rect point = Rect::FromMinMax(pixel, pixel);
        area = area ? area->Union(point) : point;
    }
    return area->Intersection(viewport);
}
