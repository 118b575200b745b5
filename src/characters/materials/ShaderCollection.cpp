/*
 * Warms up the named shaders on the component's first frame and publishes that component through
 * the handle that Instance returns, which is empty until then.
 */
#include "characters/materials/ShaderCollection.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace {

Handle<ShaderCollection>& TheInstance()
{
    // Built on first use, so it does not depend on the order in which static objects are set up.
    static Handle<ShaderCollection> instance;
    return instance;
}

}

Handle<ShaderCollection> ShaderCollection::Instance()
{
    return TheInstance();
}

void ShaderCollection::OnFirstFrame()
{
    TheInstance() = this;
    for (const std::string& name : ShaderVariants) {
        if (const Shader* shader = Shader::Find(name))
            shader->Variant(0);
        else
            Log::Warning("No shader \"{}\" to warm up", name);
    }
    if (DefaultAvatarMaterial && DefaultAvatarMaterial->GetShader())
        DefaultAvatarStandardShader = DefaultAvatarMaterial->GetShader();
}

DESCRIBE(ShaderCollection)
{
    Base<Component>();
    FIELDS(ShaderVariants, DefaultAvatarMaterial);
}
