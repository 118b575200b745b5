/*
 * Copies the template for colour and alpha apart into the scene on the first frame, if there is
 * one.
 */
#include "characters/materials/FaceCosmeticsRenderer.h"

#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

void FaceCosmeticsRenderer::OnFirstFrame()
{
    if (RGB_A_Prefab)
        _instance = ::Instantiate(RGB_A_Prefab);
}

DESCRIBE(FaceCosmeticsRenderer)
{
    Base<Component>();
    FIELDS(RGB_A_Prefab, RGBA_Prefab);
}
