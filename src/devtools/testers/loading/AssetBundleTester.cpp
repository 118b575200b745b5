/*
 * Loads one archive from disk, shrinks the textures of an object inside it, and puts three
 * instances of that object in the scene. LoadAssetBundle resolves the file and starts
 * CreateAssetFromFile, which fills AssetBundle at once or over several frames and then calls back
 * into Process. Process changes the loaded object itself before instantiating it, so the order of
 * those two stages matters. The instances are kept in _copies, which the ExpectThreeCopies command
 * counts later.
 */
#include "devtools/testers/loading/AssetBundleTester.h"

#include "assets/vorn/VornRootComponent.h"
#include "devtools/testers/TesterStartup.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Archive.h"
#include "engine/scene/SceneObject.h"
#include "foundation/io/FileRequestManager.h"
#include "runtime/Enum.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

void AssetBundleTester::OnFirstFrame()
{
    Log::Info("AssetBundleTester Start");
    TesterStartup::Run(TesterStartup::Details::WithBuild);
    DevTester::OnFirstFrame();
}

void AssetBundleTester::LoadAssetBundle()
{
    const auto files = Vessa::IO::FileRequestManager::Instance();
    const std::string file = BundleName + std::string(Archive::Extension);
    if (!files->FileExists(file) || AssetBundle) {
        Found("Unable to find the darn thing");
        return;
    }
    Log::Info("Found the asset bundle");
    StartRoutine(
        CreateAssetFromFile(Handle<AssetBundleTester>(this), files->FilePath(file), Weak(this, [this] { Process(); })));
}

Routine AssetBundleTester::CreateAssetFromFile(Handle<AssetBundleTester> self, std::string filePath,
                                               std::function<void()> callback)
{
    if (!self->LoadAsync) {
        self->AssetBundle = Archive::FromFile(filePath);
        if (callback)
            callback();
        co_return;
    }
    const auto request = Archive::FromFileAsync(filePath);
    while (!request->IsDone()) {
        // The routine was suspended for a frame, so the tester may be gone by now; the handle is
        // tested before Unloaded is read through it. Setting Unloaded abandons the wait, and then
        // neither AssetBundle nor the callback is touched.
        if (!self || self->Unloaded)
            co_return;
        co_yield EndOfFrame{};
    }
    self->AssetBundle = request->Result();
    if (callback)
        callback();
}

void AssetBundleTester::Process()
{
    Log::Info("loaded!!");
    const Handle<SceneObject> prefab = AssetBundle ? AssetBundle->Load<SceneObject>(ObjectName) : Handle<SceneObject>();
    if (!prefab)
        return;
    Log::Info("Prefab loaded from asset bundle");
    int recompressed = 0;
    if (const auto root = prefab->GetComponentInChildren<VornRootComponent>(true)) {
        // An index is needed because the new texture is written back to the same slot and the
        // material is looked up under the same number.
        for (size_t i = 0; i < root->Textures.size(); ++i) {
            const Handle<Texture2D> texture = root->Textures[i];
            if (!texture)
                continue;
            // The source size goes into the name before the shrink: "Wood" at 1024 by 512 becomes
            // "Wood:1024:512:" plus the format's name, and its copy, 512 by 256, adds "Recomp" to
            // that.
            texture->SetName(fmt::format("{}:{}:{}:{}", texture->Name(), texture->Width(), texture->Height(),
                                         EnumName(texture->Format())));
            const auto half = RenderTexture::GetTemporary(texture->Width() / 2, texture->Height() / 2, 0);
            Graphics::Blit(texture, half);
            // ReadPixels is given no source and reads the active render texture, so half must be
            // active until the pixels are fetched. The previous target is put back before half is
            // released.
            const Handle<RenderTexture> previous = RenderTexture::Active();
            RenderTexture::SetActive(half);
            const auto copy = NewThing<Texture2D>(half->Width(), half->Height(), TextureFormat::RGBA32, true);
            copy->ReadPixels({0, 0, static_cast<float>(half->Width()), static_cast<float>(half->Height())});
            copy->Apply();
            RenderTexture::SetActive(previous);
            RenderTexture::ReleaseTemporary(half);
            copy->SetName(texture->Name() + "Recomp");
            // The old texture goes only after its name has been read for the copy. The slot and
            // the material are then pointed at the copy.
            DestroyNow(texture);
            root->Textures[i] = copy;
            // Materials may be shorter than Textures or have empty slots; such a texture is still
            // replaced in the list.
            if (i < root->Materials.size() && root->Materials[i])
                root->Materials[i]->SetTexture(PropertyId::MainTex(), copy);
            ++recompressed;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const Handle<SceneObject> copy = Instantiate(prefab);
        copy->SetActive(true);
        _copies.push_back(copy);
    }
    Found(fmt::format("{} textures rendered again at half size, three copies placed", recompressed));
}

bool AssetBundleTester::RunCommand(const std::string& command)
{
    if (command == "ExpectThreeCopies") {
        // Handles of objects that no longer exist test false and are dropped first, so the count
        // covers only copies that still stand.
        std::erase_if(_copies, [](const Handle<SceneObject>& copy) { return !copy; });
        Found(fmt::format("{} copies of the fitting room stand", _copies.size()), _copies.size() != 3);
        return true;
    }
    return false;
}

DESCRIBE(AssetBundleTester)
{
    Base<DevTester>();
    FIELDS(LoadAsync, Unloaded, BundleName, ObjectName);
    METHODS(LoadAssetBundle);
}
