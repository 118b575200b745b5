/*
 * Turns a bound name into what a picture shows, either a file loaded through the widget's
 * `PictureFile` or a part of an atlas texture. Both ways go through that one component, so an
 * atlas sprite gives up a file still awaited, and unregistering clears whichever came last.
 */
#include "ui/framework/light/bindings/RawImageBindAction.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "kits/widgets/Atlas.h"
#include "kits/widgets/Picture.h"
#include "runtime/Log.h"
#include "ui/framework/light/bindings/PictureFile.h"

namespace {

void ShowAtlasSprite(Ui::Picture& picture, const Handle<Sprite>& sprite)
{
    if (!sprite || !sprite->Source)
        return;
    const auto width = static_cast<float>(sprite->Source->Width());
    const auto height = static_cast<float>(sprite->Source->Height());
    const Rect area = sprite->Area;
    picture.SetMainTexture(sprite->Source);
    // Pixels become fractions of the whole texture: a 64 by 64 area at (128, 0) in a 256 by 128
    // texture gives {0.5, 0, 0.25, 0.5}.
    picture.SetUvRect({area.X / width, area.Y / height, area.Width / width, area.Height / height});
}

}

void RawImageBindAction::OnValueChanged(const Handle<Object>& widget, const Value& value, ValueApplied onShown)
{
    const auto picture = widget.As<Ui::Picture>();
    const std::string path = value.ToString();
    if (path.empty())
        return;
    const auto file = PictureFile::Of(picture);
    // The texture's name serves as the record of what is shown, so binding the same path again
    // loads nothing.
    if (picture->MainTexture() && picture->MainTexture()->Name() == path) {
        if (OnImageLoaded)
            OnImageLoaded();
    } else if (PictureFile::IsPath(path)) {
        picture->SetMainTexture({});
        // The callback is copied into the lambda, which therefore does not need this action to be
        // alive when the file arrives.
        file->Load(path, [=, onLoaded = OnImageLoaded](const Handle<Texture2D>& texture) {
            picture->SetMainTexture(texture);
            // An atlas sprite shown earlier may have left a smaller rectangle.
            picture->SetUvRect({0, 0, 1, 1});
            if (onLoaded)
                onLoaded();
            if (onShown)
                onShown(picture, path);
        });
    } else if (TargetAtlas) {
        Log::Warning("strongly suggest use Image instead of RawImage, for drawcall/memory for atlased sprite");
        // Cleared first, so that a file still on its way cannot arrive later and cover the sprite.
        file->Clear();
        ShowAtlasSprite(*picture, file->Own(TargetAtlas->GetSprite(path)));
    } else {
        Log::Warning("Please define atlas");
    }
}

void RawImageBindAction::OnUnRegister(const Handle<Object>& widget)
{
    if (const auto picture = widget.As<Ui::Picture>()) {
        PictureFile::Of(picture)->Clear();
        picture->SetMainTexture({});
    }
}
