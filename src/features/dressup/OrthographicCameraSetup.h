#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <functional>
#include <optional>

class Camera;
class ParticleSystem;
class RenderTexture;
class Texture2D;
class Transform;
struct Image;

/// The dress-up rig: an orthographic camera that draws the dressed figure, and only it, into a picture that the
/// dress-up screen shows. Figures stand under `CharacterRoot` on the layer "Dialog". The game controller switches
/// it on and off; one is enough for a scene.
class OrthographicCameraSetup : public Component {
public:
    static constexpr auto FigureLayer = "Dialog";
    /// Of the picture, in pixels.
    static constexpr int PictureWidth = 640;
    static constexpr int PictureHeight = 800;

    Handle<::Camera> Camera;
    Handle<Transform> CharacterRoot;
    /// The sparkles of a change; optional.
    Handle<ParticleSystem> DressupParticle;
    /// Half the height that the camera sees at the whole figure's zoom, and where it looks then.
    float WholeSize = 1.2f;
    Vector3 WholeCentre{0, 0.82f, 0};

    /// On and off for a visit, through the game when this is the game's rig: the game lights the figure as a
    /// dialog's, and the shared-outfit viewer knows to put her aside while it shows its own.
    void TurnOn();
    void TurnOff();

    /// What the camera draws into; made on first use. While the rig is off it holds nothing, and it is drawn afresh
    /// once the rig is on again.
    Handle<RenderTexture> Picture();
    /// The zoom levels: the whole figure, from the waist up, the face, and the whole figure from a step further back.
    static constexpr int WholeZoom = 0, WaistZoom = 1, FaceZoom = 2, StepBackZoom = 3, ZoomLevels = 4;
    /// The camera glides there in `GlideSeconds`, at the upper body when it is the waist's, and `done` is called once
    /// it has arrived. A glide still under way
    /// is first completed at once: the camera jumps to its framing and its own `done` is called. Any other level
    /// frames the whole figure. With no figure under `CharacterRoot` nothing happens and `done` is never called.
    static constexpr float GlideSeconds = 0.5f;
    void SetZoom(int level, std::function<void()> done = {});
    int Zoom() const { return _zoom; }
    /// From the waist up, which part of the figure is framed: 0 the upper body, 1 the middle, 2 the legs and shoes.
    /// Only at the waist's zoom level `zoomLevel` does the camera glide there, as a zoom does; at any other it does
    /// nothing and never calls `done`. Any other pan level frames the legs and shoes.
    static constexpr int PanLevels = 3;
    void SetPan(int zoomLevel, int panLevel, std::function<void()> done = {});
    int Pan() const { return _pan; }
    /// Where the camera is gliding to, from the rig.
    Vector3 FramedCentre() const { return Wanted().Centre; }
    void PlayDressupParticleSystem();
    /// At once, without gliding: the whole figure, over the whole picture, leaving the dialog and share-outfit
    /// framings.
    void ResetCameraSettings();
    /// The dialog framing: the figure from the thighs up, over the whole picture, until the framing is reset or a
    /// zoom asked for. `dialogModeCameraPosX` is how far a camera over the whole window would stand aside from her,
    /// by which a dialog places her picture; a window wider than 1.7 to 1 moves it further, for good.
    float dialogModeCameraPosX = 0.58f;
    /// The dialog framing's size and height, in parts of the whole figure's size.
    static constexpr float DialogSize = 0.65f, DialogRise = 0.42f;
    void ChangeToDialogMode();
    /// The share-outfit layout: the figure drawn into the middle of the picture, for the shared-look viewer.
    void ChangeToShareOutfitMode();
    /// A picture of 256 pixels square, over white and black, that nobody waits for.
    void DoSnapshot();
    /// The dress-up screen's layout: the picture whole, the figure at its own size, the dialog framing left. The
    /// figure is drawn into the picture, which the screen places, so an anchor of the screen changes nothing here.
    void SetupDressupCamera(const Handle<Transform>& anchorUI = {});
    /// Holds the camera on the avatar's face, a little higher on heels, until `AvatarResetZoom`.
    void AvatarZoomToFace(bool isHeel);
    void AvatarResetZoom();
    /// Where the face is, for the closest zoom; set by whoever spawns the figure.
    Vector3 FaceCentre{0, 1.62f, 0};
    /// Stops a glide to a new framing where it stands, without calling its `done`; the next zoom or pan starts
    /// another.
    void KillAnimations();
    bool IsGliding() const { return _glide.has_value(); }

