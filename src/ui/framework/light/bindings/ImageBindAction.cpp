/*
 * Turns a bound name into a sprite on an image, from a file or from an atlas. The image's
 * PictureFile owns what is shown and destroys it when cleared, so each image holds one picture at
 * a time. An empty name leaves the image as it is and calls nobody back.
 */
#include "ui/framework/light/bindings/ImageBindAction.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Atlas.h"
#include "runtime/text/Strings.h"
#include "ui/framework/light/bindings/PictureFile.h"

void ImageBindAction::OnValueChanged(const Handle<Object>& widget, const Value& value, ValueApplied onShown)
{
    const auto image = widget.As<Canvas::Image>();
    const std::string path = value.ToString();
    if (path.empty())
        return;
    const auto file = PictureFile::Of(image);
    if (PictureFile::IsPath(path)) {
        // OnImageLoaded is copied now, so a later change does not affect this load. The callbacks
        // run even when the file could not be decoded and the sprite is empty.
        file->Load(path, [=, onLoaded = OnImageLoaded](const Handle<Texture2D>& texture) {
            Handle<Sprite> sprite;
            if (texture) {
                texture->SetName(LoadedName(path));
                sprite = file->Own(NewThing<Sprite>(texture));
                sprite->SetName(texture->Name());
            }
            image->SetSprite(sprite);
            if (onLoaded)
                onLoaded(image);
            if (onShown)
                onShown(image, path);
        });
        return;
    }
    // Also forgets an awaited file, which could otherwise arrive late and replace this sprite.
    file->Clear();
    // Without an atlas there are still the built-in sprites.
    image->SetSprite(TargetAtlas ? file->Own(TargetAtlas->GetSprite(path)) : nullptr);
    if (!TargetAtlas)
        image->SetSpriteName(path);
    if (onShown)
        onShown(image, path);
}

void ImageBindAction::OnUnRegister(const Handle<Object>& widget)
{
    if (const auto image = widget.As<Canvas::Image>()) {
        PictureFile::Of(image)->Clear();
        image->SetSprite({});
    }
}

std::string ImageBindAction::LoadedName(std::string_view path)
{
    if (Strings::ToLower(path).find("http") == std::string::npos)
        return std::string(path);
    // Starting at index 10 skips the two slashes after "https:", at 6 and 7, so the first one
    // found follows the host.
    const auto slash = path.find('/', 10);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash));
}
