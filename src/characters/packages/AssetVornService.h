#pragma once

#include "assets/vorn/CharacterEnums.h"
#include "characters/ReferenceCounter.h"
#include "engine/scene/Component.h"
#include "runtime/Signal.h"

#include <map>

class AnimationClip;
class Material;
class Texture;
class Texture2D;
class VornRootComponent;
class WorkGroup;

namespace Vessa::Vorn {
class CharacterComponent;
class VornAssetImporter;
class VornBundle;
struct ImportOptions;
}

namespace Korrin::Services {

/// The size that a package's pictures are wanted at, as `AssetVornService::SpawnAsset` takes it.
struct PictureDetail {
    int TextureMipLevel = 0;
    int MinTextureRes = 0;
};

/// Where the game gets packages and turns them into figures, clothes and clips. It sits on the game controller's
/// object. Whatever is spawned is inactive, a child of that object, and none when its package cannot be read; the
/// error callback then gets the package's asset id. Main thread only.
class AssetVornService : public Component {
public:
    using Bundle = Ptr<Vessa::Vorn::VornBundle>;
    using Root = Handle<VornRootComponent>;
    using AnimLayers = Vessa::Vorn::AnimLayers;
    using ErrorCallback = std::function<void(const std::string& assetId)>;

    /// File names of the figures' packages; "{0}" stands for the build platform's name.
    static constexpr auto BodyVornFileNameFormat = "Female_body_new.vorn";
    static constexpr auto MaleBodyVornFileNameFormat = "Male_body_new.vorn";
    static constexpr auto HeadVornFileNameFormat = "UniversalHead_new.{0}.vorn";
    static std::string BodyVornFileName() { return ForPlatform(BodyVornFileNameFormat); }
    static std::string MaleBodyVornFileName() { return ForPlatform(MaleBodyVornFileNameFormat); }
    static std::string HeadVornFileName() { return ForPlatform(HeadVornFileNameFormat); }
    static constexpr auto StandPose = "Animations/Female_Standpose/Animations/Female_Standpose_All";

    /// Pools that the scene may fill with ready-made packages, by asset id. What is imported never goes into them.
    static constexpr auto AssetSpawnPoolName = "SpawnPool (Asset)";
    static constexpr auto AssetBoutiqueSpawnPoolName = "SpawnPool (Asset Boutique)";
    static constexpr auto AssetBakedSpawnPoolName = "SpawnPool (Baked)";
    static constexpr auto AssetBakedCloseUpSpawnPoolName = "SpawnPool (Baked CloseUp)";

    enum class TextureLOD_Resolution { R1024 = 1024, R512 = 512, R256 = 256, R128 = 128, R64 = 64, R32 = 32, R16 = 16 };
    /// The sizes down to which callers let textures shrink.
    static constexpr int BoutiqueBakedAssetFashion = int(TextureLOD_Resolution::R128);
    static constexpr int BoutiqueBakedAssetCloseup = int(TextureLOD_Resolution::R512);
    static constexpr int BoutiqueBakedAssetFurniture = int(TextureLOD_Resolution::R128);
    static constexpr int BoutiqueAvatarEquipmentFashion = int(TextureLOD_Resolution::R128);
    static constexpr int BoutiqueAvatarEquipmentFashionIOS = int(TextureLOD_Resolution::R128);

    AssetVornService();
    ~AssetVornService() override;

    /// Whether packages are kept once read. Bodies and the head always are; one that could not be opened never is.
    bool PreserveVorn = true;

    /// The usual error callback: asks the bundle service, if there is one, for the file.
    static void DownloadMissingFile(const std::string& assetId);
    /// Moves a package that is there but could not be read out of the way, or forgets the download record of one that
    /// is gone from the content folder, so that it is put back or fetched again and not kept in the caches; answers
    /// whether it did. A shipped file stays, and so does a file that was never on the device.
    static bool SetAsideUnreadable(Vessa::Vorn::VornBundle& bundle);
    /// Sets up files and shader names where the application's start-up has not.
    static void InitForVorn();
    /// A package that a load found damaged or gone and had fetched again is back, by its path: what could not be made
    /// of it may be made now. On the main thread, and only while the service lives.
    Signal<const std::string&> PackageArrived;

    /// New and unread. Assets and textures come with their images decoded, templates and animations without.
    static Bundle CreateAssetVorn(const std::string& path) { return CreateVorn(path, true); }
    static Bundle CreateTemplateVorn(const std::string& path) { return CreateVorn(path, false); }
    static Bundle CreateTextureVorn(const std::string& path) { return CreateVorn(path, true); }
    static Bundle CreateAnimationVorn(const std::string& path) { return CreateVorn(path, false); }

