/*
 * Shows the menu's two boost buttons with the time that each boost has left. A single Refresh
 * works everything out from the current state, and it is subscribed to both remaining times, the
 * player's level and the selected tab, so a change in one of them rewrites both buttons and both
 * times. A tap goes to Open, which sets the game's state and then shows the panel for that boost.
 */
#include "features/store/BoostUpMenuButtons.h"

#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "features/store/BoostUpPanelViewModel.h"
#include "foundation/converters/Converters.h"
#include "foundation/converters/DurationText.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/StateService.h"

void BoostUpMenuButtons::OnFirstFrame()
{
    const auto game = GameController::Instance();
    const auto data = UserDataService::Instance();
    // With the game, its menu or the player data missing, the bar hides itself and nothing is
    // subscribed.
    if (!game || !game->MainMenu() || !data)
        return GetObject()->SetActive(false);
    TipsBoostButton->Clicked.Add(this, [] { Open(true); });
    SoldOutBoostButton->Clicked.Add(this, [] { Open(false); });
    const auto refresh = Weak(this, &BoostUpMenuButtons::Refresh);
    // The names are matched as text, so they have to follow the properties of the player data
    // service when those are renamed.
    for (const char* name : {"TipsBoosterRemainTime", "SoldOutBoosterRemainTime"})
        _watches.push_back(data->Watch(name, refresh));
    _watches.push_back(data->UserData()->Watch("UserLevel", refresh));
    _watches.push_back(game->MainMenu()->Watch("SelectedIndex", refresh));
    Refresh();
}

void BoostUpMenuButtons::Refresh()
{
    const auto game = GameController::Instance();
    const auto data = UserDataService::Instance();
    const auto menu = game ? game->MainMenu() : nullptr;
    if (!menu || !data)
        return;
    const int level = data->UserData()->UserLevel;
    const bool free = menu->SelectedIndex == IMainMenu::NoTab;
    // Each button needs no open tab, its own switch turned on and its own level reached. The
    // unlock level itself counts: with 8 as the limit, level 8 shows the button and level 7 does
    // not.
    TipsBoostButton->GetObject()->SetActive(free && game->EnableBoostTips && level >= game->BoostTipsUnlockLevel);
    SoldOutBoostButton->GetObject()->SetActive(free && game->EnableBoostSoldOut &&
                                               level >= game->BoostSoldOutUnlockLevel);
    // As the other timers of the menu, its two largest units; a boost that is not running shows no time at all.
    const auto show = [](const Handle<Ui::Widget>& pill, const Handle<Ui::Label>& label, int seconds) {
        // An empty text is the sign that no time is left, and it hides the pill. The pill may be
        // unset, but the label is used without a check.
        const auto text = DurationText(seconds, 2);
        label->SetText(text);
        if (pill)
            pill->GetObject()->SetActive(!text.empty());
    };
    show(TipsBoostTime, TipsBoostTimeLabel, data->TipsBoosterRemainTime);
    show(SoldOutBoostTime, SoldOutBoostTimeLabel, data->SoldOutBoosterRemainTime);
}

void BoostUpMenuButtons::Open(bool tips)
{
    using Mode = BoostUpPanelViewModel::BoostMode;
    const auto states = Korrin::Services::StateService::Instance();
    // The state entered here is left again in the panel's DoClose, which goes back to the normal
    // state.
    tips ? states->GoToBoostTipsState() : states->GoToBoostSoldOutState();
    ViewModelBase::ShowViewModel<BoostUpPanelViewModel>({.Mode = tips ? Mode::TipsBoost : Mode::SoldOutBoost});
}

DESCRIBE(BoostUpMenuButtons)
{
    Base<Component>();
    FIELDS(TipsBoostButton, SoldOutBoostButton, TipsBoostTimeLabel, SoldOutBoostTimeLabel, TipsBoostTime,
           SoldOutBoostTime);
}