    /// A picture is taken of the figure alone, centred, at the size it shows: the camera draws nothing but the
    /// figure's layer and the figure stands in the middle until `RevertDressupSnapshotCamera`.
    void SetupDressupSnapshotCamera();
    void RevertDressupSnapshotCamera();

    using OnCaptured = std::function<void(Handle<Texture2D>)>;
    /// The picture over white, then the same over black.
    using OnCapturedTwice = std::function<void(Handle<Texture2D> white, Handle<Texture2D> black)>;
    using OnCaptureFailed = std::function<void()>;
    /// Draws the figure at the end of the next frame into a picture of `width` by `height` pixels whose background
    /// is transparent. The textures handed over are the caller's to destroy. Every failure reaches
    /// `onCaptureFailed` (either callback may be empty) and leaves the camera as it was.
    void TakeSnapShotWithAlphaTexture(int width, int height, OnCaptured onCaptured, OnCaptureFailed onCaptureFailed);
    /// As above, but draws twice, over white and over black, and leaves the transparency to whoever needs it:
    /// `getColor` rebuilds it. Raises the game's snapshot flag.
    void TakeSnapShotWith2Textures(int width, int height, OnCapturedTwice onCaptured, OnCaptureFailed onCaptureFailed);
    /// A colour and its coverage from the same pixel drawn over black and over white. The red channel alone gives
    /// the coverage; a pixel that nothing covers is transparent black.
    static Color getColor(Color colorBlack, Color colorWhite);
    /// `getColor` of every pixel of two pictures of one size.
    static Image ComposeTransparent(const Image& overBlack, const Image& overWhite);
    /// The figure of two such pictures drawn over `backdrop`, which is scaled to cover the picture and centred, as a
    /// backdrop widget with "cover" shows it. Opaque.
    static Image ComposeOver(const Image& overBlack, const Image& overWhite, const Image& backdrop);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    /// Clothes and props are spawned later than the figure, often in a later frame.
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    struct Framing {
        Vector3 Centre;
        float Size;
    };
    Framing Wanted() const;
    bool HasFigure() const;
    void Apply(const Framing& framing);
    Framing Shown() const;
    /// Completes the glide under way, if any, and starts one to the framing now wanted.
    void StartGlide(std::function<void()> done);
    /// Jumps to the end of the glide under way and calls its `done`.
    void Finish();
    Routine TakeSnapShotWithTextures(int width, int height, OnCapturedTwice onCaptured,
                                     OnCaptureFailed onCaptureFailed);
    Routine _TakeSnapShotWithAlphaTexture(int width, int height, OnCaptured onCaptured,
                                          OnCaptureFailed onCaptureFailed);
    /// Draws the figure over black and then over white, into images of that size.
    std::pair<Image, Image> DrawOverBlackAndWhite(int width, int height);

    Handle<RenderTexture> _picture;
    int _zoom = 0;
    int _pan = 0;
    bool _isHeld = false;
    /// The glide under way: where it started, how long it has run, and whom to tell when it arrives.
    struct Glide {
        Framing From;
        float Elapsed = 0;
        std::function<void()> Done;
    };
    std::optional<Glide> _glide;
    /// The dialog framing, held until the framing is reset or a zoom asked for.
    std::optional<Framing> _dialogFraming;
    /// The depth the camera had before a dialog or share-outfit layout.
    std::optional<float> _layoutDepth;
    /// What the snapshot set-up changed, to be put back; a root x of 0 or less is not.
    int _oldMask = 0;
    float _oldCamDepth = 0;
    float _savedRootX = 0;
};
