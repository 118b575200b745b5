/*
 * Layers overrides on a material to settle how one draw looks, then derives from that single
 * result both the driver's setup and the answers the draw list asks for. The two lookups feed
 * State, IsSolid and TextureFeatures, which Choose joins into a blend and depth state, a feature
 * mask and a coverage flag. Apply, the yes-or-no questions and AddTo each call Choose afresh, so a
 * rule changed there reaches drawing, queries and keys together. UsedShader must be set before any
 * of these run.
 */
#include "engine/render/gl/Appearance.h"

#include "engine/render/Fingerprint.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Program.h"
#include "runtime/Numbers.h"

// The first layer that holds the value wins; null layers are skipped, and null comes back when
// none has it.
const Vector4* Appearance::FindVector(PropertyId id) const
{
    for (const MaterialPropertyBlock* block : {SlotBlock, Block, Base ? &Base->Values() : nullptr})
        if (const Vector4* value = block ? block->FindVector(id) : nullptr)
            return value;
    return nullptr;
}

Texture* Appearance::FindTexture(PropertyId id) const
{
    // This override answers for the main texture alone and beats even the slot's block.
    if (MainTexture && id == PropertyId::MainTex())
        return MainTexture;
    for (const MaterialPropertyBlock* block : {SlotBlock, Block, Base ? &Base->Values() : nullptr})
        if (Texture* texture = block ? block->FindTexture(id) : nullptr)
            return texture;
    return nullptr;
}

Shader::State Appearance::State() const
{
    static const PropertyId source("_SrcBlend"), destination("_DstBlend"), depthWrite("_ZWrite");
    Shader::State state = UsedShader->Defaults;
    // Under a shader that is not the material's own, such as a camera's replacement, blend and
    // depth values from the material and from both blocks are ignored.
    if (!Base || Base->GetShader() != UsedShader)
        return state;
    if (const Vector4* value = FindVector(source))
        state.SourceBlend = Truncate(value->X);
    if (const Vector4* value = FindVector(destination))
        state.DestinationBlend = Truncate(value->X);
    if (const Vector4* value = FindVector(depthWrite))
        state.DepthWrite = value->X != 0;
    return state;
}

bool Appearance::IsSolid() const
{
    static const PropertyId alpha("_Alpha");
    // A separate alpha texture rules out solidity whatever it contains.
    if (!UsedShader->PlainAlpha || !OpaqueVertices || FindTexture(alpha))
        return false;
    const Texture* texture = FindTexture(PropertyId::MainTex());
    const Vector4* color = FindVector(PropertyId::MainColor());
    // A missing texture or colour counts as opaque.
    return (!texture || texture->IsOpaque()) && (!color || color->W >= 1);
}

unsigned Appearance::TextureFeatures() const
{
    unsigned features = 0;
    unsigned bit = Program::FirstTexture;
    for (const Shader::Property& property : UsedShader->Properties) {
        if (!property.IsTexture)
            continue;
        if (FindTexture(property.Id))
            features |= bit;
        // The bit moves on even when the texture is absent, so each bit stands for a place among
        // the shader's textures: with the first and third of three found, the mask is FirstTexture
        // | FirstTexture << 2.
        bit <<= 1;
    }
    return features;
}

