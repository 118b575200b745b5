#pragma once

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

/// Draws the mesh of its object's MeshFilter.
class MeshRenderer : public Renderer {
public:
    Bounds WorldBounds() override;
    void Submit(DrawList& list) override;

private:
    Mesh* FindMesh();

    Handle<MeshFilter> _filter;
};
