/*
 * Maps a widget's class to the object that applies bound values to it. The table is empty until
 * Init has run, so Find gives nothing before that. One binding object serves all widgets of its
 * class, so settings made on it are shared by them.
 */
#include "ui/framework/light/BindingManager.h"

#include "kits/canvas/Image.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Toggle.h"
#include "ui/framework/light/bindings/ImageBindAction.h"
#include "ui/framework/light/bindings/RawImageBindAction.h"
#include "ui/framework/light/bindings/WidgetBindActions.h"

BindingManager& BindingManager::Instance()
{
    static BindingManager instance;
    return instance;
}

void BindingManager::Init()
{
    CustomBindingDict = {
        {typeid(Ui::Toggle), New<ToggleBindAction>()},    {typeid(Ui::Label), New<TextBindAction>()},
        {typeid(Ui::Button), New<ButtonBindAction>()},    {typeid(Canvas::Image), New<ImageBindAction>()},
        {typeid(Ui::Picture), New<RawImageBindAction>()},
    };
}

Ptr<ICustomBinding> BindingManager::Find(const std::type_info& widgetClass) const
{
    // The match is exact: a class derived from Ui::Label does not find the binding of Ui::Label.
    const auto found = CustomBindingDict.find(widgetClass);
    return found == CustomBindingDict.end() ? nullptr : found->second;
}
