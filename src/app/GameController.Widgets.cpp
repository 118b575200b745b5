/*
 * Creates, raises and removes the interface pieces that the controller keeps one of, such as the
 * screen blocker and the shared club views. Their handles live in the State, where an empty one
 * makes the next request build the piece. It also closes the registered club panels, and turns
 * occasion icons and marked-up text into what the screens display.
 */
#include "app/GameController.State.h"

#include "data/boutique/Occasions.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "features/clubs/AskForAdviceView.h"
#include "features/clubs/profile/ProfilePanelView.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Hierarchy.h"
#include "kits/widgets/Panel.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/framework/widgets/WidgetHolders.h"

namespace {

/// Of a name such as "Occasions/icon/12.png".
std::optional<int> OccasionIdOf(const std::string& iconName)
{
    // "Occasions/icon/12.png" gives three parts; the third, "12.png", is cut at the dot and "12"
    // becomes 12. A path of fewer than three parts has no id.
    const auto parts = Strings::Split(iconName, '/', Strings::Empty::Remove);
    return parts.size() < 3 ? std::nullopt
                            : TryParseInt(FirstOrDefault(Strings::Split(parts[2], '.', Strings::Empty::Remove)));
}

/// Empty while the game has no such template.
template <class View> Handle<View> SharedView(Handle<View>& kept, std::string_view path)
{
    // The template is loaded only while no view is kept. If it is missing, the handle stays empty
    // and the next call looks for it again.
    if (const auto original = kept ? nullptr : Resources::Load<SceneObject>(path))
        kept = Instantiate(original)->template GetComponent<View>();
    return kept;
}

}

Handle<SceneObject> GameController::CreateSimpleStagepiece(const std::string& path)
{
    return Ui::AddChild(Scene::Find("UI Root (UI)/Camera"), Resources::Require<SceneObject>(path));
}

void GameController::BringToFront(Handle<SceneObject> object)
{
    // With the highest active panel at depth 40, ShiftDepths gets 41. With no active panel it gets
    // 1.
    int highest = 0;
    // A disabled panel draws nothing, so it does not count.
    for (const auto& panel : Ui::Panel::Active())
        highest = std::max(highest, panel->Depth());
    Ui::ShiftDepths(object, highest + 1);
}

void GameController::EnableScreenBlocker(Action onClick)
{
    // An existing blocker is reused, and the new click handler joins those already on its button.
    if (!_state->Blocker)
        _state->Blocker = CreateSimpleStagepiece<ScreenBlocker>("Views/UI/ScreenBlockerView");
    BringToFront(_state->Blocker->GetObject());
    _state->Blocker->Button->Clicked.Add(std::move(onClick));
}

void GameController::DisableScreenBlocker()
{
    // The handle is emptied as the blocker goes, so the next enable builds a new one without the
    // old click handlers. With no blocker this does nothing.
    if (const auto blocker = std::exchange(_state->Blocker, {}))
        Destroy(blocker->GetObject());
}

void GameController::ShowWebSearch(const std::string&)
{
    IsWebViewJustClosed = false;
    EnableScreenBlocker(Weak(this, &GameController::CloseWebSearch));
    Destroy(_state->WebSearch);
    _state->WebSearch = CreateSimpleStagepiece("Views/UI/WebSearchView");
    // Raised after the blocker so that the view lies above it: a click beside the view lands on
    // the blocker, which closes the search.
    BringToFront(_state->WebSearch);
}

void GameController::CloseWebSearch()
{
    Destroy(_state->WebSearch);
    DisableScreenBlocker();
    IsWebViewJustClosed = true;
}

// Gives an empty handle while the scene has no overlay root; a later call then tries again.
Handle<AskForAdviceView> GameController::AskForAdviceViewObject()
{
    // Over the screens, under the alerts.
    if (!_state->AskForAdvice)
        if (const auto overlay = Scene::Find("UI Root (UI)/OverlayUIRoot"))
            _state->AskForAdvice = Ui::AddChild(overlay, Resources::Require<SceneObject>("Views/UI/AskForAdviceView"))
                                       ->GetComponent<AskForAdviceView>();
    return _state->AskForAdvice;
}

Handle<ProfilePanelView> GameController::ProfilePanelViewObject()
{
    return SharedView(_state->ProfilePanel, "Views/UI/ProfilePanelView");
}

void GameController::RegisterClubPanel(const Ptr<BaseViewModel>& panel)
{
    _state->ClubPanels.push_back(panel);
}

void GameController::UnregisterClubPanel(const Ptr<BaseViewModel>& panel)
{
    RemoveFirst(_state->ClubPanels, panel);
}

bool GameController::CloseClubPanels(bool canEnqueueCallback)
{
    // Loops over a copy, because closing a panel may unregister it and change the list. The result
    // tells whether any panel was registered when the call began.
    const auto panels = _state->ClubPanels;
    for (const auto& panel : panels) {
        panel->CanEnqueueCallback = canEnqueueCallback;
        panel->CloseCommand.Execute();
    }
    return !panels.empty();
}

Color GameController::GetOccasionBgColorById(int occasionId) const
{
    const std::string digits = UserDataService->GetOccasion(occasionId)->IconRGB;
    // The mask keeps the low 24 bits, so "FFE0A0B0" is read as E0A0B0.
    return Color::FromHex(static_cast<uint32_t>(ParseHex(digits) & 0xFFFFFF));
}

Color GameController::GetOccasionBgColor(const std::string& iconName) const
{
    const auto id = OccasionIdOf(iconName);
    return id ? GetOccasionBgColorById(*id) : Color{1, 0.663f, 0.663f, 1};
}

std::string GameController::GetOccasionName(const std::string& iconName) const
{
    const auto id = OccasionIdOf(iconName);
    // Occasion 1 reads "an event", just like an icon name without an id. Others get "a " before
    // their name.
    return id && *id != 1 ? "a " + UserDataService->GetOccasion(*id)->OccasionName : "an event";
}

std::string GameController::UpdateDisplayText(const std::string& text, const std::string& textColor,
                                              const std::string& highlightColor)
{
    // With colours FFFFFF and FF0000, "Buy <<2>> now" becomes "[FFFFFF]Buy [FF0000]2[-] now[-]".
    // The text is passed to the format as an argument, so braces in it are harmless.
    const std::string marked = Strings::Replace(Strings::Replace(text, "<<", "[" + highlightColor + "]"), ">>", "[-]");
    return fmt::format("[{}]{}[-]", textColor, marked);
}