Appearance::Choice Appearance::Choose() const
{
    Shader::State state = State();
    const bool solid = IsSolid();
    // Unlike blending, coverage does not depend on the order in which the layers of a hair style are drawn.
    const bool coverage = !solid && UsedShader->Cutout && Gl::IsMultisampled();
    // With nothing to let through, 5 and 10 become 1 and 0. This must precede the features, since
    // Blended is read from the changed state.
    if ((solid || coverage) && state.DestinationBlend == 10) {
        state.SourceBlend = 1;
        state.DestinationBlend = 0;
    }

    unsigned features = TextureFeatures();
    const auto add = [&](Program::Feature feature, bool wanted) { features |= wanted ? feature : 0; };
    add(Program::Skinned, Influences > 0);
    // One or two influences give Skinned alone; three or more add FourBones.
    add(Program::FourBones, Influences > 2);
    add(Program::Blended, state.DestinationBlend != 0);
    add(Program::Cutout, !solid && (UsedShader->Cutout || (Base && Base->IsKeywordEnabled("_ALPHATEST_ON"))));
    add(Program::Coverage, coverage);
    add(Program::Premultiply, Base && Base->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    const Vector4* fade = FindVector(PropertyId::Fade());
    add(Program::Faded, fade && fade->X < 1);
    return {state, features, coverage};
}

Program& Appearance::Apply(bool depths) const
{
    Choice choice = Choose();
    // Only this local copy changes, so WritesDepths and IsOrderFree still answer as if depths were
    // in use.
    if (!depths)
        choice.State.DepthTest = choice.State.DepthWrite = false;
    Program& program = UsedShader->Variant(choice.Features);
    Gl::SetState(choice.State);
    Gl::SetAlphaToCoverage(choice.Coverage);
    program.Use();
    program.SetValues(*this);
    return program;
}

bool Appearance::WritesDepths() const
{
    const Shader::State state = Choose().State;
    return state.DepthTest && state.DepthWrite;
}

bool Appearance::IsOrderFree() const
{
    const Shader::State state = Choose().State;
    return state.DestinationBlend == 0 && state.DepthTest && state.DepthWrite;
}

bool Appearance::HidesWhatLiesUnder() const
{
    const Choice choice = Choose();
    // Coverage also ends up with 1 and 0, yet may leave part of a pixel untouched, hence the check
    // of the features.
    return choice.State.SourceBlend == 1 && choice.State.DestinationBlend == 0 && choice.State.DepthTest &&
           choice.State.DepthWrite && !(choice.Features & (Program::Cutout | Program::Coverage | Program::Faded));
}

bool Appearance::LaysOver() const
{
    const Choice choice = Choose();
    const int source = choice.State.SourceBlend;
    // By its alpha, by its colour already multiplied by it, or by nothing, writing an alpha of one.
    const bool blends = choice.State.DestinationBlend == 10 && (source == 5 || source == 1);
    // Coverage is refused first, because its rewritten blend would otherwise pass as colour alone.
    return !choice.Coverage && (blends || (source == 1 && choice.State.DestinationBlend == 0));
}

void Appearance::AddTo(Fingerprint& fingerprint, const Texture* keyedApart) const
{
    const Choice choice = Choose();
    fingerprint.Add(UsedShader);
    for (const int part : {choice.State.SourceBlend, choice.State.DestinationBlend, int(choice.State.DepthWrite),
                           int(choice.State.DepthTest), int(choice.State.TwoSided)})
        fingerprint.Add(part);
    fingerprint.Add(choice.Features);
    fingerprint.Add(choice.Coverage);
    if (choice.Features & Program::Faded)
        fingerprint.Add(FindVector(PropertyId::Fade())->X);
    // What Program::SetValues reads; a property that is not found counts as its default, which is the shader's.
    const auto addVector = [&](PropertyId id) {
        const Vector4* value = FindVector(id);
        // Recording presence keeps an absent value distinct from one that equals the default.
        fingerprint.Add(value != nullptr);
        if (value)
            fingerprint.Add(*value);
    };
    for (const Shader::Property& property : UsedShader->Properties) {
        if (!property.IsTexture) {
            addVector(property.Id);
            continue;
        }
        addVector(property.Id.ScaleOffset());
        const Texture* texture = FindTexture(property.Id);
        fingerprint.Add(texture);
        if (texture) {
            // The pointer above is still mixed in, so swapping the texture changes the key even
            // when its content is left to the caller.
            fingerprint.Add(texture == keyedApart ? 0 : texture->ContentSerial());
            fingerprint.Add(texture->WrapMode);
            fingerprint.Add(texture->Filter);
            fingerprint.Add(texture->AnisoLevel);
        }
    }
}
