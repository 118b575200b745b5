#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <span>

class Camera;
class MeshBuffers;

struct BatchVertex {
    Vector3 Position;
    Vector2 Uv;
    Color32 Tint{255, 255, 255, 255};
};

/// A run of quads that one draw call shows.
struct Batch {
    std::size_t FirstQuad = 0;
    std::size_t QuadCount = 0;
    /// None is the renderer's shared material, or else a plain "Unlit/Transparent Colored".
    Handle<Material> CustomMaterial;
    /// Takes the place of the material's "_MainTex".
    Handle<Texture> MainTexture;
    /// -1 is the material's own. The batches of one renderer in one queue are drawn in order.
    int Queue = -1;
    /// In the plane z = 0 of the vertices' space. Nothing is drawn outside the screen rectangle around it.
    std::optional<Rect> Clip;
};

/// Draws quads that change often: widgets, sprites, lines, particles. They are in the object's space, two-sided
/// with the widget shaders, and sorted among everything else by queue. Fill it at any time, or override Prepare to
/// do so only when a camera is about to draw.
class BatchRenderer : public Renderer {
public:
    BatchRenderer();
    ~BatchRenderer() override;

    /// Keeps the memory.
    void Clear();
    /// The quads added from now on belong to this batch. Its range is filled in here.
    void BeginBatch(const Batch& batch);
    /// Four vertices to a quad, in order around it.
    void AddQuads(std::span<const BatchVertex> vertices);
    const std::vector<Batch>& Batches() const { return _batches; }

    Bounds WorldBounds() override;
    void Submit(DrawList& list) override;

protected:
    virtual void Prepare(const Camera&) {}
    /// From the vertices' space to the world.
    virtual Matrix4 Placement();

private:
    std::vector<BatchVertex> _vertices;
    /// What the buffers hold.
    std::vector<BatchVertex> _uploaded;
    std::vector<Batch> _batches;
    std::unique_ptr<MeshBuffers> _buffers;
    bool _changed = false;
};
