#pragma once

#include "engine/scene/Component.h"

class Material;

/// Carries materials that a template names, so that they ship with it; nothing reads them.
class MaterialHolder : public Component {
public:
    std::vector<Handle<Material>> Materials;
};
