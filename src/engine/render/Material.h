#pragma once

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"

/// A shader with values for its properties. It does not own its textures. Setting a property that the shader
/// does not declare is harmless; reading an unset one gives the shader's default.
class Material : public SceneThing {
public:
    /// A material without a shader draws nothing.
    explicit Material(const Shader* shader = nullptr);
    /// Throws when there is no such shader.
    explicit Material(std::string_view shaderName);

    /// A new material with the same name, shader and values.
    Handle<Material> Copy() const;

    const Shader* GetShader() const { return _shader; }
    void SetShader(const Shader* shader) { _shader = shader; }
    /// Whether the shader declares it.
    bool HasProperty(PropertyId id) const { return _shader && _shader->FindProperty(id); }

    float GetFloat(PropertyId id) const { return GetVector(id).X; }
    Color GetColor(PropertyId id) const;
    Vector4 GetVector(PropertyId id) const;
    Handle<Texture> GetTexture(PropertyId id) const { return _values.GetTexture(id); }
    Vector2 GetTextureScale(PropertyId id) const;
    Vector2 GetTextureOffset(PropertyId id) const;
    void SetFloat(PropertyId id, float value) { _values.SetFloat(id, value); }
    void SetColor(PropertyId id, Color value) { _values.SetColor(id, value); }
    void SetVector(PropertyId id, Vector4 value) { _values.SetVector(id, value); }
    void SetTexture(PropertyId id, Handle<Texture> texture) { _values.SetTexture(id, texture); }
    void SetTextureScale(PropertyId id, Vector2 scale);
    void SetTextureOffset(PropertyId id, Vector2 offset);

    /// "_Color", white while unset, and "_MainTex".
    Color MainColor() const { return GetColor(PropertyId::MainColor()); }
    void SetMainColor(Color color) { SetColor(PropertyId::MainColor(), color); }
    Handle<Texture> MainTexture() const { return GetTexture(PropertyId::MainTex()); }
    void SetMainTexture(Handle<Texture> texture) { SetTexture(PropertyId::MainTex(), texture); }

    void SetKeyword(std::string_view keyword, bool enabled);
    bool IsKeywordEnabled(std::string_view keyword) const;

    int RenderQueue() const
    {
        return _renderQueue != -1 ? _renderQueue : _shader ? _shader->Queue : RenderQueues::Geometry;
    }
    /// -1 is the shader's own.
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    /// For the renderer.
    const MaterialPropertyBlock& Values() const { return _values; }

private:
    Vector4 ScaleOffset(PropertyId texture) const;

    const Shader* _shader;
    MaterialPropertyBlock _values;
    std::vector<std::string> _keywords;
    int _renderQueue = -1;
};
