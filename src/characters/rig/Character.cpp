/*
 * Builds a figure from a body and a head package, then puts items on it and takes them off again.
 * LoadFemale or LoadMale starts both packages, DefaultCallback assembles the figure when the
 * second one arrives, and callbacks queued until then are run. Items go through LoadItem, Apply,
 * UnApply and Unload; Apply needs an assembled figure and a loaded item. Binding an item only sets
 * the wanted heel and shoe heights: OnFrame notices the change and OnLateFrame carries it out.
 * Preloaded packages are shared by all figures behind one lock.
 */
#include "characters/rig/Character.h"

#include "assets/vorn/VornLoader.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialCustomizer.h"
#include "characters/rig/AnimationFSM.h"
#include "engine/animation/Animation.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/threading/ThreadService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <set>

namespace Vessa::Vorn {
namespace {

constexpr std::string_view Tag = "Character";

/// The preloaded packages of all figures. Pool threads write it while the main thread reads it.
struct SharedLoaders {
    // Guards both containers below. It is not recursive, so no callback may run while it is held.
    std::mutex Lock;
    std::map<std::string, Ptr<VornLoader>> Loaders;
    // Files that some thread has begun to read but not yet published; a second request for one of
    // them is dropped.
    std::set<std::string> Reading;
};

SharedLoaders& Shared()
{
    // Built on first use, and the language makes that happen once even when several threads arrive
    // together.
    static SharedLoaders shared;
    return shared;
}

// Gives the key of loadedVornLoaders. Unload passes an asset id where other callers pass a path,
// so both have to come out as the same key.
std::string Normalised(const std::string& path)
{
    return VornPackage::GetAssetIdFromPath(path);
}

}

const std::vector<std::pair<AnimLayers, std::string>>& Character::BaseLayers()
{
    static const std::vector<std::pair<AnimLayers, std::string>> layers = {
        {AnimLayers::Head, "Head"},       {AnimLayers::UpperBody, "UpperBody"}, {AnimLayers::LowerBody, "LowerBody"},
        {AnimLayers::LeftArm, "LeftArm"}, {AnimLayers::RightArm, "RightArm"},
    };
    return layers;
}

Handle<Character> Character::Instantiate(std::string name)
{
    return SceneObject::Create(std::move(name))->AddComponent<Character>();
}

void Character::Preload(const std::string& fileName, const LoaderCallback& callback)
{
    SharedLoaders& shared = Shared();
    {
        const std::scoped_lock lock(shared.Lock);
        // The test and the mark happen under one lock, so two threads cannot both start on a file.
        // The lock is let go before the slow read begins.
        if (shared.Loaders.contains(fileName) || !shared.Reading.insert(fileName).second)
            return;
    }
    const auto loader = New<VornLoader>(fileName);
    loader->DefaultTextures = true;
    try {
        // The lambda borrows the file name and the callback by reference, so it has to run before
        // this method returns.
        loader->Preload([&](const Ptr<VornLoader>& read) {
            {
                // Publishing the loader and clearing the mark under one lock leaves no moment at
                // which another thread finds the file neither read nor being read. The inner block
                // ends before the callback, which may itself call SharedVornLoader and would
                // otherwise lock up.
                const std::scoped_lock lock(shared.Lock);
                shared.Loaders.insert_or_assign(fileName, read);
                shared.Reading.erase(fileName);
            }
            if (callback)
                callback(read);
        });
    } catch (...) {
        const std::scoped_lock lock(shared.Lock);
        // Without this a failed file would stay marked as being read, and no later call could try
        // it again.
        shared.Reading.erase(fileName);
        throw;
    }
}

void Character::PreloadAll(LoaderCallback callback)
{
    std::vector<Ptr<WorkItem>> items;
    // The male and female heads have the same file name, so three files cover both figures. Each
    // work item holds its own copy of the callback, as it may still run after this method has
    // returned.
    for (const char* file : {FemaleHeadTemplateFileName, FemaleBodyTemplateFileName, MaleBodyTemplateFileName})
        items.push_back(Threading::ThreadService::StartThread([file, callback] { Preload(file, callback); },
                                                              WorkItemPriority::Lowest));
    if (callback)
        return;
    for (const Ptr<WorkItem>& item : items)
        item->Wait();
}

// Null when the file was not preloaded or is still being read. The name is compared as given, not
// normalised.
Ptr<VornLoader> Character::SharedVornLoader(const std::string& fileName)
{
    SharedLoaders& shared = Shared();
    const std::scoped_lock lock(shared.Lock);
    const auto found = shared.Loaders.find(fileName);
    return found == shared.Loaders.end() ? nullptr : found->second;
}

void Character::ClearSharedVornLoaders()
{
    SharedLoaders& shared = Shared();
    const std::scoped_lock lock(shared.Lock);
    // The marks in Reading stay, so a file that is being read at this moment is still added once
    // it is done.
    shared.Loaders.clear();
}

// With the parent unchanged, nothing happens, not even the reset of the local pose. Otherwise the
// local numbers are kept or reset, and the world pose changes with the parent: a local (0, 1, 0)
// under a plain parent at (5, 0, 0) ends at (5, 1, 0).
void Character::SetParent(const Handle<Transform>& transform, const Handle<Transform>& parent, bool preserveLocal)
{
    if (transform->Parent() == parent)
        return;
    const Vector3 position = transform->LocalPosition(), scale = transform->LocalScale();
    const Quaternion rotation = transform->LocalRotation();
    transform->SetParent(parent, false);
    if (preserveLocal)
        transform->SetLocalPose(position, rotation, scale);
    else
        transform->ResetLocalPose();
}

void Character::OnCreate()
{
    cachedTransform = GetTransform();
}

void Character::OnDestroy()
{
    RemoveItems();
    RemoveAllAnimations();
    for (const auto& [layer, record] : AnimationFSMs)
        Destroy(record);
}

// Setting false just clears the flag; entries already queued stay for the next time it becomes
// true.
void Character::SetCharacterLoaded(bool loaded)
{
    _characterLoaded = loaded;
    if (!loaded)
        return;
    // A callback that asks for more is served at once, inside the drain, as the figure is loaded by now.
    while (!VornReadyQueue.empty()) {
        // The entry is moved out and popped before it is called, because its callback may add to
        // the queue or remove from it.
        const VornReadyCallback entry = std::move(VornReadyQueue.front());
        VornReadyQueue.pop_front();
        InvokeReady(entry);
    }
}

void Character::InvokeReady(const VornReadyCallback& entry) const
{
    // Callers may pass no callback, and calling an empty std::function would throw.
    if (entry.Callback)
        entry.Callback(entry.VornLoader);
}

void Character::InvokeOrEnqueueCallback(const Ptr<VornLoader>& loader, const LoaderCallback& callback)
{
    if (_characterLoaded)
        InvokeReady({loader, callback});
    else
        VornReadyQueue.push_back({loader, callback});
}

// Unload calls this first, so that a disposed loader is not handed to a waiting callback later.
void Character::RemoveCallback(const Ptr<VornLoader>& loader)
{
    std::erase_if(VornReadyQueue, [&](const VornReadyCallback& entry) { return entry.VornLoader == loader; });
}

void Character::LoadFemale(bool async, CharacterCallback callback)
{
    // The callback and the sex are set before loading starts, since DefaultCallback reads both and
    // may run before LoadCharacter returns.
    CharacterLoadedCallback = std::move(callback);
    Sex = CharacterSex::Female;
    CameraFullBodyHeight = 0.8f;
    LoadCharacter(FemaleBodyTemplateFileName, FemaleHeadTemplateFileName, async);
}

void Character::LoadMale(bool async, CharacterCallback callback)
{
    CharacterLoadedCallback = std::move(callback);
    Sex = CharacterSex::Male;
    CameraFullBodyHeight = 0.715f;
    LoadCharacter(MaleBodyTemplateFileName, MaleHeadTemplateFileName, async);
}

void Character::LoadCharacter(const std::string& bodyFile, const std::string& headFile, bool async)
{
    GetObject()->SetActive(false);
    const auto loaderOf = [](const std::string& file) {
        // Each figure gets a loader of its own, filled from the preloaded one where there is one.
        // DefaultTextures is set after the cloning so that it holds whatever the clone brought
        // along.
        auto loader = New<VornLoader>(file);
        if (const Ptr<VornLoader> preloaded = SharedVornLoader(file))
            loader->CloneFrom(*preloaded);
        loader->DefaultTextures = true;
        return loader;
    };
    // Both members are set before either load starts, because DefaultCallback tells the packages
    // apart by comparing with them.
    Body = loaderOf(bodyFile);
    Head = loaderOf(headFile);
    try {
        const auto callback = Weak(this, &Character::DefaultCallback);
        Body->Load(callback, async);
        Head->Load(callback, async);
    } catch (const std::exception& error) {
        // The caller gets no exception, just this log line. A failure in the body's load also
        // means that the head's is not started.
        VessaDebugTrace::TaggedError(Tag, "Exception happened while loading {0}\n{1}", EnumName(Sex), error.what());
    }
}

// Null until the head's loader exists and has its component, so code that can run before assembly
// has to test it.
Handle<VornRootComponent> Character::HeadRoot() const
{
    return Head ? Head->VornComponent : Handle<VornRootComponent>();
}

Handle<VornRootComponent> Character::BodyRoot() const
{
    return Body ? Body->VornComponent : Handle<VornRootComponent>();
}

// Runs once for each package, in either order, and the second arrival does the assembly. A package
// that could not be read still counts as arrived, hence the separate test of the roots.
void Character::DefaultCallback(const Ptr<VornLoader>& loader)
{
    if (loader == Body)
        BodyLoaded = true;
    if (loader == Head)
        HeadLoaded = true;
    if (!BodyLoaded || !HeadLoaded)
        return;
    if (!BodyRoot() || !HeadRoot()) {
        // Without both packages there is no skeleton to put anything on; the figure stays unassembled.
        VessaDebugTrace::TaggedError(Tag, "Cannot assemble {0}: {1} could not be read", EnumName(Sex),
                                     BodyRoot() ? Head->FilePath : Body->FilePath);
        return;
    }
    CacheBones();
    // Needs the bones that CacheBones has just found, and must come before the queue runs, as a
    // waiting face shape puts the teeth back to these places.
    SaveToothPosition();
    BindAndCharacterizeBones();
    _animation = GetObject()->GetOrAddComponent<::Animation>();
    _animation->PlayAutomatically = false;
    // Runs the waiting callbacks, so shapes and colours asked for during loading are handed out
    // before CharacterLoadedCallback is told.
    SetCharacterLoaded(true);
    if (CharacterLoadedCallback)
        CharacterLoadedCallback(Handle<Character>(this));
}

Ptr<VornLoader> Character::GetOrCreateVornLoader(const std::string& path)
{
    Log::Info("GetOrCreate:{}", path);
    // One lookup both finds and reserves the place. A new entry starts out null and is filled just
    // below; a known path gives back its existing loader, so asking twice for an item yields one
    // shared object.
    const auto [entry, isNew] = loadedVornLoaders.try_emplace(Normalised(path));
    if (isNew)
        entry->second = New<VornLoader>(path);
    return entry->second;
}

// Only the figure's entry goes. The loader is not disposed here and lives on while someone else
// holds it.
bool Character::RemoveVornLoader(const std::string& path)
{
    const bool removed = loadedVornLoaders.erase(Normalised(path)) > 0;
    Log::Info("Character Remove VORNLoader:{}:{}", path, removed ? "True" : "False");
    return removed;
}

Ptr<VornLoader> Character::LoadItem(const std::string& templateFile, const std::string& materialFile,
                                    const ShaderReplacements& replacementShaders, bool async, LoaderCallback callback,
                                    bool /*threadedMaterialLoad*/)
{
    const Ptr<VornLoader> loader = GetOrCreateVornLoader(templateFile);
    loader->CanLoadPlixs = true;
    loader->DefaultTextures = false;
    Ptr<VornLoader> textures = loader;
    // A separate material file gets a second loader with the two flags the other way round. It is
    // not entered in loadedVornLoaders, so RemoveItems does not see it. With no file, or the same
    // one, the item's own loader supplies the textures too.
    if (!materialFile.empty() && materialFile != templateFile) {
        textures = New<VornLoader>(materialFile);
        textures->CanLoadPlixs = false;
        textures->DefaultTextures = true;
    }
    loader->Load(textures, std::move(callback), async, replacementShaders);
    return loader;
}

Ptr<VornLoader> Character::LoadFromProperties(const std::string& type, Ptr<const PropertyTable> properties,
                                              LoaderCallback callback)
{
    const Ptr<VornLoader> loader = VornLoader::LoadFromProperties(type, std::move(properties));
    // On an assembled figure the callback runs before this method returns, so it must use the
    // loader it is given and not the result. These loaders are not entered in loadedVornLoaders.
    InvokeOrEnqueueCallback(loader, callback);
    return loader;
}

// Refusals are logged, not thrown or queued, so a caller whose item finishes early has to call
// again after assembly. One loader may bring a shape, colours and a mesh together.
void Character::Apply(const Ptr<VornLoader>& loader)
{
    if (!_characterLoaded) {
        VessaDebugTrace::TaggedError(Tag, "Apply failed, character not loaded");
        return;
    }
    if (!loader->Loaded) {
        VessaDebugTrace::TaggedError(Tag, "Apply failed, vorn not loaded");
        return;
    }
    if (loader->FaceShape)
        ApplyFaceShape(loader->FaceShape);
    if (loader->MaterialCustomizer && !loader->MaterialCustomizer->IsEmpty()) {
        // The textures have to be in the customizer first, because applying it ends in
        // RenderMaterials.
        AddDecompressedTextures(*loader->MaterialCustomizer, *loader);
        ApplyMaterialCustomizer(loader->MaterialCustomizer, false);
    }
    BindVornToCharacter(loader);
}

void Character::AddDecompressedTextures(MaterialCustomizer& customizer, const VornLoader& loader)
{
    // Starts from a new table, so applying the same loader again leaves no entries behind from the
    // time before.
    customizer.DecompressedTextures = New<Imaging::DecodedTextures>();
    for (const auto& [name, texture] : *loader.DecompressedTextures)
        customizer.DecompressedTextures->insert_or_assign(name, texture);
}

void Character::BindVornToCharacter(const Ptr<VornLoader>& loader)
{
    const Handle<VornRootComponent> root = loader->VornComponent;
    // A package without a stage piece, such as a face shape, has nothing to attach and leaves the
    // heights alone.
    if (!loader->VornStagepiece || !root)
        return;
    // The head is chosen when it has the bone that the item names as its parent; otherwise the
    // item goes to the body.
    const bool onHead = HeadRoot()->Bones.contains(root->ParentNode);
    root->AttachTo(onHead ? HeadRoot() : BodyRoot());
    // Both packages are offered whichever one the item hangs on, so its skin can find bones in
    // either. They have to be added before ApplySkinBind.
    root->AddSkinBindBoneSource(HeadRoot());
    root->AddSkinBindBoneSource(BodyRoot());
    root->ApplySkinBind();
    root->GetObject()->SetActive(true);
    root->SetLayer(GetObject()->Layer());

    if (root->HasHeelHeight) {
        // Heights are kept per item and the greatest wins: with 0.05 and 0.08 worn the size is
        // 0.08, and taking off the second brings back 0.05. Applying an item twice replaces its
        // entry.
        HeelSizes.insert_or_assign(loader->AssetId, root->HeelHeight);
        HeelSize = GetMaxHeelSize();
    }
    if (root->HasShoeHeight) {
        ShoeHeights.insert_or_assign(loader->AssetId, root->ShoeHeight);
        ShoeHeight = GetMaxShoeHeight();
    }
    _ToeOffset = root->ToeOffset;
}

void Character::UnApply(const Ptr<VornLoader>& loader)
{
    UnbindVornFromCharacter(loader);
    if (loader->MaterialCustomizer && !loader->MaterialCustomizer->IsEmpty())
        ApplyMaterialCustomizer(loader->MaterialCustomizer, true);
    // A null shape clears the morphs and puts teeth and tongue back to rest.
    if (loader->FaceShape)
        ApplyFaceShape(nullptr);
}

void Character::UnbindVornFromCharacter(const Ptr<VornLoader>& loader)
{
    if (!loader->AssetId.empty()) {
        // The size is worked out again only if this item had an entry, so taking off a hat does
        // not touch the heels.
        if (HeelSizes.erase(loader->AssetId) > 0)
            HeelSize = GetMaxHeelSize();
        if (ShoeHeights.erase(loader->AssetId) > 0)
            ShoeHeight = GetMaxShoeHeight();
    }
    const Handle<VornRootComponent> root = loader->VornComponent;
    if (!loader->VornStagepiece || !root)
        return;
    root->GetObject()->SetActive(false);
    root->Detach();
    // Items can be unloaded before the figure is assembled, so the roots are tested here, unlike
    // in the binding.
    if (BodyRoot())
        root->RemoveSkinBindBoneSource(BodyRoot());
    if (HeadRoot())
        root->RemoveSkinBindBoneSource(HeadRoot());
    root->ResetSkinBind();
}

// The order matters: the item comes off while its objects still exist, then they are destroyed,
// and the loader is disposed last. It is still used after its entry in loadedVornLoaders is
// erased, so pass a pointer that does not refer into that map.
void Character::Unload(const Ptr<VornLoader>& loader)
{
    RemoveCallback(loader);
    UnApply(loader);
    if (loader->HasAnimations())
        RemoveAnimation(loader->AssetId);
    if (loader->VornStagepiece)
        Destroy(loader->VornStagepiece);
    if (!loader->AssetId.empty())
        RemoveVornLoader(loader->AssetId);
    loader->Dispose();
}

void Character::RemoveItems(const std::function<bool(const Ptr<VornLoader>&)>& predicate)
{
    // Unload erases from loadedVornLoaders during this loop, which therefore relies on Values()
    // being a list of its own. An empty predicate selects every item.
    for (const Ptr<VornLoader>& loader : loadedVornLoaders.Values())
        if (!predicate || predicate(loader))
            Unload(loader);
}

// A new shape replaces the old one and does not add to it; null gives the neutral face.
void Character::ApplyFaceShape(const Ptr<const PropertyTable>& properties)
{
    const Handle<VornRootComponent> head = HeadRoot();
    if (!head) {
        VessaDebugTrace::TaggedError(Tag, "Not ready!!!!!!!!!!!!!!");
        return;
    }
    head->ResetMorphChannelParameters();
    // The stored values are what the teeth follow; those of an earlier shape would hold the mouth open.
    head->MorphChannelParameters.clear();
    // UpdateToothPosition does nothing when the shape has no "mouth_up" value, so it would leave
    // these bones where the last shape put them.
    for (const auto& [bone, rest] : {std::pair{UpperTooth, UpperTooth_LocalPos},
                                     std::pair{LowerTooth, LowerTooth_LocalPos}, std::pair{Tongue, Tongue_LocalPos}})
        if (bone)
            bone->SetLocalPosition(rest);
    // Names that differ only in case share one entry, and the later value wins.
    CaseBlindMap<float> values;
    if (properties)
        for (const auto& [name, value] : *properties)
            values.insert_or_assign(name, value.To<float>());
    head->ApplyMorph(values);
}

void Character::ApplyMaterialCustomizer(const Ptr<MaterialCustomizer>& customizer, bool undo)
{
    if (!_characterLoaded) {
        Log::Info("Character not loaded!!!!");
        return;
    }
    // Undoing visits the packages in the reverse of the order in which they were applied.
    if (undo) {
        BodyRoot()->ApplyMaterialCustomizers(customizer, true);
        HeadRoot()->ApplyMaterialCustomizers(customizer, true);
    } else {
        HeadRoot()->ApplyMaterialCustomizers(customizer, false);
        BodyRoot()->ApplyMaterialCustomizers(customizer, false);
    }
    RenderMaterials();
}

void Character::RenderMaterials()
{
    if (HeadRoot())
        HeadRoot()->RenderMaterials(CosmeticPart::None);
    if (BodyRoot())
        BodyRoot()->RenderMaterials(CosmeticPart::None);
}

void Character::SetCharacterLayer(int layer)
{
    RecursiveSetLayer(GetTransform(), layer);
}

// Reaches whatever hangs below the figure at this moment, worn items included. Items bound later
// take the figure's layer in BindVornToCharacter.
void Character::RecursiveSetLayer(const Handle<Transform>& transform, int layer)
{
    transform->GetObject()->SetLayer(layer);
    for (const Handle<Transform>& child : transform->Children())
        RecursiveSetLayer(child, layer);
}

void Character::SetActive(bool active)
{
    GetObject()->SetActive(active);
}

namespace {

void Grow(Bounds& box, const Handle<VornRootComponent>& package)
{
    for (const Handle<SkinnedMeshRenderer>& renderer : package->SkinnedMeshRenderers) {
        if (!renderer)
            continue;
        const Bounds bounds = renderer->WorldBounds();
        // A box of zero size stands for nothing measured yet and is replaced. Growing it would
        // pull in the origin: a head from 1.5 to 1.8 would come out as 0 to 1.8.
        if (box.Size() == Vector3::Zero)
            box = bounds;
        else
            box.Encapsulate(bounds);
    }
}

}

Bounds Character::FaceBounds() const
{
    Bounds box;
    if (HeadRoot())
        Grow(box, HeadRoot());
    return box;
}

Bounds Character::FullBodyBounds() const
{
    Bounds box;
    // Half a figure would give a misleading size, so both packages are needed and the answer is
    // otherwise an empty box.
    if (!HeadRoot() || !BodyRoot()) {
        VessaDebugTrace::TaggedError(Tag, "Not ready!!!");
        return box;
    }
    Grow(box, HeadRoot());
    Grow(box, BodyRoot());
    return box;
}

void Character::OnFrame()
{
    if (HeelSize != _HeelSize) {
        // The difference has to be taken before the old size is overwritten: from 0.05 to 0.08 it
        // is 0.03, which UpdateHeelHeight adds to the body.
        _HeelSizeDiff = HeelSize - _HeelSize;
        _HeelSize = HeelSize;
        UpdateHeelAngleNow = UpdateHeelHeightNow = true;
    }
    LowerBodyAnimationLength = GetAnimationLength(AnimLayers::LowerBody);
    // The toes are set again in each frame while a lower body clip plays. That step writes fixed
    // places and can be repeated; the height steps add a difference, so they are asked for only on
    // a change.
    if (_animation && _animation->IsEnabled() && _animation->IsPlaying() && LowerBodyAnimationLength > 0)
        UpdateHeelAngleNow = true;
    if (ShoeHeight != _ShoeHeight) {
        _ShoeHeightDiff = ShoeHeight - _ShoeHeight;
        _ShoeHeight = ShoeHeight;
        UpdateShoeHeightNow = true;
    }
}

void Character::OnLateFrame()
{
    if (!_characterLoaded)
        return;
    // The eyes' rest places are taken once, in the first late frame after assembly, before
    // UpdateEyesPosition moves anything by them.
    if (std::exchange(firstTimeLateUpdate, false))
        SaveEyesPosition();
    UpdateEyesPosition();
    UpdateEyesRotation();
    UpdateEyesTextureOffset();
    UpdateToothPosition();
    if (std::exchange(UpdateHeelAngleNow, false))
        UpdateHeelAngle();
    // The pelvis mode is not built and its steps throw; a frame must not, so they wait while it is set.
    if (HeelMode == HeelModes::Pelvis)
        return;
    // The flag is cleared before the call, so each difference is added once, even if the step
    // throws.
    if (std::exchange(UpdateHeelHeightNow, false))
        UpdateHeelHeight();
    if (std::exchange(UpdateShoeHeightNow, false))
        UpdateShoeHeight();
}

}

DESCRIBE(Vessa::Vorn::Character)
{
    Base<Component>();
    FIELDS(crossfadetime, UpdateHeel, UpdateEyesAnimation, EyesLookAt);
    // The names ending in a small "callback" are methods of their own that forward to the others,
    // so each needs its own entry to be found by that spelling.
    METHODS(EndClip, LoopBodyAnimationCallback, LoopHeadAnimationCallback, ReturnIdleCallback, LoopAnimationcallback,
            LoopHeadAnimationcallback, ReturnIdlecallback);
}