    /// Read, and never empty, though what they give may hold nothing. Textures are kept apart from the rest, which
    /// share one cache: there the first reading of a package decides whether its images are decoded.
    Bundle GetAssetVorn(const std::string& path, const ErrorCallback& onError = {})
    {
        return GetVorn(path, _bundles, CreateAssetVorn, onError);
    }
    Bundle GetTemplateVorn(const std::string& path, const ErrorCallback& onError = {})
    {
        return GetVorn(path, _bundles, CreateTemplateVorn, onError);
    }
    Bundle GetAnimationVorn(const std::string& path, const ErrorCallback& onError = {})
    {
        return GetVorn(path, _bundles, CreateAnimationVorn, onError);
    }
    Bundle GetTextureVorn(const std::string& path, const ErrorCallback& onError = {})
    {
        return GetVorn(path, _textureBundles, CreateTextureVorn, onError);
    }
    Bundle BodyVorn() { return GetAssetVorn(BodyVornFileName()); }
    Bundle MaleBodyVorn() { return GetAssetVorn(MaleBodyVornFileName()); }
    Bundle HeadVorn() { return GetAssetVorn(HeadVornFileName()); }
    /// While held (as often as they were held), the packages stay in the caches once read, even when memory runs
    /// short, so that what was read ahead for a figure is still there when she is dressed a step a frame.
    void HoldPackages(const std::vector<std::string>& paths);
    /// How many packages have been read into the scene here.
    int Imports() const { return _imports; }
    void ReleasePackages(const std::vector<std::string>& paths);
    /// Lets go of every package in the caches that nothing holds, the figures' and those with clips aside: what a
    /// figure wears keeps its own, and the rest is read again when next wanted. Answers how many went.
    std::size_t UnloadUnusedPackages();
    using Detail = PictureDetail;
    /// Reads the female body, the head and the listed packages on workers, the texture packages (make-up) into the
    /// cache of `GetTextureVorn`, and shrinks the pictures of the listed packages there to the details given, so that
    /// spawning them at those details leaves the main thread nothing to decode or shrink. Both callbacks come on the
    /// main thread, and not at all once the service is destroyed; `done` gets true whatever became of the single
    /// packages. What is asked for is held until `done` has been called, so that those already read are still there.
    void PreloadVorn(std::vector<std::string> assetPaths, const std::vector<std::string>& animationPaths,
                     std::function<void(bool)> done, ErrorCallback onError = {},
                     const std::vector<std::string>& texturePaths = {}, Detail assetDetail = {},
                     Detail textureDetail = {});

    /// A mip level above 0 also picks the meshes with fewer triangles: give one to every figure in the boutique.
    /// A body comes with the locators for props, a shadow and materials of its own. With `compressTexture`, a 32-bit
    /// system compresses the figure's pictures as it spawns her, to save memory; a 64-bit one keeps them as they are.
    /// A body is copied from the pool named when the scene put one there.
    Root SpawnBody(const ErrorCallback& onError = {}, bool isMale = false, int textureMipLevel = 0,
                   int minTextureRes = 0, bool compressTexture = false, std::string_view poolName = AssetSpawnPoolName);
    /// The head always has its pictures whole, for the face is what a player looks at; `farMeshes` gives it the
    /// meshes with fewer triangles, as the body's mip level does hers.
    Root SpawnHead(const ErrorCallback& onError = {}, bool compressTexture = false, bool farMeshes = false);
    /// Reads the body's or the head's package into the scene now, out of sight, for the next SpawnBody or SpawnHead
    /// at the same detail to take in place of reading it then: a figure's parts can so be made a frame each. One
    /// waits for each package and detail.
    void PrepareBody(const ErrorCallback& onError, bool isMale, int textureMipLevel, int minTextureRes,
                     std::string_view poolName = AssetSpawnPoolName);
    void PrepareHead(const ErrorCallback& onError, bool farMeshes);
    /// An item's geometry lies in its texture package. The boutique's figures take theirs from a pool of their own.
    Root SpawnAsset(const std::string& texturePath, const ErrorCallback& onError = {}, int textureMipLevel = 0,
                    int minTextureRes = 0);
    Root SpawnAssetBoutique(const std::string& texturePath, const ErrorCallback& onError = {}, int textureMipLevel = 0,
                            int minTextureRes = 0);
    /// Static, as worn in the first frame of a resource clip; by default the stand pose.
    Root SpawnBakedAsset(const std::string& texturePath, const std::string& animation = {},
                         const ErrorCallback& onError = {}, int textureMipLevel = 0, int minTextureRes = 0);
    /// The same from the close-up pool.
    Root SpawnBakedAssetCloseUp(const std::string& texturePath, const std::string& animation = {},
                                const ErrorCallback& onError = {}, int textureMipLevel = 0, int minTextureRes = 0);
    /// For anything spawned here, pooled or not: it is destroyed at the end of the frame.
    void DespawnAsset(const Root& root);
    void DespawnAssetBoutique(const Root& root) { DespawnAsset(root); }
    void DespawnBakedAsset(const Root& root) { DespawnAsset(root); }
    void DespawnBakedAssetCloseUp(const Root& root) { DespawnAsset(root); }
    /// Empties the asset pool of the copies that wait in it.
    static void ClearSpawnPool();
    /// Sets the alpha cut-off of each of the package's materials that has one.
    static void SetCutoff(VornRootComponent& root, float value);

