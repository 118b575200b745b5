#pragma once

#include "engine/scene/Component.h"

class Texture2D;

namespace Vessa::Loader {

/// Keeps the textures of a file for a while after their last use, so that showing it again costs nothing. Without an
/// enabled one in the scene they are destroyed at once.
class TextureDestroyer : public Component {
public:
    using Textures = std::vector<Handle<Texture2D>>;

    static void DestroyLater(const std::string& fileName, Textures textures);
    /// Takes them out of the pool; none when it does not have the file.
    static Textures TryRevive(const std::string& fileName);

    /// Seconds.
    float WaitingTime = 8;

private:
    struct TexturePoolElement {
        std::string FileName;
        TextureDestroyer::Textures Textures;
        float Time;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    std::deque<TexturePoolElement> _pool;
};

}
