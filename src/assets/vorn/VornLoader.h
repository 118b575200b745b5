#pragma once

#include "assets/vorn/ImportOptions.h"
#include "assets/vorn/VornPackage.h"
#include "engine/math/Color.h"
#include "runtime/Routine.h"
#include "runtime/Signal.h"

#include <atomic>

class SceneObject;
class Shader;

namespace Vessa::Vorn {

/// Loads one package into the scene: it parses, on a worker if asked to, imports in steps on the main
/// thread and calls back there. A worker parses a copy, so the loader may be disposed at any moment;
/// the callback then never comes. Make it with New.
class VornLoader : public Object, public VornPackage {
public:
    /// When the file is missing or the import fails, `VornStagepiece` is empty.
    using Callback = std::function<void(const Ptr<VornLoader>&)>;

    using VornPackage::VornPackage;

    bool CreateYield = true; ///< Whether a queued import lets other work in between its steps.
    Handle<SceneObject> VornStagepiece;
    Handle<Transform> VornTransform;
    Handle<VornRootComponent> VornComponent;
    Signal<> OnBeforeDestroy;

    /// Answers false when the file is missing. An import that runs within the call (on the main thread,
    /// without `async`) throws its errors.
    bool Load(Callback callback, bool async = false, ShaderReplacements replacementShaders = {});
    /// With the images of another package.
    bool Load(Ptr<VornLoader> textureReplacementVorn, Callback callback, bool async = false,
              ShaderReplacements replacementShaders = {});
    bool Load(const std::string& textureReplacementVornPath, Callback callback, bool async = false,
              ShaderReplacements replacementShaders = {});
    /// Only parses, on the calling thread.
    void Preload(const Callback& callback = {});
    /// Shares the parse of another loader, so that Load only imports.
    void CloneFrom(const VornLoader& source);
    /// Destroys what was imported. Main thread only.
    void Dispose();
    bool Disposed() const { return _disposed; }

    /// Loaders that stand for a setting and have no file. An unknown type throws.
    static Ptr<VornLoader> LoadFromProperties(const std::string& type, Ptr<const PropertyTable> properties);
    static Ptr<VornLoader> LoadFaceShape(Ptr<const PropertyTable> properties);
    static Ptr<VornLoader> LoadColor(const std::string& jsonType, Color color);
    static Ptr<VornLoader> LoadSkinColor(Color color) { return LoadColor("skin_color", color); }
    static Ptr<VornLoader> LoadLipColor(Color color) { return LoadColor("lip_color", color); }
    static Ptr<VornLoader> LoadEyelashColor(Color color) { return LoadColor("eyelash_color", color); }
    static Ptr<VornLoader> LoadEyeColor(Color color) { return LoadColor("eye_color", color); }
    static Ptr<VornLoader> LoadEyebrowColor(Color color) { return LoadColor("eyebrow_color", color); }

    /// The importer picks among these by a material's name. Set them before the first load.
    static inline std::string DefaultShader = "Taliko/Surface/Transparent/Cutout/Diffuse ThreePass";
    static inline std::string DefaultHairShader = "Taliko/Surface/Transparent/Cutout/Diffuse ThreePass";
    static inline std::string DefaultFaceShader = "Taliko/Surface/Face";
    static inline std::string DefaultUpperLimbsShader = "Taliko/Surface/Skin";
    static inline std::string DefaultLowerLimbsShader = "Taliko/Surface/Skin";
    static inline std::string DefaultSkinShader = "Taliko/Surface/Skin";
    static inline std::string DefaultEyeShader = "Taliko/Surface/Eye";
    static inline std::string DefaultEyeLashShader = "Taliko/Surface/EyeLash";

    /// Looks each name up once; null when the engine has no such shader. Main thread only.
    static const Shader* GetOrCreateShader(const std::string& name);
    /// Looks the default shaders up, those of faces and eyes first.
    static void PrewarmShaders();
    static void PrewarmDefaultShaders();
    /// The same in steps, for the dispatcher: it waits for the end of a frame after every fifth shader.
    static Routine PrewarmShader_Enumerator();

private:
    struct Job;

    void ParseAndQueue(Ptr<Job> job);
    void Adopt(const Job& job);
    Routine Import(Ptr<Job> job);
    Routine QueuedImport(Ptr<Job> job);

    std::atomic<bool> _disposed = false;
};

} // namespace Vessa::Vorn
