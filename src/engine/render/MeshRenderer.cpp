/*
 * Finds the mesh through the object's MeshFilter and hands it to the draw list when its world
 * bounds are in view; the "Model" template element adds both components, and both are described
 * for reflection.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/gl/DrawList.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

Mesh* MeshRenderer::FindMesh()
{
    // A failed lookup is tried again at the next call, so a filter added later is still found.
    if (!_filter)
        _filter = GetComponent<MeshFilter>();
    const MeshFilter* filter = _filter.Get();
    return filter ? filter->SharedMesh.Get() : nullptr;
}

Bounds MeshRenderer::WorldBounds()
{
    const Mesh* mesh = FindMesh();
    // Without a mesh a default Bounds still goes through the transform.
    return (mesh ? mesh->LocalBounds() : Bounds()).Transformed(GetTransform()->LocalToWorld());
}

void MeshRenderer::Submit(DrawList& list)
{
    Mesh* mesh = FindMesh();
    if (!mesh)
        return;
    const Matrix4& model = GetTransform()->LocalToWorld();
    if (const Bounds bounds = mesh->LocalBounds().Transformed(model); list.Sees(bounds))
        list.AddMesh(*this, *mesh, model, bounds);
}

namespace {

const TemplateElement modelElement("Model", [](TemplateBuilder&, TemplateNode&, SceneObject& object) {
    object.AddComponent<MeshFilter>();
    object.AddComponent<MeshRenderer>();
});

}

DESCRIBE(MeshFilter)
{
    Base<Component>();
    Field("Mesh", &Type::SharedMesh);
}

DESCRIBE(MeshRenderer)
{
    Base<Renderer>();
}
