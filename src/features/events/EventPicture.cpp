/*
 * Attaches the callback to the loader on the picture's own object before naming the file, so a
 * load that finishes at once is still heard.
 */
#include "features/events/EventPicture.h"

#include "bundles/UITextureLoader.h"
#include "engine/render/Texture2D.h"
#include "kits/widgets/Picture.h"

void ShowEventPicture(const Handle<Ui::Picture>& picture, const std::string& path, std::function<void()> shown)
{
    const auto loader = Vessa::Loader::UITextureLoader::Get(picture->GetObject());
    loader->TextureLoaded = [picture, shown = std::move(shown)](const Handle<Texture2D>& texture) {
        if (!picture)
            return;
        picture->SetMainTexture(texture);
        // A null texture is set but not reported.
        if (texture && shown)
            shown();
    };
    loader->SetFileName(path);
}
