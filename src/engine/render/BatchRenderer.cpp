#include "engine/render/BatchRenderer.h"

#include "engine/render/gl/DrawList.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

#include <cstring>

BatchRenderer::BatchRenderer() : _buffers(std::make_unique<MeshBuffers>()) {}

BatchRenderer::~BatchRenderer() = default;

void BatchRenderer::Clear()
{
    _vertices.clear();
    _batches.clear();
}

void BatchRenderer::BeginBatch(const Batch& batch)
{
    Batch& added = _batches.emplace_back(batch);
    added.FirstQuad = _vertices.size() / 4;
    added.QuadCount = 0;
}

void BatchRenderer::AddQuads(std::span<const BatchVertex> vertices)
{
    if (vertices.size() % 4 != 0)
        throw ArgumentError("{} vertices do not make whole quads", vertices.size());
    if (_batches.empty())
        BeginBatch({});
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _batches.back().QuadCount += vertices.size() / 4;
    _changed = true;
}

Matrix4 BatchRenderer::Placement()
{
    return GetTransform()->LocalToWorld();
}

Bounds BatchRenderer::WorldBounds()
{
    if (_vertices.empty())
        return {GetTransform()->Position(), Vector3::Zero};
    Bounds bounds(_vertices.front().Position, Vector3::Zero);
    for (const BatchVertex& vertex : _vertices)
        bounds.Encapsulate(vertex.Position);
    return bounds.Transformed(Placement());
}

void BatchRenderer::Submit(DrawList& list)
{
    Prepare(list.Viewer());
    if (_vertices.empty())
        return;
    // Quads filled again as they were keep their buffers, and with them the key of their draws: a frame that shows
    // the same need not be drawn. Quads that changed change this renderer's draws alone, so the lists that other
    // cameras gathered before this one still hold: the widgets' marks over the walkers, which move every frame, let
    // the world's list be drawn as it was gathered for the frame's key.
    if (std::exchange(_changed, false) &&
        (_vertices.size() != _uploaded.size() ||
         std::memcmp(_vertices.data(), _uploaded.data(), _vertices.size() * sizeof(BatchVertex)) != 0)) {
        _buffers->UploadQuads(_vertices, true);
        _uploaded = _vertices;
    }
    const Matrix4 placement = Placement();
    for (const Batch& batch : _batches)
        list.AddBatch(*this, batch, *_buffers, _uploaded, placement);
}

DESCRIBE(BatchRenderer)
{
    Base<Renderer>();
}
