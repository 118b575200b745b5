/*
 * Keeps the open screens in a history, newest at the back, and opens and closes them by name. The
 * static methods work on the one instance that OnCreate sets, so a manager must have been created
 * before they are used. A screen is recorded in the history before its Setup and Show run, so both
 * already find it as the current one.
 */
#include "ui/framework/screens/ScreenManager.h"

#include "engine/scene/SceneObject.h"
#include "runtime/Collections.h"
#include "runtime/reflection/Describe.h"

namespace ScreenSystem {

namespace {

Handle<ScreenManager> instance;

}

Handle<ScreenManager> ScreenManager::Instance()
{
    return instance;
}

void ScreenManager::OnCreate()
{
    if (instance) {
        Destroy(GetObject());
        return;
    }
    instance = this;
    GetObject()->SurvivesSceneLoad = true;
}

void ScreenManager::OnFirstFrame()
{
    if (LoadOnStart && !FirstScreen.empty())
        SetScreen(FirstScreen, false);
}

Handle<UI::BaseUI> ScreenManager::SetScreen(const std::string& name, bool overlay, const UI::BaseUI::Arguments& args)
{
    // The first asset of that name wins. An unknown name returns before anything is closed, so the
    // current screen stays.
    const auto asset = std::ranges::find(instance->ScreenSet, name, &ScreenAsset::ScreenName);
    if (asset == instance->ScreenSet.end())
        return {};
    const auto screen = Instantiate(asset->Template)->GetComponent<UI::BaseUI>();
    // The new screen is not in the history yet, so closing the current one by class cannot pick
    // the new one by mistake. With A and B open, opening C leaves A and C, or A, B and C when C is
    // an overlay.
    if (const auto current = GetCurrentScreen().Screen; current && !overlay)
        current->CloseThis();
    instance->_history.push_back({name, screen});
    screen->Setup(args);
    screen->Show();
    return screen;
}

bool ScreenManager::IsOpen(const std::string& name)
{
    return instance->NewestIndexOf(name) >= 0;
}

void ScreenManager::CloseOpenedUI(const std::string& id)
{
    const int index = instance->NewestIndexOf(id);
    if (index < 0)
        return;
    // The screen hides while it is still open; its hiding may open or close others.
    const ScreenData closed = instance->_history.at(index);
    if (closed.Screen)
        closed.Screen->Hide();
    auto& history = instance->_history;
    // The index may be stale once Hide has run. If closing B at 1 in [A, B] makes A close, B now
    // stands at 0, and the search by handle finds it there. If B is already gone, nothing is
    // erased.
    if (index < static_cast<int>(history.size()) && history.at(index).Screen == closed.Screen)
        history.erase(history.begin() + index);
    else if (const auto found = std::ranges::find(history, closed.Screen, &ScreenData::Screen); found != history.end())
        history.erase(found);
}

void ScreenManager::GoBack()
{
    if (const int count = static_cast<int>(instance->_history.size()); count >= 2)
        instance->CloseAt(count - 1);
}

ScreenData ScreenManager::GetCurrentScreen()
{
    return instance->_history.empty() ? ScreenData() : instance->_history.back();
}

std::string ScreenManager::ScreenNameOf(const std::string& className)
{
    return className == "CurrenyOverlayUI" ? "CurrencyOverlayUI" : className;
}

Handle<UI::BaseUI> ScreenManager::FindScreen(const std::string& screenName)
{
    return FirstOrDefault(instance->_history, [&](const ScreenData& entry) { return entry.ScreenName == screenName; })
        .Screen;
}

// Walks from the back, so the newest match is found. An entry whose screen is gone still answers
// to its name in the set, but no longer to its class.
int ScreenManager::NewestIndexOf(const std::string& name) const
{
    for (int index = static_cast<int>(_history.size()) - 1; index >= 0; --index) {
        const ScreenData& entry = _history.at(index);
        if (entry.ScreenName == name || (entry.Screen && entry.Screen->ToString() == name))
            return index;
    }
    return -1;
}

void ScreenManager::CloseAt(int index)
{
    // The entry leaves the history before the screen hides, so whatever the hiding sets off sees
    // the history without it.
    const auto screen = _history.at(index).Screen;
    _history.erase(_history.begin() + index);
    if (screen)
        screen->Hide();
}

}

DESCRIBE(ScreenSystem::ScreenAsset)
{
    FIELDS(ScreenName, Template);
}

DESCRIBE(ScreenSystem::ScreenManager)
{
    Base<Component>();
    FIELDS(ScreenSet, FirstScreen, LoadOnStart);
}
