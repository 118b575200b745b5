/*
 * Loads a package, with textures from a second one if given, and builds its scene objects. Parsing
 * works on copies held in a job and may run on a worker thread; on the main thread Adopt then
 * copies the results into the loader, and Import steps through the scene building. Disposal is
 * checked between these stages, since it can come while a load is under way. Loaders for a colour
 * or a face shape need no file and are marked as loaded from the start.
 */
#include "assets/vorn/VornLoader.h"

#include "assets/vorn/VornAssetImporter.h"
#include "characters/materials/MaterialCustomizer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn {
namespace {

using Threading::UIThreadDispatcher;

// The fresh map keeps Read from filling one shared with the package that this was copied from. A
// failure is only logged, so the load goes on.
void ReadOnce(VornPackage& package)
{
    if (package.Loaded)
        return;
    package.DecompressedTextures = New<Imaging::DecodedTextures>();
    if (const auto failure = package.Read())
        Log::Info("{} Exception while parsing zip stream\n{}", package.AssetId, *failure);
    else if (package.CanLoadPlixs && !package.AssetDefinition)
        Log::Info("{} no definition file found", package.AssetId);
}

} // namespace

/// One load. The thread that parses owns it, and hands it to the main thread with the import.
struct VornLoader::Job {
    // A copy of the loader's package: parsing fills this one, and the loader's own is changed
    // later, in Adopt.
    VornPackage Package;
    Ptr<VornLoader> TextureLoader;
    std::optional<VornPackage> Textures;
    Callback Done;
    ShaderReplacements ReplacementShaders;

    void Parse()
    {
        ReadOnce(Package);
        if (!Textures)
            return;
        Textures->CanLoadPlixs = false;
        Textures->DefaultTextures = true;
        // The names come from the first parse, so the replacement package must be read second.
        Textures->TextureDecompressionFilterList.insert(Package.UsedMaterialTextures.begin(),
                                                        Package.UsedMaterialTextures.end());
        ReadOnce(*Textures);
    }
};

bool VornLoader::Load(Callback callback, bool async, ShaderReplacements replacementShaders)
{
    return Load(Ptr<VornLoader>(), std::move(callback), async, std::move(replacementShaders));
}

bool VornLoader::Load(const std::string& textureReplacementVornPath, Callback callback, bool async,
                      ShaderReplacements replacementShaders)
{
    Ptr<VornLoader> textures;
    if (!textureReplacementVornPath.empty() && textureReplacementVornPath != FilePath)
        textures = New<VornLoader>(textureReplacementVornPath);
    return Load(textures, std::move(callback), async, std::move(replacementShaders));
}

bool VornLoader::Load(Ptr<VornLoader> textureReplacementVorn, Callback callback, bool async,
                      ShaderReplacements replacementShaders)
{
    // A missing file still answers the callback, at once on the main thread or else queued for it;
    // with no dispatcher to queue it, the callback is dropped. A result of true does not mean that
    // the package could be read.
    if (!FileExists()) {
        if (callback && MainThread::IsCurrent())
            callback(Self(this));
        else if (const auto dispatcher = UIThreadDispatcher::Instance(); callback && dispatcher)
            dispatcher->EnqueueOnMainThread([self = Self(this), callback] { callback(self); });
        return false;
    }

    const bool ownTextures = !textureReplacementVorn || textureReplacementVorn.get() == this;
    // Set before the job is made, so that its copy of the package carries the flag.
    DefaultTextures |= ownTextures;
    const auto job = New<Job>(
        Job{.Package = *this, .Done = std::move(callback), .ReplacementShaders = std::move(replacementShaders)});
    if (!ownTextures) {
        job->TextureLoader = textureReplacementVorn;
        job->Textures = *textureReplacementVorn;
    }

    // Off the main thread the caller's own thread parses; on it, a worker does if `async` is set,
    // otherwise everything runs to the end here. In this last case an import error reaches the
    // caller and skips the callback, while a queued import logs it and still calls back.
    if (!MainThread::IsCurrent()) {
        ParseAndQueue(job);
    } else if (async) {
        Threading::ThreadService::StartThread([self = Self(this), job] { self->ParseAndQueue(job); },
                                              WorkItemPriority::Lowest);
    } else {
        job->Parse();
        Import(job).RunToEnd();
        if (job->Done && !_disposed)
            job->Done(Self(this));
    }
    return true;
}

// A worker may end its parse after the game has closed: with no dispatcher left, its load goes with the game.
void VornLoader::ParseAndQueue(Ptr<Job> job)
{
    if (!_disposed)
        job->Parse();
    if (const auto dispatcher = UIThreadDispatcher::Instance(); dispatcher && !_disposed)
        dispatcher->EnqueueOnMainThread(QueuedImport(std::move(job)).KeepOwner());
}

