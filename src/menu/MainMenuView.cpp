/*
 * Ties the widgets of the main menu to MainMenuViewModel and keeps them in step with it. Loading
 * the view builds the five tabs, puts the slot bar into its holder and starts listening for taps
 * on the boutique; Bind links buttons to commands, and properties to the private methods. A tab
 * button runs the view model's command, SelectedIndex comes back through SelectIndex, and the
 * change of tab then decides which buttons, indicators and status bar depth are shown. The
 * player's level, quest events and ready counts reach the same bar through bindings of their own,
 * so visibility is worked out afresh from the current state.
 */
#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/clubs/AskForAdviceView.h"
#include "features/clubs/profile/ProfilePanelViewModel.h"
#include "features/contests/ContestViewModel.h"
#include "features/dressup/DressupViewModel.h"
#include "features/events/ChicChoiceIndicatorView.h"
#include "features/events/EndlessTreasureIndicatorView.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/quests/AnimatedQuestButton.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/quests/tutorials/MenuBarTutorial.h"
#include "features/seasonpass/GrowthFundIndicatorView.h"
#include "features/seasonpass/SeasonPassIndicatorView.h"
#include "features/seasonpass/StylishStashIndicatorView.h"
#include "features/store/SpecialDealIndicatorView.h"
#include "kits/gestures/Gesture.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "menu/MainMenuViewModel.h"
#include "menu/statusbar/StatusBarView.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UINavigationController.h"
#include "ui/framework/views/BaseTabBarViewController.h"
#include "ui/framework/widgets/AnimatedMapButton.h"
#include "ui/framework/widgets/AnimatedOrderButton.h"
#include "ui/framework/widgets/WidgetHolders.h"
#include "ui/mainmenu/MenuBarContainer.h"
#include "ui/mainmenu/ScreenLookup.h"
#include "world/camera/CameraController.h"

namespace {

/// The height at which the preview shows a snapshot.
constexpr float PreviewHeight = 613;

}

/// The game's main screen: the boutique with the status bar, the slot bar and the menu buttons over it, the five
/// feature screens as tabs, and the panels of the snapshot mode.
class MainMenuView : public BaseTabBarViewController<MainMenuViewModel> {
public:
    using Menu = MainMenuViewModel;

    Handle<MenuBarContainer> MenuBar;
    // The leading :: is needed where a member bears the name of its type: inside the class the
    // plain name means the member.
    Handle<::StatusBarView> StatusBarView;
    Handle<::SeasonPassIndicatorView> SeasonPassIndicator;
    Handle<::StylishStashIndicatorView> StylishStashIndicator;
    Handle<::ChicChoiceIndicatorView> ChicChoiceIndicator;
    Handle<::GrowthFundIndicatorView> GrowthFundIndicator;
    // This indicator and the special deal's may be empty, and are tested before their objects are
    // used. MenuBar, in contrast, is used untested all through the class and has to be set.
    Handle<::EndlessTreasureIndicatorView> EndlessTreasureIndicator;
    Handle<::SpecialDealIndicatorView> SpecialDealIndicator;
    /// Where the slot bar's own screen is put.
    Handle<SceneObject> SlotPanelHolder, ToggleCheatLabel;
    // Each of the two panels follows a flag of the view model, bound in BindSnapshot; no method
    // here opens or closes them directly.
    Handle<SceneObject> TakeBoutiqueSnapshotPanel, ShowBoutiqueSnapshotPreviewPanel;
    Handle<Ui::Button> TakeSnapshotBackButton, TakeBoutiqueSnapshotButton, SaveBoutiqueSnapshotButton,
        CancelBoutiqueSnapshotButton, ShareBoutiqueSnapshotButton, OkBoutiqueSnapshotButton;
    // Its width is set anew for each snapshot, so that the picture keeps its proportions at the
    // fixed preview height.
    Handle<Ui::Picture> SnapshotBoutiqueTexture;
    Handle<::MenuBarTutorial> MenuBarTutorial;