    static void AddLocators(VornRootComponent& body);
    static void AddLocator(VornRootComponent& body, const std::string& name, Handle<Transform> parentBone);
    static void CreateMaterialInstances(VornRootComponent& root);
    /// Compresses the picture under the material's property, which takes its place there and in the package's list
    /// of textures; the old one is destroyed at once. None, and nothing changed, when the material has no picture
    /// there or the picture is of a kind that cannot be compressed.
    static Handle<Texture2D> RecompressTextures(const std::string& propertyName, const Handle<Material>& material,
                                                VornRootComponent& root);
    void BakeMesh(const Root& root, const std::string& animation = {});
    /// A figure of bones alone, which clips are fitted to and stock is posed on; made on first need by
    /// `CreateFemaleBone`, and none while its packages are missing.
    Handle<Vessa::Vorn::CharacterComponent> FemaleBone();
    Handle<Vessa::Vorn::CharacterComponent> CreateFemaleBone();
    /// What the figure of bones has to say goes no further than a mark in the log.
    static void Logger(const std::string& message);
    /// Adds to the bundle's clips those fitted to the figure and, for an item, those for the item's own bones.
    void ImportAnimation(Vessa::Vorn::VornBundle& bundle, const Root& itemRoot, Handle<Transform> animationRoot);
    /// Imports a package with its clips fitted to the figure of bones in one pass, and adds the first set of them to
    /// the bundle's clips; none when the package cannot be imported. Spawning imports without clips.
    Root ImportAsset_New(Vessa::Vorn::VornBundle& bundle);
    /// The texture package first given with the template package; the first pairing stays.
    const std::string& GetHackTemplateFromTexture(const std::string& templatePath, const std::string& texturePath);

    /// One texture for each surface of the package's first image, shared and counted; release any one of them.
    std::vector<Handle<Texture2D>> GetTexture(const std::string& texturePath, const ErrorCallback& onError,
                                              int textureMipLevel, int minTextureRes);
    void ReleaseTexture(const Handle<Texture>& texture);
    /// The same, counted by package alone, whatever the size asked for: the first request decides it.
    std::vector<Handle<Texture2D>> GetTexture_Old(const std::string& texturePath, const ErrorCallback& onError,
                                                  int textureMipLevel, int minTextureRes);
    void ReleaseTexture_Old(const Handle<Texture>& texture);
    bool IsReferenceCounted(const Handle<Texture>& texture) const;

    /// The clip of one single layer, shared and counted: release each one that is given.
    Handle<AnimationClip> GetAnimationClip(const std::string& animationPath, AnimLayers layer,
                                           const ErrorCallback& onError = {});
    void ReleaseAnimationClip(const Handle<AnimationClip>& clip);
    /// The shared clip of that name that an earlier request read, counted like one that is given; none when no clip of
    /// that name is held.
    Handle<AnimationClip> GetLoadedAnimationClip(const std::string& name);
    bool IsReferenceCounted(const Handle<AnimationClip>& clip) const;
    static std::string GetAnimationPath(int animationAssetId);
    static std::string GetAnimationClipNameByPath(const std::string& animationPath, AnimLayers layers);
    /// One for each layer in the set, the lowest first.
    static std::vector<std::string> GetAnimationClipNamesByPath(const std::string& animationPath, AnimLayers layers);

protected:
    void OnDestroy() override;

private:
    template <class T> struct Counted {
        Vessa::ReferenceCounter Counter;
        T Thing;
    };

