#pragma once

#include "engine/scene/Component.h"

class Material;
class Shader;

/// Prepares the avatars' shaders before the first character is drawn, so that no frame waits for a compile, and
/// knows the shader that avatars draw with.
class ShaderCollection : public Component {
public:
    /// Taken from DefaultAvatarMaterial when it starts. Shaders live as long as the program.
    const Shader* DefaultAvatarStandardShader = nullptr;
    /// The names of the shaders whose programs are compiled when it starts; an unknown name is logged.
    std::vector<std::string> ShaderVariants;
    Handle<Material> DefaultAvatarMaterial;

    /// The last one that started.
    static Handle<ShaderCollection> Instance();
    /// The variants are those named in the scene; nothing is added at run time.
    void AddToShaderVariants(const Handle<Material>& /*material*/) {}

private:
    void OnFirstFrame() override;
};