    void ViewDidAppear(bool animated) override
    {
        BaseTabBarViewController<MainMenuViewModel>::ViewDidAppear(animated);
        // This runs at every appearance, not just the first, so the tutorial gets the bar's
        // transform and the player's service again each time.
        MenuBarTutorial->Init(MenuBar->GetTransform(), UserDataService::Instance());
        // A function's static is shared by all instances: a menu built again in the same process
        // does not note its appearance a second time.
        static bool first = true;
        if (std::exchange(first, false))
            Graphics::NoteWhenShown("The main screen");
    }

protected:
    // Without a view model only the base class's part is done: no tabs, no slot bar and no
    // handlers, since all of them are made from it.
    void ViewDidLoad() override
    {
        BaseTabBarViewController<MainMenuViewModel>::ViewDidLoad();
        if (!ViewModel())
            return;
        InitTab();
        EmbedSlotBar();
        // Added after InitTab, so a selection raised while the tabs are being set does not reach
        // OnViewControllerSelected.
        ViewControllerSelected().Add(this, [this](const auto&) { OnViewControllerSelected(); });
        // With no camera there is nothing to subscribe to; _tap then stays null and AnswerTap has
        // nothing to do.
        if (const auto camera = Vessa::Simulation::CameraController::Instance())
            _cameraTaps = camera->Tap.Subscribe(Weak(this, &MainMenuView::OnCameraTap));
        // Told last, when the tabs, the slot bar and the handlers are in place for whatever the
        // view model changes in answer.
        ViewModel()->ViewDidLoad();
    }

    void OnFrame() override
    {
        // The tap goes before the Back key: if both fall in one frame, the view model has dealt
        // with the tap by the time it hears of Back.
        AnswerTap();
        if (ViewModel() && Input::WasPressed(Key::Back))
            ViewModel()->AndroidBack();
    }

private:
    /// A tap on the boutique may close the screen that is open. The piece or shopper under the finger hears of it
    /// after the camera, so it is answered later in the frame, once every handler has had it: a tap that one of them
    /// took (a wall papered, a cell laid, a piece put down or picked) closes no screen, even one that let go of what
    /// was in hand on the way.
    void OnCameraTap(const Ptr<TapGesture>& tap) { _tap = tap; }
    // The exchange empties _tap whatever follows, so a tap is answered at most once, and one that
    // finds no view model is dropped. Used is read here and not in OnCameraTap, where the later
    // handlers would not have set it yet.
    void AnswerTap()
    {
        if (const auto tap = std::exchange(_tap, nullptr); tap && ViewModel())
            ViewModel()->OnTapScreen(tap->Used);
    }
    Subscription _cameraTaps;
    // The tap waiting for its answer, or null. A second tap before the answer takes the place of
    // the first.
    Ptr<TapGesture> _tap;

    // Needs the view model, the game controller and the player's data to exist, since their
    // properties are read here while the bindings are set up.
    void Bind(BindingSet<Menu>& set) override
    {
        // The view model chooses the tab and the view follows. The buttons never select a tab
        // themselves; they go through TabCommand.
        set.Call(this, &MainMenuView::SelectIndex, &Menu::SelectedIndex);
        // RefreshGrowthFundIndicator ignores the value it is given. Its parameter is there so that
        // it can be bound to a property, and has a default so that it can also be called plainly.
        set.Call(this, &MainMenuView::RefreshGrowthFundIndicator, &Menu::RefreshGrowthFundIndicator);
        set.Context(StatusBarView, &Menu::StatusBar);
        set.Context(SeasonPassIndicator, &Menu::SeasonPassIndicatorViewModel);
        set.Context(StylishStashIndicator, &Menu::StylishStashIndicatorViewModel);
        set.Context(ChicChoiceIndicator, &Menu::ChicChoiceIndicatorViewModel);
        set.Context(GrowthFundIndicator, &Menu::GrowthFundIndicatorViewModel);
        set.Context(EndlessTreasureIndicator, &Menu::EndlessTreasureIndicatorViewModel);
        // The treasures' buttons go with the slot bar's handle: a screen or popup that holds the bar holds them too.
        if (EndlessTreasureIndicator)
            set.From(ViewModel()->SlotPanel)
                .Active(EndlessTreasureIndicator->GetObject(), &SlotPanelViewModel::CanHide);
        set.Context(SpecialDealIndicator, &Menu::SpecialDealIndicatorViewModel);
        // The advice view is held by the game controller and not by this view, so it may be
        // missing.
        if (const auto advice = GameController::Instance()->AskForAdviceViewObject())
            set.Context(advice, &Menu::AskForAdvice);
        BindSnapshot(set);
        BindMenuBar(set);
        // The source here is the player's own data, so the label follows the cheat flag directly,
        // without a property of the view model between them.
        set.From(UserDataService::Instance()->UserData()).Active(ToggleCheatLabel, &DB::UserData::IsCheating);
    }