    using Bundles = std::map<std::string, Bundle>;

    static std::string ForPlatform(const char* format);
    static Bundle CreateVorn(const std::string& path, bool decodesImages);
    Bundle GetVorn(const std::string& path, Bundles& cache, Bundle (*create)(const std::string&),
                   const ErrorCallback& onError);
    void Remember(const Bundle& bundle, Bundles& cache);
    /// Lets go of the packages of the cache that may go; answers how many went.
    std::size_t LetGo(Bundles& cache);
    /// A package that was set aside, damaged or gone, put back at once when the shipped bundles hold it and read again;
    /// none when it has to be fetched, and `PackageArrived` tells when it is back. `failure` then tells whether the new
    /// reading failed too.
    Bundle ReadMended(const Vessa::Vorn::VornBundle& damaged, std::string& failure);
    /// The first `assets` of the bundles go into the cache of assets, the rest into that of textures. Those that were
    /// set aside, damaged or gone, are mended first.
    void FinishPreload(std::vector<Bundle>& bundles, std::size_t assets, std::vector<std::string>& failures,
                       const std::vector<char>& setAside, const std::function<void(bool)>& done,
                       const ErrorCallback& onError, const std::vector<std::string>& held);
    Root ImportAsset(const Vessa::Vorn::VornBundle& bundle, const Vessa::Vorn::ImportOptions& options);
    Root ImportAsset(Vessa::Vorn::VornAssetImporter& importer, const Vessa::Vorn::VornBundle& bundle,
                     const Vessa::Vorn::ImportOptions& options);
    /// What an import of a package reads: its pictures' mip level and least size, and which of its meshes.
    struct PartDetail {
        int TextureMipLevel = 0;
        int MinTextureRes = 0;
        bool FarDetail = false;

        bool operator==(const PartDetail&) const = default;
    };
    /// A package's meshes let go of their vertices once uploaded, but for the head's, which are morphed once
    /// spawned, and those of a package that is baked.
    static Vessa::Vorn::ImportOptions OptionsFor(const PartDetail& detail, const Vessa::Vorn::VornBundle& bundle,
                                                 bool baked = false);
    /// A copy of the pool's entry for the package, or else a fresh import, which `finish` completes.
    Root SpawnFromPool(std::string_view poolName, const std::string& texturePath, const ErrorCallback& onError,
                       PartDetail detail, const std::function<void(const Root&)>& finish = {});
    void Bake(const Root& root, const std::string& animation);
    /// Nothing to read when the pool named holds the package.
    void PrepareAsset(const std::string& texturePath, const ErrorCallback& onError, PartDetail detail,
                      std::string_view poolName);
    /// The prepared import of the package at this detail, taken from those waiting.
    Root TakePrepared(const std::string& texturePath, PartDetail detail);
    void RequireCompositor();
    /// The pictures under the properties of each of the figure's materials, compressed.
    static void CompressFigure(VornRootComponent& root, std::initializer_list<const char*> properties);
    std::optional<Vessa::Vorn::ImportOptions> ClipOptions();
    void DestroyCaches();
    /// Let go by the last user: the entry leaves its cache and is destroyed at once.
    void OnTextureAllReleased(Vessa::ReferenceCounter& counter);
    void OnAnimationClipAllReleased(Vessa::ReferenceCounter& counter);

    Bundles _bundles;
    Bundles _textureBundles;
    std::vector<std::unique_ptr<WorkGroup>> _preloads;
    std::vector<Root> _assetPrefabs;
    struct Prepared {
        std::string Path;
        PartDetail Detail;
        Root Package;
    };
    std::vector<Prepared> _prepared;
    /// The pictures that every head shows, made by the first head read and destroyed with the service.
    std::vector<Handle<Texture2D>> _headPictures;
    std::map<std::string, int> _held;
    int _imports = 0;
    Handle<Vessa::Vorn::CharacterComponent> _femaleBone;
    /// By asset id and size, and by clip name.
    std::map<std::string, Counted<std::vector<Handle<Texture2D>>>> _textureSets;
    std::map<std::string, Counted<Handle<AnimationClip>>> _animationClips;
    /// By asset id alone.
    std::map<std::string, Counted<std::vector<Handle<Texture2D>>>> _textures;
    std::map<std::string, std::string> _templateToTextureMap;
    /// How often each package has been mended in this run, and how often it may be.
    static constexpr int MendsInARun = 3;
    std::map<std::string, int> _mends;
};

}
