/*
 * Turns a loaded scene object into a placeable one. The constructor picks a branch by file
 * extension, builds or finds the root, container and positioner, then runs a common tail that
 * gathers renderers, clips and locators, sets up materials and measures the bounds. The tag and
 * the cutout flag live in an ExtraData component under the root and steer every shader choice, so
 * changing them affects materials only when a shader is next chosen. Textures gathered by
 * InitVornRootComponent are what RecreateTextureMaterial later builds its materials from, so the
 * first must run before the second.
 */
#include "world/placeable/TalikoStagepiece.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialComponent.h"
#include "engine/animation/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"
#include "world/placeable/AnimationData.h"
#include "world/placeable/MeshExtension.h"

#include <algorithm>

namespace {

const Shader* Named(const char* name)
{
    return Shader::Find(name);
}

// Gives the whole name when there is no dot, because `find` then returns `npos`; "wood.001"
// becomes "wood".
std::string BeforeFirstDot(const std::string& name)
{
    return name.substr(0, name.find('.'));
}

// The match is case-sensitive and may fall anywhere in the name.
bool KeepsOwnMaterial(const std::string& name)
{
    return Strings::Contains(name, "_alpha") || Strings::Contains(name, "_glass");
}

// The new parent is created under the old parent before the inner object moves, so it takes over
// that place in the hierarchy as well as the name.
Handle<SceneObject> Wrapper(const Handle<SceneObject>& inner)
{
    const Handle<SceneObject> outer = SceneObject::Create(inner->Name(), inner->GetTransform()->Parent());
    inner->GetTransform()->SetParent(outer->GetTransform(), false);
    return outer;
}

Handle<SceneObject> FirstChild(const Handle<SceneObject>& object, const char* what)
{
    if (object->GetTransform()->ChildCount() == 0)
        throw ArgumentError("{} {} has no child", what, object->Name());
    return object->GetTransform()->Child(0)->GetObject();
}

// Visits the starting transform itself first, then each child's whole subtree, so a parent always
// comes before its children.
void Walk(const Handle<Transform>& transform, const std::function<void(const Handle<Transform>&)>& visit)
{
    visit(transform);
    for (const Handle<Transform>& child : transform->Children())
        Walk(child, visit);
}

}

// Entry i is the name of tag i. The loop counts from 0 to `display_magazine`, so that must stay
// the last enumerator for the list to be complete.
const std::vector<std::string>& TalikoStagepiece::TagList()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (int tag = 0; tag <= int(TalikoStagepieceTag::display_magazine); ++tag)
            list.push_back(TagName(TalikoStagepieceTag(tag)));
        return list;
    }();
    return names;
}

const std::vector<std::string>& TalikoStagepiece::CreateMeshTagList()
{
    static const std::vector<std::string> names = {TagName(TalikoStagepieceTag::rug),
                                                   TagName(TalikoStagepieceTag::wallstickers)};
    return names;
}

// The lookup runs once, on the first call, and its result is kept for the rest of the run.
// GetTextureShader relies on getting the same pointer each time when it compares shaders.
const Shader* TalikoStagepiece::DefaultShader()
{
    static const Shader* const shader = Named("Unlit/Texture");
    return shader;
}

const Shader* TalikoStagepiece::TransparentShader()
{
    static const Shader* const shader = Named("Unlit/Transparent");
    return shader;
}

const Shader* TalikoStagepiece::TransparentCutoutShader()
{
    static const Shader* const shader = Named("Unlit/Transparent Cutout");
    return shader;
}

const Shader* TalikoStagepiece::WallStickerShader()
{
    return TransparentShader();
}

const Shader* TalikoStagepiece::RugShader()
{
    return TransparentShader();
}

