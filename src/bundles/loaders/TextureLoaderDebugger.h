#pragma once

#include "bundles/loaders/TextureLoader.h"
#include "engine/scene/Component.h"

namespace Vessa::Loader {

/// In a debug build it sets, when it is created, where pictures are loaded from; in any other build it removes itself.
class TextureLoaderDebugger : public Component {
public:
    Loader::LoadTextureFrom LoadTextureFrom = Loader::LoadTextureFrom::StreamingAssets;

protected:
    void OnCreate() override;
};

}
