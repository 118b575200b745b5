#pragma once

#include "assets/vorn/CharacterEnums.h"
#include "assets/vorn/ClipSet.h"
#include "assets/vorn/ImportOptions.h"
#include "assets/vorn/VornPackage.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"

#include <deque>
#include <mutex>

class Animation;
class AnimationClip;
class AnimationState;
class MaterialComponent;
struct AnimationEvent;

namespace Vessa::Vorn {

class AnimationFSM;
class MaterialCustomizer;
class VornLoader;

/// A figure that loads its own body and head packages onto one skeleton and owns every package that it wears. It
/// plays layered clips of animation packages and keeps eyes, teeth and heels right after each frame's animation.
/// The boutique's figures use the lighter `CharacterComponent`; this one is for close-ups and developer scenes.
///
/// Everything is main-thread but for the class-wide preloads. Item callbacks come straight from their loader, so an
/// item may finish before assembly; `Apply` then refuses it. Pseudo packages (a face shape, a colour) wait until
/// assembly instead.
class Character : public Component {
public:
    using LoaderCallback = std::function<void(const Ptr<VornLoader>&)>;
    using CharacterCallback = std::function<void(const Handle<Character>&)>;
    using EventCallback = std::function<void(const AnimationEvent&)>;

    static constexpr auto MaleHeadTemplateFileName = "UniversalHead_new.vorn";
    static constexpr auto FemaleHeadTemplateFileName = "UniversalHead_new.vorn";
    static constexpr auto MaleBodyTemplateFileName = "Male_body_new.vorn";
    static constexpr auto FemaleBodyTemplateFileName = "Female_body_new.vorn";
    static constexpr int BaseOtherAnimationLayer = 32768;
    static constexpr int TotalOtherAnimationLayers = 8;

    // The skeleton's names.
    static constexpr auto ROOT = "Bip01", PELVIS = "Bip01 Pelvis", SPINE = "Bip01 Spine", SPINE1 = "Bip01 Spine1",
                          SPINE2 = "Bip01 Spine2", NECK = "Bip01 Neck", HEAD = "Bip01 Head", HEAD_NUB = "Bip01 HeadNub",
                          BREAST = "Bip01 breast", NOSE = "dummy_nose", LEFT_EYE = "Dummy_Leye",
                          RIGHT_EYE = "Dummy_Reye", UPPER_TOOTH = "UpperTooth", LOWER_TOOTH = "LowerTooth",
                          TONGUE = "Dummy_tougue1", LEFT_EYE_MESH = "girl_head.0", RIGHT_EYE_MESH = "girl_head.1",
                          LEFT_CLAVICLE = "Bip01 L Clavicle", LEFT_UPPER_ARM = "Bip01 L UpperArm",
                          LEFT_FOREARM = "Bip01 L Forearm", LEFT_HAND = "Bip01 L Hand", LEFT_TOE = "Bip01 L Toe0",
                          LEFT_FOOT = "Bip01 L Foot", LEFT_CALF = "Bip01 L Calf", LEFT_CALF_TWIST = "Bip01 LCalfTwist",
                          LEFT_THIGH = "Bip01 L Thigh", RIGHT_CLAVICLE = "Bip01 R Clavicle",
                          RIGHT_UPPER_ARM = "Bip01 R UpperArm", RIGHT_FOREARM = "Bip01 R Forearm",
                          RIGHT_HAND = "Bip01 R Hand", RIGHT_TOE = "Bip01 R Toe0", RIGHT_FOOT = "Bip01 R Foot",
                          RIGHT_CALF = "Bip01 R Calf", RIGHT_CALF_TWIST = "Bip01 RCalfTwist",
                          RIGHT_THIGH = "Bip01 R Thigh";

    struct VornReadyCallback {
        Ptr<VornLoader> VornLoader;
        LoaderCallback Callback;
    };

    /// One clip set of an animation package.
    struct AnimationContainer {
        float clipLength = 0;
        OrderedMap<AnimLayers, Handle<AnimationClip>> Clips;
    };

