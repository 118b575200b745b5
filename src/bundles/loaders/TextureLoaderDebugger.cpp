/*
 * Copies a developer's choice of picture source into TextureLoader's shared setting, which
 * GetOrCreate then gives to the loaders it returns.
 */
#include "bundles/loaders/TextureLoaderDebugger.h"

#include "device/Device.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Loader {

void TextureLoaderDebugger::OnCreate()
{
    if (!Device::IsDebugBuild()) {
        Destroy(this);
        return;
    }
    if (TextureLoader::LoadTextureFrom != LoadTextureFrom)
        TextureLoader::LoadTextureFrom = LoadTextureFrom;
}

}

DESCRIBE(Vessa::Loader::TextureLoaderDebugger)
{
    Base<Component>();
    FIELDS(LoadTextureFrom);
}