    // Links the two snapshot panels. The preview's cancel button runs the command named for
    // opening the take panel, while the back button has a cancel command of its own, so the two
    // are not interchangeable.
    void BindSnapshot(BindingSet<Menu>& set)
    {
        set.Click(TakeBoutiqueSnapshotButton, &Menu::BoutiqueSnapshotCommand);
        set.Click(TakeSnapshotBackButton, &Menu::CancelTakeBoutiqueSnapshotPanelCommand);
        set.Click(CancelBoutiqueSnapshotButton, &Menu::OpenTakeBoutiqueSnapshotPanelCommand);
        set.Click(SaveBoutiqueSnapshotButton, &Menu::SaveBoutiqueSnapshotCommand);
        set.Click(OkBoutiqueSnapshotButton, &Menu::OkBoutiqueSnapshotCommand);
        set.Click(ShareBoutiqueSnapshotButton, &Menu::ShareBoutiqueSnapshotCommand);
        set.Active(ShowBoutiqueSnapshotPreviewPanel, &Menu::ShowBoutiqueSnapshotPreview);
        set.Active(TakeBoutiqueSnapshotPanel, &Menu::ShowTakeBoutiqueSnapShot);
        // The texture and the mode are bound apart: a new picture does not touch the buttons, and
        // a new mode does not touch the picture.
        set.Call(this, &MainMenuView::ShowSnapshot, &Menu::BoutiqueSnapshotTexture);
        set.Call(this, &MainMenuView::ShowSnapshotButtons, &Menu::CurrentBoutiqueSnapshotMode);
    }

    void BindMenuBar(BindingSet<Menu>& set)
    {
        // The tab buttons share one command and differ in its parameter, the tab's number. That
        // number has to agree with the order of the screens in InitTab.
        const auto& bar = *MenuBar;
        set.Click(bar.OrderButtonContainer->Button, &Menu::TabCommand)
            .CommandParameter(static_cast<int>(Menu::OrderTab));
        set.Click(bar.DecorateButton, &Menu::TabCommand).CommandParameter(static_cast<int>(Menu::DecorateTab));
        set.Click(bar.ContestButton, &Menu::TabCommand).CommandParameter(static_cast<int>(Menu::ContestTab));
        set.Click(bar.MapButtonContainer->Button, &Menu::TabCommand).CommandParameter(static_cast<int>(Menu::MapTab));
        // Dressup is one of the five tabs as well, but its button has a command of its own instead
        // of TabCommand with a number.
        set.Click(bar.DressupButton, &Menu::ShowDressupViewCommand);
        set.Click(bar.QuestButton, &Menu::ShowQuestCommand);
        // Without a quest service the sign and the clock are left as they are; the button's click
        // is bound all the same.
        if (const auto quests = GameController::Instance()->QuestService()) {
            set.From(quests).Call(this, &MainMenuView::OnShowQuestState,
                                  &Korrin::Services::QuestService::ShowNewQuestIndicator);
            // The exchange lets the handlers be added once for this view, however often the bar is
            // bound. Without it a second binding would make each quest event refresh the clock
            // twice.
            if (!std::exchange(_questChangesWatched, true)) {
                quests->OnQuestAdded.Add(this, [this](const auto&) { OnQuestChanged(); });
                quests->OnQuestCompleted.Add(this, [this](const auto&) { OnQuestChanged(); });
            }
            // The events tell of later changes only, so the clock's first state is set by hand.
            OnQuestChanged();
        }
        set.Click(bar.SettingsButton, &Menu::ShowSettingsCommand);
        set.Click(bar.ProfileButton, &Menu::ShowProfileCommand);
        // Kept in a variable because the slot count is used twice: for the label's text here and
        // for the badge and the animation in ShowCount below.
        auto slots = set.From(ViewModel()->SlotPanel);
        slots.Format(bar.OrderButtonContainer->CatalogIndicatorLabel, "{0}", &SlotPanelViewModel::ReadySlotCount);
        // ShowReady handles the contest's container as a MapButtonContainer, which is why its
        // label bears the map's name.
        set.Format(bar.ContestButtonContainer->MapIndicatorLabel, "{0}", &Menu::ReadyContestCount);
        set.From(ViewModel()->MultiBoutiquesPanelViewModel.Get())
            .Format(bar.MapButtonContainer->MapIndicatorLabel, "{0}", &MultiBoutiquesPanelViewModel::TotalReadyCount);
        slots.Call(this, &MainMenuView::ShowCount, &SlotPanelViewModel::ReadySlotCount);
        set.Call(this, &MainMenuView::ShowContestCount, &Menu::ReadyContestCount);
        set.From(ViewModel()->MultiBoutiquesPanelViewModel.Get())
            .Call(this, &MainMenuView::ShowMapCount, &MultiBoutiquesPanelViewModel::TotalReadyCount);
        set.Call(this, &MainMenuView::ShowMenuBar, &Menu::ShowMainMenuBar);
        // OnLevelUp takes no value; the level is read from the player's data when the buttons are
        // worked out.
        set.From(UserDataService::Instance()->UserData())
            .Call(this, &MainMenuView::OnLevelUp, &DB::UserData::UserLevel);
    }

