#include "ui/framework/light/bindings/ImageBindAction.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Atlas.h"
#include "ui/framework/light/bindings/PictureFile.h"

void ImageBindAction::OnValueChanged(const Handle<Object>& widget, const Value& value, ValueApplied onShown)
{
    const auto image = widget.As<Canvas::Image>();
    const std::string path = value.ToString();
    if (path.empty())
        return;
    const auto file = PictureFile::Of(image);
    if (PictureFile::IsPath(path)) {
        file->Load(path, [=, onLoaded = OnImageLoaded](const Handle<Texture2D>& texture) {
            image->SetSprite(texture ? file->Own(NewThing<Sprite>(texture)) : nullptr);
            if (onLoaded)
                onLoaded(image);
            if (onShown)
                onShown(image, path);
        });
        return;
    }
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
