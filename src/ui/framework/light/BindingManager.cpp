#include "ui/framework/light/BindingManager.h"

BindingManager& BindingManager::Instance()
{
    static BindingManager instance;
    return instance;
}

void BindingManager::Init()
{
    // TODO: not built yet
    CustomBindingDict.clear();
}

Ptr<ICustomBinding> BindingManager::Find(const std::type_info& widgetClass) const
{
    const auto found = CustomBindingDict.find(widgetClass);
    return found == CustomBindingDict.end() ? nullptr : found->second;
}