    /// The quest button's sign follows the quest service's; once the first quest has paid, the bar's tutorial points
    /// at the button until it is pressed.
    void OnShowQuestState(bool isShown)
    {
        // A quest service must exist when this runs. BindMenuBar binds it only when there is one.
        const auto quests = GameController::Instance()->QuestService();
        if (const auto button = MenuBar->QuestButton->GetComponent<AnimatedQuestButton>()) {
            using State = AnimatedQuestButton::State;
            // NONE stays when the sign is hidden, and also when it is shown but the text holds
            // neither word.
            auto state = State::NONE;
            if (isShown) {
                if (quests->QuestStateText().find("new") != std::string::npos)
                    state = State::FINISH;
                // The later test wins: a text with both "new" and "progress" ends as PROGRESS.
                if (quests->QuestStateText().find("progress") != std::string::npos)
                    state = State::PROGRESS;
            }
            button->SetCurrentState(state);
        }
        // Checked at each change of the sign, because the first quest may be missing or unpaid at
        // one change and paid by the next.
        const auto first = quests->GetQuest(Korrin::Services::QuestService::FirstQuestId);
        if (!first || !first->IsRewarded())
            return;
        MenuBarTutorial->CheckAndShowNextTutorial("");
        // This method runs again with every change of the sign, but the button must get one
        // handler. The flag keeps a press from reporting to the tutorial several times over.
        if (!_questButtonReports) {
            _questButtonReports = true;
            MenuBar->QuestButton->Clicked.Add(
                this, [this] { MenuBarTutorial->CheckAndShowNextTutorial(::MenuBarTutorial::QuestClickFinished); });
        }
    }
    bool _questButtonReports = false;

    /// The quest button's clock shows while a timed quest has less than a day left.
    void OnQuestChanged()
    {
        const auto quests = GameController::Instance()->QuestService();
        const auto button = MenuBar->QuestButton->GetComponent<AnimatedQuestButton>();
        if (!quests || !button || !button->TimeImageIndicator)
            return;
        const bool show = quests->HasTimeLimitQuestUnderOneDay();
        // Quest events that leave the clock as it was end here, so the signs are laid out again
        // only when it came or went.
        if (button->TimeImageIndicator->IsActiveSelf() == show)
            return;
        button->TimeImageIndicator->SetActive(show);
        if (button->SignGrid)
            button->SignGrid->Reposition();
    }
    bool _questChangesWatched = false;

    // Tabs

    void InitTab()
    {
        // The place in this array is the tab's number: orders 0, decorating 1, dressup 2, contests
        // 3, boutiques 4. HasTabScreen, TabCommand and SetSelectedIndex all count the same way, so
        // a screen can't be moved here alone.
        const auto menu = ViewModel();
        std::vector<Handle<UIViewController>> tabs;
        const std::array<Ptr<ViewModelBase>, 5> screens{menu->OrderViewModel.Get(), menu->DecorateViewModel.Get(),
                                                        menu->DressupViewModel.Get(), menu->ContestViewModel.Get(),
                                                        menu->MultiBoutiquesPanelViewModel.Get()};
        // A missing screen still takes its place. If contests were left out instead of getting an
        // empty page, the boutiques would slide from 4 to 3 and their button would open the wrong
        // tab.
        for (int index = 0; index < static_cast<int>(screens.size()); ++index)
            tabs.push_back(CreateTabFor(menu->HasTabScreen(index) ? screens[index] : nullptr));
        SetViewControllers(tabs);
    }

    /// A tab whose screen is not in the game holds an empty page; the menu never selects it.
    static Handle<UIViewController> CreateTabFor(const Ptr<ViewModelBase>& viewModel)
    {
        // Both the page and the navigation controller around it start inactive and hidden, so that
        // building the five tabs at load shows none of them.
        const auto controller = viewModel ? CreateViewControllerFor(viewModel) : UIViewController::Create();
        controller->GetObject()->SetActive(false);
        controller->View()->SetHidden(true);
        const auto navigation = ViewKit::UINavigationController::Create()->InitWithRootViewController(controller);
        navigation->GetObject()->SetActive(false);
        navigation->View()->SetHidden(true);
        return navigation;
    }

