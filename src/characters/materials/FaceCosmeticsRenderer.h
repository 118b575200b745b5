#pragma once

#include "engine/scene/Component.h"

/// Puts the face's compositor into the scene: the template for colour and alpha apart. The template for images with
/// their own alpha is kept beside it and not used.
class FaceCosmeticsRenderer : public Component {
public:
    Handle<SceneObject> RGB_A_Prefab;
    Handle<SceneObject> RGBA_Prefab;

    /// The copy made when it started; none without a template.
    Handle<SceneObject> Instance() const { return _instance; }

private:
    void OnFirstFrame() override;

    Handle<SceneObject> _instance;
};