// Each branch must set Root, Container and Positioner, since the common tail uses Root without
// testing it. A null `info` gives an empty path.
TalikoStagepiece::TalikoStagepiece(const Handle<SceneObject>& object, const PathInfo* info)
    : OrginalPathInfo(info ? *info : PathInfo(""))
{
    // Gathered before the root gets its own copy of the data, so the loop that destroys the
    // recorded ones does not reach that copy.
    const std::vector<Handle<AnimationData>> recorded = object->GetComponentsInChildren<AnimationData>(true);
    const std::string extension = OrginalPathInfo.Extension.OrEmpty();
    if (extension == "fbx") {
        Type = FileType::FBX;
        // Looked up before any wrapping, so a model without a child throws while the hierarchy is
        // still as it was loaded.
        const Handle<SceneObject> parts = FirstChild(object, "The model");
        Root = Wrapper(object);
        object->GetTransform()->SetLocalPosition(Vector3::Zero);
        Container = object;
        object->GetTransform()->Rotate(Vector3::Up, 180);

        // Originals replaced by pieces are only noted in the loop and removed after it, because
        // detaching a child takes it out of its parent's children.
        std::vector<Handle<SceneObject>> split;
        for (const Handle<Transform>& child : parts->GetTransform()->Children()) {
            const auto filter = child->GetObject()->GetComponent<MeshFilter>();
            const auto renderer = child->GetObject()->GetComponent<MeshRenderer>();
            // A mesh with fewer than two submeshes stays as it is; only those that use several are
            // taken apart.
            if (!filter || !renderer || !filter->SharedMesh || filter->SharedMesh->Data().SubMeshes.size() < 2)
                continue;
            const Handle<Mesh> mesh = filter->SharedMesh;
            // A rotation of length zero cannot be normalised; the parts keep their parent's turn instead.
            const Handle<SceneObject> group = SceneObject::Create(mesh->Name(), parts->GetTransform());
            for (int index = 0; index < int(mesh->Data().SubMeshes.size()); ++index) {
                // Each submesh becomes a mesh and an object of its own: "Sofa" with two submeshes
                // gives a group "Sofa" holding "Sofa.0" and "Sofa.1". Piece i takes material i,
                // and is given none when the renderer has fewer materials.
                const Handle<Mesh> piece = MeshExtension::GetSubmesh(*mesh, index);
                piece->SetName(fmt::format("{}.{}", mesh->Name(), index));
                const Handle<SceneObject> holder = SceneObject::Create(piece->Name(), group->GetTransform());
                holder->AddComponent<MeshFilter>()->SharedMesh = piece;
                const auto pieceRenderer = holder->AddComponent<MeshRenderer>();
                if (index < int(renderer->SharedMaterials.size()))
                    pieceRenderer->SharedMaterials = {renderer->SharedMaterials[index]};
                _tempMeshes.push_back(piece);
            }
            split.push_back(child->GetObject());
        }
        for (const Handle<SceneObject>& child : split) {
            child->GetTransform()->SetParent({}, false);
            DestroyNow(child);
        }
        // Runs after the split, so replaced objects are not visited. Only model files get this
        // turn; locators in a saved object keep the rotation they came with.
        Walk(object->GetTransform(), [](const Handle<Transform>& transform) {
            if (IsLocator(transform))
                transform->Rotate(Vector3{0, -90, -90});
        });
        Positioner = parts;

        bool anyPlayed = false;
        for (const Handle<AnimationData>& data : recorded)
            if (const auto clips = data->GetObject()->GetComponent<::Animation>()) {
                clips->PlayAutomatically = false;
                // The clip's name wins; without a clip the recorded name stays.
                data->AnimationName = clips->Clip ? clips->Clip->Name() : data->AnimationName;
                anyPlayed = true;
            }
        // Being set implies at least one recorded entry, so `front()` exists. The copy is made
        // before the originals go, and after their names and settings were brought up to date.
        if (anyPlayed) {
            Root->AddComponent<AnimationData>()->CopyFrom(*recorded.front());
            for (const Handle<AnimationData>& data : recorded)
                DestroyNow(data);
        }
    } else if (extension == "tgo") {
        Type = FileType::TGO;
        // A saved object already has the three levels, so they are found by going down the first
        // children instead of being built.
        Root = object;
        Container = FirstChild(object, "The saved object");
        Positioner = FirstChild(Container, "The container of");
        for (const Handle<AnimationData>& data : recorded)
            data->ToAnimation();
    } else {
        Type = extension == "jpg" || extension == "png" ? FileType::PNG : FileType::UNKNOWN;
        // Built from the inside out: the container wraps the object, then the root wraps the
        // container and so ends up under the object's former parent.
        Container = Wrapper(object);
        Root = Wrapper(Container);
        Positioner = object;
        if (Type == FileType::UNKNOWN)
            for (const Handle<AnimationData>& data : recorded)
                data->ToAnimation();
    }

    // Gathered after the branches, so the list holds the pieces of split meshes and not the
    // originals they replaced.
    MeshRendererAry = object->GetComponentsInChildren<MeshRenderer>(true);
    AnimationList = object->GetComponentsInChildren<::Animation>(true);
    for (const Handle<::Animation>& animation : AnimationList) {
        // The reference points into the vector and holds only until the next `emplace_back`, so it
        // is used within this pass alone.
        std::vector<std::string>& names = AnimationNameList.emplace_back(animation, std::vector<std::string>()).second;
        for (const Ptr<AnimationState>& state : animation->States())
            names.push_back(state->Name);
    }
    // Needs the clip names collected just above; with an empty list it would do nothing.
    ResetAnimation();

    Walk(object->GetTransform(), [&](const Handle<Transform>& transform) {
        if (IsLocator(transform))
            LocatorList.push_back(transform->GetObject());
    });
    // Sorted as text, so "Loc10" comes before "Loc2". Locators of the same name keep their order
    // in the hierarchy.
    std::ranges::stable_sort(LocatorList, {}, [](const Handle<SceneObject>& locator) { return locator->Name(); });

    InitVornRootComponent();
    Root->GetTransform()->SetLocalPosition(Vector3::Zero);
    CalculateRenderBounds();
}