    struct CharacterColliderBone {
        std::string From, To;
        float Radius = 0;
    };
    static const std::vector<CharacterColliderBone>& CharacterColliderBones();

    /// The five regions that have their own bones, with their names, in the order of every walk over them.
    static const std::vector<std::pair<AnimLayers, std::string>>& BaseLayers();

    // Class-wide preloading of the standard packages.
    static Handle<Character> Instantiate(std::string name);
    /// With a callback this returns at once and calls back on up to three pool threads, once for each package that
    /// it newly read; without one it returns when all three are read.
    static void PreloadAll(LoaderCallback callback = {});
    /// Reads and parses on the calling thread. A file already preloaded, or being preloaded, is not read again and
    /// gives no callback.
    static void Preload(const std::string& fileName, const LoaderCallback& callback);
    static void PreloadHead(const LoaderCallback& callback) { Preload(FemaleHeadTemplateFileName, callback); }
    static void PreloadFemale(const LoaderCallback& callback) { Preload(FemaleBodyTemplateFileName, callback); }
    static void PreloadMale(const LoaderCallback& callback) { Preload(MaleBodyTemplateFileName, callback); }
    static Ptr<VornLoader> SharedVornLoader(const std::string& fileName);
    /// Forgets what was preloaded.
    static void ClearSharedVornLoaders();
    static void SetParent(const Handle<Transform>& transform, const Handle<Transform>& parent, bool preserveLocal);

    Handle<Transform> cachedTransform;
    CharacterSex Sex = CharacterSex::Unknown;
    float CameraFullBodyHeight = 0;
    CharacterCallback CharacterLoadedCallback;
    Ptr<VornLoader> Body, Head;
    bool BodyLoaded = false, HeadLoaded = false;
    std::deque<VornReadyCallback> VornReadyQueue;
    /// The item packages that the figure owns, by path with ":" for every separator. Body and head are not here.
    OrderedMap<std::string, Ptr<VornLoader>> loadedVornLoaders;

    bool CharacterLoaded() const { return _characterLoaded; }
    /// Setting it true runs the ready queue.
    void SetCharacterLoaded(bool loaded);

    void LoadFemale(bool async, CharacterCallback callback);
    void LoadMale(bool async, CharacterCallback callback);
    /// The callback comes from the loader itself, on the main thread.
    virtual Ptr<VornLoader> LoadItem(const std::string& templateFile, const std::string& materialFile,
                                     const ShaderReplacements& replacementShaders, bool async, LoaderCallback callback,
                                     bool threadedMaterialLoad = false);
    /// A face shape or a colour, handed to the callback once the figure is assembled. An unknown type throws.
    Ptr<VornLoader> LoadFromProperties(const std::string& type, Ptr<const PropertyTable> properties,
                                       LoaderCallback callback);
    void Apply(const Ptr<VornLoader>& loader);
    void UnApply(const Ptr<VornLoader>& loader);
    /// Takes the item off, destroys its objects and disposes its loader.
    void Unload(const Ptr<VornLoader>& loader);
    void RemoveItems(const std::function<bool(const Ptr<VornLoader>&)>& predicate = {});
    void RemoveAllItems() { RemoveItems(); }
    Ptr<VornLoader> GetOrCreateVornLoader(const std::string& path);
    bool RemoveVornLoader(const std::string& path);

    void RenderMaterials();
    void SetCharacterLayer(int layer);
    static void RecursiveSetLayer(const Handle<Transform>& transform, int layer);
    void SetActive(bool active);
    Bounds FaceBounds() const;
    Bounds FullBodyBounds() const;
    bool IsBoneReady() const { return Body && Head; }
    void InvokeOrEnqueueCallback(const Ptr<VornLoader>& loader, const LoaderCallback& callback);
    void RemoveCallback(const Ptr<VornLoader>& loader);

