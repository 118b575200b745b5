#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

/// Holds the mesh that the MeshRenderer of the same object draws. It does not own it.
class MeshFilter : public Component {
public:
    Handle<Mesh> SharedMesh;
};