// Looks under the root once, inactive objects included, and adds a component only if none is
// found. The result is null when nothing is cached and Root is unset; the tag and cutout accessors
// need a root, as they use the result untested.
Handle<ExtraData> TalikoStagepiece::ExtraData()
{
    if (!_extraData && Root)
        _extraData = Root->GetComponentInChildren<::ExtraData>(true);
    if (!_extraData && Root)
        _extraData = Root->AddComponent<::ExtraData>();
    return _extraData;
}

TalikoStagepieceTag TalikoStagepiece::Tag()
{
    return ExtraData()->Tag;
}

// Only stores the tag. Materials already made keep their shader until InitVornRootComponent or
// RecreateTextureMaterial runs again.
void TalikoStagepiece::SetTag(TalikoStagepieceTag tag)
{
    Log::Info("Tag: {}", TagName(tag));
    ExtraData()->Tag = tag;
}

bool TalikoStagepiece::IsTransparentCutout()
{
    return ExtraData()->IsTransparentCutout;
}

void TalikoStagepiece::SetIsTransparentCutout(bool cutout)
{
    Log::Info("IsTransparentCutout: {}", cutout ? "True" : "False");
    ExtraData()->IsTransparentCutout = cutout;
}

std::string TalikoStagepiece::Name() const
{
    return Root->Name();
}

// The default material and the MaterialComponents keep the name they were given at setup.
void TalikoStagepiece::SetName(const std::string& name)
{
    for (const Handle<SceneObject>& object : {Root, Positioner, Container})
        object->SetName(name);
}

bool TalikoStagepiece::IsLocator(const Handle<Transform>& transform)
{
    return Strings::Contains(transform->Name(), "Loc");
}

// Time 0 with speed 0 holds every clip at its start. States are looked up by name on each call,
// and a name that no longer has one is skipped.
void TalikoStagepiece::ResetAnimation()
{
    for (const auto& [animation, names] : AnimationNameList)
        for (const std::string& name : names)
            if (const Ptr<AnimationState> state = animation->State(name)) {
                state->SetNormalizedTime(0);
                state->Speed = 0;
                animation->Rewind(name);
            }
}

