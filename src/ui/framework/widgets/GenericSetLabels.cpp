/*
 * Fills a row of labels with texts and, for the button built on it, a row of pictures with
 * textures, pairing the lists only as far as the shorter one goes. Set then replaces the press
 * callback and shows the button, and a press hands that callback the button's Id.
 */
#include "ui/framework/widgets/GenericSetLabels.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

void Utils::GenericSetLabels::SetText(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < std::min(Texts.size(), args.size()); ++i)
        Texts[i]->SetText(args[i]);
}

namespace UI::Elements {

void GenericButtonWithRawImageTexts::Set(std::function<void(const std::string&)> onPress,
                                         const std::vector<Handle<Texture>>& textures,
                                         const std::vector<std::string>& texts)
{
    for (std::size_t i = 0; i < std::min(Images.size(), textures.size()); ++i)
        Images[i]->SetMainTexture(textures[i]);
    SetText(texts);
    _onPress = std::move(onPress);
    GetObject()->SetActive(true);
}

void GenericButtonWithRawImageTexts::OnPressButton()
{
    // Runs a copy, so that a callback which calls Set does not replace the function while it is
    // still running.
    if (const auto onPress = _onPress)
        onPress(Id);
}

}

DESCRIBE(Utils::GenericSetLabels)
{
    Base<Component>();
    FIELDS(Texts);
}

DESCRIBE(UI::Elements::GenericButtonWithRawImageTexts)
{
    Base<Utils::GenericSetLabels>();
    FIELDS(Id, Images);
    METHODS(OnPressButton);
}