    // Makes the slot bar a child controller of the menu and moves its view under SlotPanelHolder.
    // It is no tab, so no selection will ever show it.
    void EmbedSlotBar()
    {
        const auto slotBar = CreateViewControllerFor(ViewModel()->SlotPanel);
        AddChildViewController(slotBar);
        const auto view = slotBar->View();
        view->GetTransform()->SetParent(SlotPanelHolder->GetTransform(), false);
        view->GetObject()->SetActive(true);
        slotBar->GetObject()->SetActive(true);
        // As no tab selection does it, the two appearance calls are made here, in their usual
        // order and after both objects are active.
        slotBar->ViewWillAppear(false);
        slotBar->ViewDidAppear(false);
    }

    void SelectIndex(int index)
    {
        // A number that is already selected is dropped, so a binding that reports the current tab
        // does not set the selection again.
        if (SelectedIndex() != index)
            SetSelectedIndex(index);
    }

    // Works out everything that depends on the open tab. No selected controller means the plain
    // main screen, and showTabs stands for just that.
    void OnViewControllerSelected()
    {
        const int index = SelectedIndex();
        const bool showTabs = !SelectedViewController();
        const auto& bar = *MenuBar;
        for (const auto& button : {bar.OrderButtonContainer->Button, bar.DecorateButton, bar.DressupButton,
                                   bar.QuestButton, bar.SettingsButton})
            button->GetObject()->SetActive(showTabs);
        // The contest, map and profile buttons are missing from the list above because they also
        // depend on the level.
        ShowLevelButtons(showTabs);
        // The bar's tutorial points at a button that a tab hides.
        MenuBarTutorial->GetObject()->SetActive(showTabs);
        // The map is a tab, so showTabs is false there; it needs this second flag to keep the top
        // right bar and the event buttons.
        const bool mainOrMap = index == Menu::NoTab || index == Menu::MapTab;
        bar.TopRightMenuBar->SetActive(mainOrMap);
        if (bar.EventIndicatorBar)
            bar.EventIndicatorBar->SetActive(mainOrMap);
        // The deal's button is for the plain main screen; the map keeps the events' buttons but not the deal.
        if (SpecialDealIndicator)
            SpecialDealIndicator->OnCanShowChanged(showTabs);
        // Three cases: the main screen puts the status bar at one depth, the tabs from orders to
        // contests at another, and the map leaves the depth alone and closes the bar's popups. The
        // range test needs those tab values to run on without a gap and the map's to lie outside
        // them.
        const auto statusBar = ViewModel()->StatusBar;
        if (showTabs)
            statusBar->SetPanelDepth(-8, false);
        else if (index >= Menu::OrderTab && index <= Menu::ContestTab)
            statusBar->SetPanelDepth(13, true);
        else if (index == Menu::MapTab)
            statusBar->CloseStatusBarPopups(true);
        // Comes after the buttons have been switched, as in OnLevelUp, so the bar is refreshed
        // with the new set.
        MenuBar->RefreshUI();
        RefreshGrowthFundIndicator();
    }

    /// The fund's button reads the service afresh: a level reached may open a tier or a reward to collect.
    void RefreshGrowthFundIndicator(bool = false)
    {
        if (const auto menu = ViewModel(); menu && menu->GrowthFundIndicatorViewModel)
            menu->GrowthFundIndicatorViewModel->Refresh();
    }

    void OnLevelUp()
    {
        // The open tab counts here too: a level gained on a feature screen does not bring the
        // buttons up over it. They come when the tab closes and OnViewControllerSelected asks
        // again.
        ShowLevelButtons(!SelectedViewController());
        MenuBar->RefreshUI();
        RefreshGrowthFundIndicator();
    }