    // Bones and colliders.
    Handle<Transform> UpperTooth, LowerTooth, Tongue, LeftEye, RightEye;
    Handle<SceneObject> LeftEyeMesh, RightEyeMesh;
    Handle<Transform> LeftToe, LeftFoot, LeftCalf, LeftCalfTwist, LeftThigh;
    Handle<Transform> RightToe, RightFoot, RightCalf, RightCalfTwist, RightThigh;
    std::vector<Handle<Transform>> leftLegTransforms, rightLegTransforms;
    CaseBlindMap<Handle<Transform>> HeadBones, UpperBodyBones, LowerBodyBones, LeftArmBones, RightArmBones;

    static Handle<Transform> FindBone(const std::string& name, const Handle<VornRootComponent>& package);
    static Handle<SceneObject> FindVisualObject(const std::string& name,
                                                const std::vector<Handle<VornRootComponent>>& packages);
    /// True when all ten leg bones were found. References already set are kept.
    bool CacheBones();
    void BindAndCharacterizeBones();
    void CharacterizeBones(const CaseBlindMap<Handle<Transform>>& head, const CaseBlindMap<Handle<Transform>>& body);
    static void Traverse(const Handle<Transform>& start, const CaseBlindMap<Handle<Transform>>& bones,
                         const std::function<void(const Handle<Transform>&)>& action);
    void AddColliderToBones(const Handle<VornRootComponent>& package);

    // Layered animation.
    OrderedMap<std::string, std::vector<AnimationContainer>> AnimationContainers;
    OrderedMap<AnimLayers, std::string> OtherAnimationLayers;
    OrderedMap<AnimLayers, Handle<AnimationFSM>> AnimationFSMs;
    OrderedMap<AnimLayers, EventCallback> AnimationCallbacks;
    OrderedMap<std::string, float> AnimationClipLength;
    std::vector<std::string> AppliedAnimation;
    Ptr<VornLoader> idle;
    float crossfadetime = 0.5f;

    bool HasAnimationVorn(const std::string& assetId) const { return AnimationContainers.contains(assetId); }
    bool HasAnimationVorn(const Ptr<VornLoader>& loader) const;
    static std::string GetAnimationClipName(const std::string& assetId, AnimLayers layer);
    static std::string GetAnimationClipName(const Ptr<VornLoader>& loader, AnimLayers layer);
    void AddAnimation(const Ptr<VornLoader>& loader);
    std::vector<AnimLayers> GetAnimationLayersByVorn(const Ptr<VornLoader>& loader) const;
    AnimLayers GetAssignedOtherAnimationLayer(const std::string& assetId) const;
    /// Answers the number of layers that will report the end of their clip.
    int ApplyAnimation(const Ptr<VornLoader>& loader, AnimLayers mask, const EventCallback& callback,
                       int ClipIndex = 0);
    /// Every clip's end event comes here. Errors are logged and go no further.
    void EndClip(const AnimationEvent& event);
    bool RemoveAnimation(const std::string& assetId);
    bool RemoveAnimation(const Ptr<VornLoader>& loader);
    void RemoveAllAnimations();
    float GetAnimationLength(AnimLayers mask) const;
    float GetAnimationTime(AnimLayers mask) const;
    float GetAnimationSpeed(AnimLayers mask) const;
    void SetAnimationTime(float time, AnimLayers mask);
    void SetAnimationSpeed(float speed, AnimLayers mask);
    /// Visits the states of the base layers in the mask; a false answer ends the visit.
    void ForEachAnimationLayer(const std::function<bool(AnimationState&, AnimLayers)>& function, AnimLayers mask) const;
    void ForEachAnimationLayer(const std::function<void(AnimationState&, AnimLayers)>& action, AnimLayers mask) const;
    void LoopBodyAnimationCallback(const AnimationEvent& event);
    void LoopHeadAnimationCallback(const AnimationEvent& event);
    void ReturnIdleCallback(const AnimationEvent& event);
    void LoopAnimationcallback(const AnimationEvent& event) { LoopBodyAnimationCallback(event); }
    void LoopHeadAnimationcallback(const AnimationEvent& event) { LoopHeadAnimationCallback(event); }
    void ReturnIdlecallback(const AnimationEvent& event) { ReturnIdleCallback(event); }
    Handle<::Animation> LegacyAnimation() const { return _animation; }