void TalikoStagepiece::PlayAnimation()
{
    for (const auto& [animation, names] : AnimationNameList)
        for (const std::string& name : names)
            if (const Ptr<AnimationState> state = animation->State(name)) {
                state->SetNormalizedTime(0);
                // ResetAnimation leaves the speed at 0, so without this the clip would start but
                // stand still.
                state->Speed = 1;
                animation->Play(name);
            }
}

// After setup, renderers without a material of their own share DefaultMaterial, so setting it once
// shows on all of them.
void TalikoStagepiece::SetTexture(const Handle<Texture>& texture)
{
    for (const Handle<MeshRenderer>& renderer : MeshRendererAry)
        if (const Handle<Material> material = renderer->SharedMaterial();
            material && !KeepsOwnMaterial(material->Name()))
            material->SetMainTexture(texture);
}

void TalikoStagepiece::DestroyLocatorPoints()
{
    // The member is emptied before the loop starts, so it never lists points already destroyed.
    for (const Handle<SceneObject>& point : std::exchange(LocatorPointList, {}))
        DestroyNow(point);
}

// Filters let go of their meshes before the root is destroyed. Only Root is reset; the other
// members keep their handles to what stood below it.
void TalikoStagepiece::UnLoad()
{
    if (VornRootComponent)
        for (const Handle<MeshFilter>& filter : VornRootComponent->MeshFilters)
            if (filter)
                filter->SharedMesh = {};
    DestroyNow(Root);
    Root = {};
}

// Later tests override earlier ones, so cutout beats rug, and rug beats wallstickers. The
// component must be in place before the loop, which adds to its textures and asks
// GetTextureShader, a reader of its materials.
void TalikoStagepiece::InitVornRootComponent()
{
    VornRootComponent = Root->GetComponent<::VornRootComponent>();
    const Shader* shader = DefaultShader();
    if (Tag() == TalikoStagepieceTag::wallstickers)
        shader = WallStickerShader();
    if (Tag() == TalikoStagepieceTag::rug)
        shader = RugShader();
    if (IsTransparentCutout())
        shader = TransparentCutoutShader();
    DefaultMaterial = NewThing<Material>(shader);
    DefaultMaterial->SetName(Root->Name());
    if (!VornRootComponent)
        VornRootComponent = Root->AddComponent<::VornRootComponent>();
    VornRootComponent->CleanUpOnDestroy = false;

    for (const Handle<Renderer>& renderer : Root->GetComponentsInChildren<Renderer>(true)) {
        if (!dynamic_cast<MeshRenderer*>(renderer.Get()))
            continue;
        for (const Handle<Material>& material : renderer->SharedMaterials) {
            const Handle<Texture2D> texture =
                material ? Handle<Texture2D>(dynamic_cast<Texture2D*>(material->MainTexture().Get()))
                         : Handle<Texture2D>();
            if (!texture)
                continue;
            // The material takes its texture's trimmed name before the KeepsOwnMaterial test
            // below. A first material with texture "lamp_glass.001" is thus called "lamp_glass"
            // and stays on its renderer, whatever its name was before.
            const std::string name = BeforeFirstDot(texture->Name());
            texture->SetName(name);
            material->SetName(name);
            // The first texture found becomes the default material's, and later ones do not
            // replace it.
            if (!DefaultMaterial->MainTexture())
                DefaultMaterial->SetMainTexture(texture);
            auto& textures = VornRootComponent->Textures;
            // One texture is listed per trimmed name: "wood.001" and "wood.002" both become
            // "wood", and the first met is listed.
            if (std::ranges::none_of(textures,
                                     [&](const Handle<Texture2D>& kept) { return kept && kept->Name() == name; }))
                textures.push_back(texture);
            material->SetShader(GetTextureShader(name, true));
        }
        const auto component = renderer->GetObject()->GetOrAddComponent<MaterialComponent>();
        component->MaterialName = Root->Name();
        component->VornComponent = VornRootComponent;
        const Handle<Material> shared = renderer->SharedMaterial();
        if (shared && KeepsOwnMaterial(shared->Name())) {
            component->Material = shared;
        } else {
            renderer->SetSharedMaterial(DefaultMaterial);
            component->Material = DefaultMaterial;
        }
    }
}