    /// The contest, map and profile buttons come with levels, and only for screens that are in the game.
    void ShowLevelButtons(bool showTabs)
    {
        // Each button needs all its conditions at once. The level that unlocks a button already
        // counts, as the tests use >=.
        const auto menu = ViewModel();
        const int level = UserDataService::Instance()->UserData()->UserLevel;
        const auto& bar = *MenuBar;
        bar.ContestButton->GetObject()->SetActive(showTabs && level >= UserDataService::ContestUnlockLevel &&
                                                  menu->HasTabScreen(Menu::ContestTab));
        bar.MapButtonContainer->GetObject()->SetActive(showTabs && level >= UserDataService::MapUnlockLevel &&
                                                       menu->HasTabScreen(Menu::MapTab));
        const auto game = GameController::Instance();
        // The profile asks for a flag of the game controller besides the level, and looks for its
        // screen by type, as it is not one of the tabs.
        bar.ProfileButton->GetObject()->SetActive(showTabs && game->HasUnlockedProfile &&
                                                  level >= game->ProfileUnlockLevel &&
                                                  HasScreen<ProfilePanelViewModel>());
    }

    /// A count shows on its badge, which is the label's parent.
    static void ShowBadge(const Handle<Ui::Label>& label, int count)
    {
        // Switches the badge only; the number itself comes from the Format bindings. A count of 0
        // hides label and badge together, so no "0" is seen. The label must have a parent.
        label->GetTransform()->Parent()->GetObject()->SetActive(count != 0);
    }
    void ShowCount(int count)
    {
        const auto& order = *MenuBar->OrderButtonContainer;
        ShowBadge(order.CatalogIndicatorLabel, count);
        // The animation is optional: without it the badge still follows the count.
        if (order.AnimatedOrderButton)
            order.AnimatedOrderButton->SetReadyCount(count);
    }
    void ShowContestCount(int count) { ShowReady(MenuBar->ContestButtonContainer, count); }
    void ShowMapCount(int count) { ShowReady(MenuBar->MapButtonContainer, count); }
    /// A button with a count tells its animation too.
    static void ShowReady(const Handle<::MapButtonContainer>& container, int count)
    {
        ShowBadge(container->MapIndicatorLabel, count);
        if (container->AnimatedMapButton)
            container->AnimatedMapButton->SetReadyCount(count);
    }
    // Switches the bar as a whole and leaves each button's own state alone.
    void ShowMenuBar(bool isShown) { MenuBar->GetObject()->SetActive(isShown); }

    // Snapshot

    void ShowSnapshot(const Handle<Texture2D>& texture)
    {
        // A texture without height would mean a division by zero, so the width is then left as it
        // was. Otherwise it follows the picture's proportions, cut to a whole number: 1920 by 1080
        // gives 613 * 1920 / 1080 = 1089.8, so 1089.
        if (texture && texture->Height() > 0)
            SnapshotBoutiqueTexture->SetWidth(
                (static_cast<int>(PreviewHeight * static_cast<float>(texture->Width()) / texture->Height())));
        // Runs in every case, so a null texture is handed on too and the old picture is not kept
        // by this method.
        SnapshotBoutiqueTexture->SetMainTexture(texture);
    }

    // A quest's snapshot gets just the OK button. The other modes get Save, and the normal one
    // also gets Share if the view model allows it. That permission is read when the mode is
    // reported, not watched afterwards.
    void ShowSnapshotButtons(Menu::BoutiqueSnapshotMode mode)
    {
        const bool isQuest = mode == Menu::BoutiqueSnapshotMode::Quest;
        SaveBoutiqueSnapshotButton->GetObject()->SetActive(!isQuest);
        OkBoutiqueSnapshotButton->GetObject()->SetActive(isQuest);
        ShareBoutiqueSnapshotButton->GetObject()->SetActive(!isQuest && mode == Menu::BoutiqueSnapshotMode::Normal &&
                                                            ViewModel()->ShowShareBoutiqueSnapshotButton());
    }
};

DESCRIBE(MainMenuView)
{
    Base<BaseTabBarViewController<MainMenuViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/MainMenuView"));
    // The public handles are all listed and the private state is not. A handle added to the class
    // needs its name here as well to be part of the description.
    FIELDS(MenuBar, StatusBarView, SeasonPassIndicator, StylishStashIndicator, ChicChoiceIndicator, GrowthFundIndicator,
           EndlessTreasureIndicator, SpecialDealIndicator, SlotPanelHolder, ToggleCheatLabel, TakeBoutiqueSnapshotPanel,
           ShowBoutiqueSnapshotPreviewPanel, TakeSnapshotBackButton, TakeBoutiqueSnapshotButton,
           SaveBoutiqueSnapshotButton, CancelBoutiqueSnapshotButton, ShareBoutiqueSnapshotButton,
           OkBoutiqueSnapshotButton, SnapshotBoutiqueTexture, MenuBarTutorial);
}
