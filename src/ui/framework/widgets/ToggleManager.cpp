/*
 * Runs a row of toggles in which switching one on by name switches off those of other names. A
 * click arrives at OnButtonClicked, goes through OnClick, which picks SetOn or SetOff and
 * afterwards raises OnToggleButtonClick, and ends in Switch, which sets the look through Light and
 * shows or hides the container. Whether an item is on is read from its container, so an item
 * without one never counts as on.
 */
#include "ui/framework/widgets/ToggleManager.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/Widget.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

bool ToggleItem::IsOn() const
{
    return Container && Container->IsActiveSelf();
}

void ToggleManager::OnFirstFrame()
{
    for (const ToggleItem& item : ToggleItemList)
        Hook(item);
    // SetOn and SetOff by name set _inited, so a choice made before the first frame is not
    // overruled by the first item.
    if (!_inited && !ToggleItemList.empty())
        SetOn(ToggleItemList.front().Name);
}

void ToggleManager::Hook(const ToggleItem& item)
{
    if (!item.Button)
        return;
    auto& clicked = Ui::EventListener::Get(item.Button->GetObject())->Clicked;
    // Removing first keeps a button from being subscribed twice, as when an item was added before
    // OnFirstFrame hooks the whole list.
    clicked.Remove(this, &ToggleManager::OnButtonClicked);
    clicked.Add(this, &ToggleManager::OnButtonClicked);
}

void ToggleManager::AddToggleItem(const ToggleItem& item, bool enable)
{
    ToggleItemList.push_back(item);
    // A new item is dimmed but keeps the hover colour it came with.
    Light(item, false, false);
    // A container shared with an item that is on stays visible, since hiding it would empty the
    // lit item's page.
    if (!IsSameAsActiveContainer(item) && item.Container)
        item.Container->SetActive(false);
    Hook(item);
    if (enable)
        OnClick(item.Name);
}

void ToggleManager::OnButtonClicked(const Handle<SceneObject>& object)
{
    const auto button = object ? object->GetComponent<Ui::Button>() : nullptr;
    if (!button) {
        Log::Warning("No Button Selected");
        return;
    }
    OnClick(button);
}

void ToggleManager::OnClick(const Handle<Ui::Button>& button)
{
    if (const ToggleItem item = GetToggleItem(button); CanToggleOff && item.IsOn())
        SetOff(item.Name);
    else
        SetOn(button);
    OnToggleButtonClick.Raise(button);
}

void ToggleManager::OnClick(const std::string& name)
{
    // Walks a copy, because handlers raised by OnClick may add items and so move the list's
    // storage.
    for (const ToggleItem& item : std::vector(ToggleItemList)) {
        if (item.Name == name && item.Button)
            OnClick(item.Button);
    }
}

void ToggleManager::SetOn(const Handle<Ui::Button>& button)
{
    const ToggleItem item = GetToggleItem(button);
    if (item.Name.empty()) {
        Log::Warning("No Toggle Selected");
        return;
    }
    SetOn(item.Name);
}

void ToggleManager::SetOn(const std::string& name)
{
    // The chosen item is switched on after the others are off. If A and B share a container,
    // choosing A first hides it for B and then shows it for A; the reverse order could leave it
    // hidden. Of several items with the chosen name, the last is switched on.
    std::optional<ToggleItem> chosen;
    for (const ToggleItem& item : ToggleItemList) {
        if (item.Name == name)
            chosen = item;
        else
            Switch(item, false);
    }
    if (chosen) {
        Switch(*chosen, true);
        OnToggleEnabled.Raise(*chosen);
    }
    _inited = true;
}

void ToggleManager::SetOff(const std::string& name)
{
    // No signal is raised here; a click that ends in SetOff is still announced by OnClick.
    for (const ToggleItem& item : ToggleItemList) {
        if (item.Name == name)
            Switch(item, false);
    }
    _inited = true;
}

void ToggleManager::ForceLightUp(const std::string& name)
{
    for (const ToggleItem& item : ToggleItemList) {
        if (item.Name == name)
            Light(item, true);
    }
}

void ToggleManager::Switch(const ToggleItem& item, bool on) const
{
    Light(item, on);
    if (item.Container)
        item.Container->SetActive(on);
}

void ToggleManager::Light(const ToggleItem& item, bool lit, bool hover) const
{
    if (const auto color = lit ? TextActiveColor : TextInactiveColor; color && item.Label)
        item.Label->SetColor(*color);
    if (!item.Button)
        return;
    if (const auto widget = item.Button->GetComponent<Ui::Widget>())
        widget->SetOn(lit);
    if (const auto color = lit ? ButtonActiveColor : ButtonInactiveColor) {
        item.Button->SetNormalColor(*color);
        if (hover)
            item.Button->SetHoverColor(*color);
    }
}

bool ToggleManager::IsSameAsActiveContainer(const ToggleItem& itemToCheck) const
{
    return std::ranges::any_of(ToggleItemList, [&](const ToggleItem& item) {
        // IsOn requires a container, so two items without one are not taken as sharing.
        return item.Name != itemToCheck.Name && item.IsOn() && item.Container == itemToCheck.Container;
    });
}

ToggleItem ToggleManager::GetToggleItem(const Handle<Ui::Button>& button) const
{
    // The first check keeps a null button from matching an item that has no button.
    return FirstOrDefault(ToggleItemList, [&](const ToggleItem& item) { return item.Button && item.Button == button; });
}

ToggleItem ToggleManager::GetToggleItem(const std::string& name) const
{
    return FirstOrDefault(ToggleItemList, [&](const ToggleItem& item) { return item.Name == name; });
}

DESCRIBE(ToggleItem)
{
    FIELDS(Name, Button, Container, Label);
}

DESCRIBE(ToggleManager)
{
    Base<Component>();
    FIELDS(CanToggleOff, ButtonActiveColor, ButtonInactiveColor, TextActiveColor, TextInactiveColor, ToggleItemList);
}
