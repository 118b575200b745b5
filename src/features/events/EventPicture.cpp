#include "features/events/EventPicture.h"

#include "bundles/UITextureLoader.h"
#include "engine/render/Texture2D.h"
#include "kits/widgets/Picture.h"

void ShowEventPicture(const Handle<Ui::Picture>& picture, const std::string& path)
{
    const auto loader = Vessa::Loader::UITextureLoader::Get(picture->GetObject());
    loader->TextureLoaded = [picture](const Handle<Texture2D>& texture) {
        if (picture)
            picture->SetMainTexture(texture);
    };
    loader->SetFileName(path);
}