// Starts from the shader of a known material with this texture, and without `forceUpdate` returns
// it at once if it is transparent or cutout. Otherwise the rules below run, each overriding the
// one before: name, wallstickers, rug, cutout. "Lamp_Glass" with no such tag or flag gives the
// transparent shader. With `forceUpdate` the known shader survives only where no rule applies.
const Shader* TalikoStagepiece::GetTextureShader(const std::string& textureName, bool forceUpdate)
{
    const Shader* result = DefaultShader();
    if (VornRootComponent) {
        const auto& materials = VornRootComponent->Materials;
        const auto found = std::ranges::find_if(materials, [&](const Handle<Material>& material) {
            return material && material->MainTexture() && material->MainTexture()->Name() == textureName;
        });
        if (found != materials.end()) {
            // Wall sticker and rug materials match here too, as their shader is the transparent
            // one.
            if ((*found)->GetShader() == TransparentShader()) {
                result = TransparentShader();
                if (!forceUpdate)
                    return result;
            } else if ((*found)->GetShader() == TransparentCutoutShader() || IsTransparentCutout()) {
                result = TransparentCutoutShader();
                if (!forceUpdate)
                    return result;
            }
        }
    }
    const std::string lower = Strings::ToLower(textureName);
    if (Strings::Contains(lower, "_alpha") || Strings::Contains(lower, "_glass") ||
        Strings::Contains(lower, "_opacity"))
        result = TransparentShader();
    if (Tag() == TalikoStagepieceTag::wallstickers)
        result = WallStickerShader();
    if (Tag() == TalikoStagepieceTag::rug)
        result = RugShader();
    return IsTransparentCutout() ? TransparentCutoutShader() : result;
}

// Materials is cut back to the default one first, so shaders of earlier texture materials are not
// carried over. Two textures give three materials: the default at 0, and texture i at i + 1.
void TalikoStagepiece::RecreateTextureMaterial()
{
    VornRootComponent->Materials = {DefaultMaterial};
    for (const Handle<Texture2D>& texture : VornRootComponent->Textures) {
        const std::string name = BeforeFirstDot(texture->Name());
        const Handle<Material> material = NewThing<Material>(GetTextureShader(name, true));
        material->SetName(name);
        material->SetMainTexture(texture);
        VornRootComponent->Materials.push_back(material);
    }
    VornRootComponent->CollectComponents();
    VornRootComponent->ApplySkinBind();
}

void TalikoStagepiece::RemoveUnnecessaryComponents()
{
    for (const Handle<AnimationData>& data : Root->GetComponentsInChildren<AnimationData>(true))
        DestroyNow(data);
    for (const Handle<::ExtraData>& data : Root->GetComponentsInChildren<::ExtraData>(true))
        DestroyNow(data);
    // Makes the next ExtraData call search again and add a fresh component; the cutout flag is
    // lost together with the tag.
    _extraData = {};
}

void TalikoStagepiece::CalculateRenderBounds()
{
    // Stays empty until the first renderer, so that no default box is merged into the result. On
    // X, boxes from -1 to 1 and from 2 to 4 join to -1 to 4 with centre 1.5; with the root at 1
    // the stored centre is 0.5.
    std::optional<Bounds> box;
    for (const Handle<Renderer>& renderer : Root->GetComponentsInChildren<Renderer>(true)) {
        const Bounds bounds = renderer->WorldBounds();
        if (box)
            box->Encapsulate(bounds);
        else
            box = bounds;
    }
    Bounds result = box.value_or(Bounds());
    // Only the position is taken off; the box stays aligned to the world's axes and includes the
    // root's rotation and scale.
    result.Center -= Root->GetTransform()->Position();
    _rendererBounds = result;
}

Bounds TalikoStagepiece::GetRendererBounds()
{
    CalculateRenderBounds();
    return _rendererBounds;
}