void VornLoader::Adopt(const Job& job)
{
    // Another load may have filled the loader meanwhile; its data is then kept.
    if (!Loaded)
        VornPackage::operator=(job.Package);
    if (!job.Textures)
        return;
    if (VornLoader& source = *job.TextureLoader; !source.Loaded && !source.Disposed())
        source.VornPackage::operator=(*job.Textures);
    // Replacement pictures win over the package's own of the same name.
    for (const auto& [name, decoder] : *job.Textures->DecompressedTextures)
        DecompressedTextures->insert_or_assign(name, decoder);
}

Routine VornLoader::Import(Ptr<Job> job)
{
    if (_disposed)
        co_return;
    Adopt(*job);
    VornAssetImporter importer;
    for (const Routine steps = importer.ImportCoroutine(*this, {.ReplacementShaders = job->ReplacementShaders});
         steps.Step();) {
        if (CreateYield)
            co_yield Nothing{};
        // Dispose destroys only VornStagepiece, which is assigned after the last step, so the
        // objects of an unfinished import must be destroyed here.
        if (_disposed) {
            importer.DestroyCreatedObjects();
            co_return;
        }
    }
    VornStagepiece = importer.VornStagepiece;
    VornTransform = importer.VornTransform;
    VornComponent = importer.VornComponent;
}

Routine VornLoader::QueuedImport(Ptr<Job> job)
{
    try {
        for (const Routine steps = Import(job); steps.Step();)
            co_yield Nothing{};
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    if (job->Done && !_disposed)
        job->Done(Self(this));
}

void VornLoader::Preload(const Callback& callback)
{
    // Nothing is imported, and the callback runs on the calling thread even when the read failed.
    ReadOnce(*this);
    if (callback)
        callback(Self(this));
}

void VornLoader::CloneFrom(const VornLoader& source)
{
    VornPackage::operator=(source);
    MaterialCustomizer = nullptr;
    FaceShape = nullptr;
    TextureDatas.clear();
    // Marks the clone as read, so that a later load skips the file.
    Loaded = true;
}

void VornLoader::Dispose()
{
    if (_disposed.exchange(true))
        return;
    OnBeforeDestroy.Raise();
    Destroy(VornStagepiece);
    // Path, id and loaded flag outlive the rest, so a package that was read is not read again.
    VornPackage emptied(FilePath);
    emptied.AssetId = AssetId;
    emptied.Loaded = Loaded;
    VornPackage::operator=(std::move(emptied));
}

Ptr<VornLoader> VornLoader::LoadFromProperties(const std::string& type, Ptr<const PropertyTable> properties)
{
    if (type == "face_shape")
        return LoadFaceShape(std::move(properties));
    if (!Vorn::MaterialCustomizer::IsColorType(type))
        throw NotSupportedError("{} not implemented", type);
    return LoadColor(
        type, {properties->at("r").To<float>(), properties->at("g").To<float>(), properties->at("b").To<float>()});
}

Ptr<VornLoader> VornLoader::LoadFaceShape(Ptr<const PropertyTable> properties)
{
    auto loader = New<VornLoader>("FaceShape");
    loader->FaceShape = std::move(properties);
    loader->Loaded = true;
    return loader;
}

Ptr<VornLoader> VornLoader::LoadColor(const std::string& jsonType, Color color)
{
    std::string path;
    // "hair_color" becomes "HairColor". Empty parts must be removed, for `substr(1)` throws on an
    // empty word.
    for (const std::string& word : Strings::Split(jsonType, '_', Strings::Empty::Remove))
        path += Strings::ToUpper(word.substr(0, 1)) + word.substr(1);
    auto loader = New<VornLoader>(path);
    loader->MaterialCustomizer = New<Vorn::MaterialCustomizer>();
    loader->MaterialCustomizer->AddColor(jsonType, color);
    loader->Loaded = true;
    return loader;
}

const Shader* VornLoader::GetOrCreateShader(const std::string& name)
{
    static std::map<std::string, const Shader*> prewarmedShaders;
    const auto [entry, isNew] = prewarmedShaders.try_emplace(name);
    // The result is kept whatever it is, so each name is searched for once.
    if (isNew)
        entry->second = Shader::Find(name);
    return entry->second;
}

namespace {

std::vector<std::string> DefaultShaderNames()
{
    return {VornLoader::DefaultFaceShader,
            VornLoader::DefaultEyeShader,
            VornLoader::DefaultEyeLashShader,
            VornLoader::DefaultUpperLimbsShader,
            VornLoader::DefaultLowerLimbsShader,
            VornLoader::DefaultSkinShader,
            VornLoader::DefaultShader};
}

}

void VornLoader::PrewarmShaders()
{
    PrewarmDefaultShaders();
}

void VornLoader::PrewarmDefaultShaders()
{
    for (const std::string& name : DefaultShaderNames())
        GetOrCreateShader(name);
}

Routine VornLoader::PrewarmShader_Enumerator()
{
    int looked = 0;
    for (const std::string& name : DefaultShaderNames()) {
        GetOrCreateShader(name);
        // The seven names make one pause, after the fifth; the last two follow in the next step.
        if (++looked % 5 == 0)
            co_yield EndOfFrame{};
    }
}

} // namespace Vessa::Vorn
