#pragma once

#include "engine/scene/Component.h"

class Texture2D;
namespace Ui {
class Picture;
}

/// Encodes an opaque and a translucent picture as 4-bit PVRTC, decodes them again, and shows the source, the encoded
/// and the decoded texture of each side by side, once all four made textures exist.
class PvrtcTest : public Component {
public:
    /// Square, with a power-of-two side; a globe and a translucent flower are painted when none is set.
    Handle<Texture2D> globeTexture;
    Handle<Texture2D> alphaTexture;
    Handle<Texture2D> pvrtcGlobeTexture;
    Handle<Texture2D> pvrtcAlphaTexture;
    Handle<Texture2D> decompressedGlobeTexture;
    Handle<Texture2D> decompressedAlphaTexture;

    /// In the order of the table: source, encoded and decoded globe, then the same of the translucent picture.
    std::vector<Handle<Ui::Picture>> Pictures;

    void CreatePvrtcAndUncompressedTextures();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};
