#include "ui/framework/widgets/GenericButtonWithRawImageTexts.h"

#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace UI::Elements {

void GenericButtonWithRawImageTexts::Set(std::function<void(const std::string&)> onPress,
                                         const std::vector<Handle<Texture>>& tex, const std::vector<std::string>& texts)
{
    // A sprite is kept by the image that shows it: an image that this call leaves alone keeps its sprite alive.
    if (_sprites.size() < images.size())
        _sprites.resize(images.size());
    for (std::size_t index = 0; index < std::min(tex.size(), images.size()); ++index) {
        if (!tex[index] || !images[index])
            continue;
        // The whole texture, its centre as the pivot, at 100 pixels to the unit.
        const auto sprite = NewThing<::Sprite>(tex[index]);
        sprite->PixelsPerUnit = 100;
        images[index]->SetSprite(sprite);
        if (const auto old = std::exchange(_sprites[index], sprite))
            Destroy(old);
    }
    for (std::size_t index = 0; index < std::min(texts.size(), tmpTexts.size()); ++index)
        if (tmpTexts[index])
            tmpTexts[index]->SetText(texts[index]);
    this->onPress = std::move(onPress);
    GetObject()->SetActive(true);
}

void GenericButtonWithRawImageTexts::OnPressButton()
{
    if (onPress)
        onPress(id);
}

void GenericButtonWithRawImageTexts::OnDestroy()
{
    for (const auto& sprite : std::exchange(_sprites, {}))
        if (sprite)
            Destroy(sprite);
}

}

DESCRIBE(UI::Elements::GenericButtonWithRawImageTexts)
{
    Base<Component>();
    FIELDS(id, images, tmpTexts);
    Method("OnPressButton", &Type::OnPressButton);
}
