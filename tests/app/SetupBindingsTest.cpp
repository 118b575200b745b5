/*
 * Checks which binding class the game's filled registry makes for a widget and a property name,
 * and that pairs it does not know throw KeyError. A helper subclass of Setup fills a fresh
 * registry, and the test then asks it for bindings on newly created scene objects.
 */
#include "app/Setup.h"
#include "engine/scene/SceneObject.h"
#include "kits/binding/TargetBindingRegistry.h"
#include "kits/widgets/Atlas.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "support/engine/EngineTest.h"
#include "ui/framework/bindings/BnxVantorBindingBuilder.h"
#include "ui/framework/bindings/PictureTargetBindings.h"
#include "ui/framework/bindings/WidgetTargetBindings.h"
#include "world/furniture/MaterialChanger.h"

#include <gmock/gmock.h>

namespace {

/// The registry as the game's set-up fills it: its own entries first, then the binding builder's.
class GameRegistry final : public Setup {
public:
    void Fill(TargetBindingRegistry& registry)
    {
        FillTargetFactories(registry);
        FillBindingNames(registry);
        Corvane::Bindwell::Binding::Vantor::BnxVantorBindingBuilder::FillTargetFactories(registry);
        Corvane::Bindwell::Binding::Vantor::BnxVantorBindingBuilder::FillDefaultBindingNames(registry);
    }
};

template <class T> Handle<T> NewOn(const char* name)
{
    return SceneObject::Create(name)->AddComponent<T>();
}

}

using GameSetupBindings = EngineTest;

TEST_F(GameSetupBindings, TheGameBindsPicturesByFileNameAndColoursByNameButNoAtlas)
{
    using namespace Corvane::Bindwell::Binding::Vantor::Target;
    using Corvane::Bindwell::Binding::Vessa::Target::BnxUITextureMainTextureTargetBinding;
    TargetBindingRegistry registry;
    GameRegistry().Fill(registry);

    const auto picture = NewOn<Ui::Picture>("Picture");
    const auto sprite = NewOn<Ui::Sprite>("Sprite");
    const auto label = NewOn<Ui::Label>("Label");
    const auto button = NewOn<Ui::Button>("Button");
    // An empty name asks for the widget's default property, so the two picture rows must yield the
    // same class.
    const struct {
        Handle<Object> Target;
        std::string Name;
        const std::type_info& Binding;
    } cases[] = {
        {picture, "mainTexture", typeid(BnxUITextureMainTextureTargetBinding)},
        {picture, "", typeid(BnxUITextureMainTextureTargetBinding)},
        {sprite, "color", typeid(UISpriteColorTargetBinding)},
        {label, "", typeid(BnxUILabelTextTargetBinding)},
        {button, "defaultColor", typeid(UIButtonColorTargetBinding)},
    };
    for (const auto& each : cases) {
        const Ptr<TargetBinding> binding = registry.Create(each.Target, each.Name);
        // Applied to a reference to a polymorphic object, typeid gives the class made at run time;
        // applied to the pointer it would give only the pointer's type.
        const TargetBinding& made = *binding;
        EXPECT_EQ(typeid(made), each.Binding) << each.Target->ToString() << " \"" << each.Name << '"';
    }

    const auto atlas = NewOn<Ui::Atlas>("Atlas");
    for (const char* name : {"mainTexture", "data"})
        EXPECT_THROW(registry.Create(atlas, name), KeyError) << "the base set-up's atlas names are not the game's";
    // The exception is caught by hand because its text matters: it must name mainTexture, which
    // shows that the empty name was replaced by the default before the lookup failed.
    try {
        registry.Create(NewOn<MaterialChanger>("Changer"), "");
        // Reached only when Create returns; without it a missing exception would let the test pass
        // unnoticed.
        ADD_FAILURE() << "a material changer has nothing of its default name to bind";
    } catch (const KeyError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("\"mainTexture\"")) << "its default name";
    }
}