    // Heels and shoes.
    OrderedMap<std::string, float> HeelSizes, ShoeHeights;
    float HeelSize = 0, ShoeHeight = 0;
    HeelModes HeelMode = HeelModes::Ground;
    bool UpdateHeel = true;
    bool UpdateHeelAngleNow = false, UpdateHeelHeightNow = false, UpdateShoeHeightNow = false;
    float LowerBodyAnimationLength = 0;
    float GetMaxHeelSize() const;
    float GetMaxShoeHeight() const;
    void UpdateHeelAngle();
    void UpdateHeelHeight();
    void UpdateShoeHeight();
    float ToeOffset() const { return _ToeOffset; }

    // Eyes, teeth and tongue, in the space of `cachedTransform`.
    Vector3 LeftEye_LocalPos, RightEye_LocalPos, LeftEyeMesh_LocalPos, RightEyeMesh_LocalPos;
    Vector3 UpperTooth_LocalPos, LowerTooth_LocalPos, Tongue_LocalPos;
    Vector3 ToothPos_LocalPos{0, 0.006f, 0};
    Vector3 TonguePos_LocalPos{0, 0.006f, 0.01f};
    float LowerMovementScaling = 0.5f, TongueScalingLower = 1.2f, TongueScalingUpper = 0.5f;
    Handle<Transform> EyesLookAt;
    bool UpdateEyesAnimation = true;
    void SaveToothPosition();
    void SaveEyesPosition();
    void UpdateEyesPosition();
    void UpdateEyesRotation();
    void UpdateEyesTextureOffset();
    static void UpdateEyesTextureOffset(const Handle<MaterialComponent>& component, Vector3 localEulerAngles,
                                        float multiplier, Vector2 eyeScaling);
    /// The iris size does not change the scaling of the eye textures.
    static void GetEyeScaling(float /*irisSize*/, Vector2& /*eyeScaling*/) {}
    void UpdateToothPosition();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void InvokeReady(const VornReadyCallback& entry) const;

private:
    void OnFrame() override;
    void OnLateFrame() override;

    void LoadCharacter(const std::string& bodyFile, const std::string& headFile, bool async);
    void DefaultCallback(const Ptr<VornLoader>& loader);
    void BindVornToCharacter(const Ptr<VornLoader>& loader);
    void UnbindVornFromCharacter(const Ptr<VornLoader>& loader);
    void ApplyFaceShape(const Ptr<const PropertyTable>& properties);
    void ApplyMaterialCustomizer(const Ptr<MaterialCustomizer>& customizer, bool undo);
    static void AddDecompressedTextures(MaterialCustomizer& customizer, const VornLoader& loader);
    Handle<VornRootComponent> HeadRoot() const;
    Handle<VornRootComponent> BodyRoot() const;

    AnimLayers AttachAnimation(Handle<AnimationClip> clip, AnimationContainer& container, AnimLayers layer,
                               const std::string& assetId);
    AnimLayers GetAvailableOtherAnimationLayer() const;
    int CreateAnimationEvent(AnimationContainer& container, AnimLayers mask, AnimLayers target,
                             const EventCallback& callback, const Ptr<VornLoader>& loader);
    static std::vector<AnimLayers> AllLayers();

    bool _characterLoaded = false;
    bool firstTimeLateUpdate = true;
    Handle<::Animation> _animation;
    float _HeelSize = 0, _ShoeHeight = 0, _HeelSizeDiff = 0, _ShoeHeightDiff = 0, _ToeOffset = 0;
    Vector3 _leftToeRest, _rightToeRest;
};

} // namespace Vessa::Vorn
