#pragma once

// TODO: not built yet

#include "characters/materials/RenderQuality.h"
#include "engine/scene/Component.h"

class Material;
class Texture;
class VornRootComponent;

namespace Vessa::Vorn {
class MaterialCustomizer;
}

class MaterialComponent : public Component {
public:
    std::string MaterialName;
    Handle<VornRootComponent> VornComponent;
    Handle<::Material> Material;
    Handle<Texture> MaterialBaseTexture;
    Color MaterialBaseColor = Color::Clear;
    int RenderQueue = 0;

    void Apply(const Ptr<Vessa::Vorn::MaterialCustomizer>& customizer, bool isUndo) {}
    void RenderMaterial(bool pingPong) {}
    void SetRenderQuality(const RenderQuality& quality) {}
};
