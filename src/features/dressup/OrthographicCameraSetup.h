#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Camera;
class ParticleSystem;
class RenderTexture;
class Transform;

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
    /// Half the height that the camera sees at zoom 0, and where it looks then.
    float WholeSize = 1.2f;
    Vector3 WholeCentre{0, 0.82f, 0};

    /// What the camera draws into; made on first use.
    Handle<RenderTexture> Picture();
    /// 0 shows the whole figure, 1 from the waist up, 2 the face, 3 the whole figure from a step further back. The
    /// camera glides there.
    void SetZoom(int level);
    int Zoom() const { return _zoom; }
    /// At zoom 1, which part of the figure is framed: 0 the upper body, 1 the middle, 2 the legs and shoes. The
    /// camera glides there; other zoom levels ignore it.
    void SetPan(int level);
    int Pan() const { return _pan; }
    /// Where the camera is gliding to, from the rig.
    Vector3 FramedCentre() const { return Wanted().Centre; }
    void PlayDressupParticleSystem();
    /// At once, without gliding: the whole figure.
    void ResetCameraSettings();
    /// Where the face is, for the closest zoom; set by whoever spawns the figure.
    Vector3 FaceCentre{0, 1.62f, 0};

protected:
    void OnEnable() override;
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
    void Apply(const Framing& framing);

    Handle<RenderTexture> _picture;
    int _zoom = 0;
    int _pan = 0;
};
