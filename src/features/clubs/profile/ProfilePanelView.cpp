/*
 * Draws a player's profile: the facts, the contact box, the name and description editors, and a
 * portfolio of contest entries with an enlarged view. Values come from the view model through
 * bindings and watches, and taps go back as commands or property changes. The tabs stay hidden
 * until the profile has loaded. Choosing the portfolio tab lights a kind, which fills the list,
 * sets up paging and picks between the grid and an empty-state text. Portfolio cells share one
 * record of picture addresses, which decides when the loader may drop a texture.
 */
#include "features/clubs/profile/ProfilePanelView.h"

#include "bundles/DownloadProgressView.h"
#include "bundles/loaders/WWWTextureLoader.h"
#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/user/UserData.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "features/clubs/FilterService.h"
#include "features/clubs/profile/PortfolioElementViewModel.h"
#include "features/clubs/profile/ProfileStatus.h"
#include "features/clubs/profile/SelectedPorfolioContainer.h"
#include "features/contests/ContestPictures.h"
#include "foundation/converters/Converters.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Hierarchy.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Layout.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Table.h"
#include "kits/widgets/text/Markup.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "services/platform/FacebookService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/widgets/BackKey.h"
#include "ui/framework/widgets/PageContainer.h"
#include "ui/framework/widgets/ToggleManager.h"
#include "ui/framework/widgets/WidgetHolders.h"

#include <string>
#include <unordered_set>

namespace {

// Dims both the icon and the text of a fact that brings its own info icon.
constexpr Color GreyedInfo{0.4f, 0.4f, 0.4f, 1};

/// The empty-state names of the portfolio's kinds, by the name of the kind's toggle.
constexpr std::pair<const char*, const char*> PortfolioKinds[] = {{"Dress", "NoFashion"},
                                                                  {"Shop", "NoBoutique"},
                                                                  {"Makeup", "NoMakeup"},
                                                                  {"Daily", "NoDaily"},
                                                                  {"Client", "NoClient"}};

/// An info icon takes no room on a line that does nothing when tapped.
template <class W> void KeepWidth(const Handle<W>& widget, bool keep)
{
    // A widget the layout does not have is passed over.
    if (widget)
        widget->GetObject()->SetActive(keep);
}

}

/// A line of the profile's facts: one fact, or a titled group of them.
class ProfileStatusElementView : public BaseCollectionViewCell<ProfileStatusElementViewModel> {
public:
    // Draw leaves one of the two on, by which type the status turns out to be; a status of neither
    // type turns both off.
    Handle<SceneObject> SimpleStatus, MultiStatus;
    Handle<Ui::Sprite> TitleIcon, InfoIconObject, MultiInfoIconObject;
    Handle<Ui::Label> TitleLabel, InformationLabel, MultiTitleLabel;
    Handle<Ui::Layout> MultiInfoGrid, InfoGrid;
    // Copied once for each entry of a group. It may sit among the children of MultiInfoGrid, so
    // Draw spares it when it clears the earlier copies.
    Handle<MultiStatusBehaviour> InfomationTemplete;
    Handle<Ui::Button> btn;
    // Raised by Draw and taken down by the queued call, so that several draws before that call
    // report once.
    bool IsCreated = false;

private:
    using Cell = ProfileStatusElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Call(this, &ProfileStatusElementView::Draw, &Cell::ProfileStatus);
        // The status is read at the tap, not at binding, so the click goes to whatever the row
        // shows by then.
        btn->Clicked.Add(this, [this] {
            if (const auto status = ViewModel()->ProfileStatus.Get())
                status->OnClick();
        });
    }

    static void Grey(const SimpleProfileStatus& status, const Handle<Ui::Sprite>& icon,
                     const Handle<Ui::Label>& information)
    {
        if (status.OverrideInfoIcon.empty())
            return;
        icon->SetSpriteName(status.OverrideInfoIcon);
        icon->SetColor(GreyedInfo);
        information->SetColor(GreyedInfo);
    }

    // The type of the status picks the layout: a single fact fills the labels that are there, a
    // group is rebuilt from copies of the template. A null status leaves the row as it was and
    // reports nothing.
    void Draw(const Ptr<BaseProfileStatus>& status)
    {
        if (!status)
            return;
        const auto simple = status.As<SimpleProfileStatus>();
        const auto group = status.As<MutliRowProfileStatus>();
        SimpleStatus->SetActive(static_cast<bool>(simple));
        MultiStatus->SetActive(static_cast<bool>(group));
        if (simple) {
            TitleIcon->SetSpriteName(simple->IconName);
            TitleLabel->SetText(simple->Title);
            InformationLabel->SetText(simple->Information);
            Grey(*simple, InfoIconObject, InformationLabel);
            KeepWidth(InfoIconObject, static_cast<bool>(simple->OnClickAction));
            InfoGrid->Reposition();
        }
        if (group) {
            MultiTitleLabel->SetText(group->Title);
            // Copies from an earlier draw go first, or a second draw would list the entries twice.
            // The template has to survive, as the loop below clones it.
            for (const auto& child : MultiInfoGrid->GetTransform()->Children())
                if (child->GetObject() != InfomationTemplete->GetObject())
                    ::Destroy(child->GetObject());
            for (const auto& [key, entry] : group->StatusDic) {
                const auto copy = Instantiate(InfomationTemplete, MultiInfoGrid->GetTransform());
                // Switched on explicitly, so that the template itself can stay off in the grid.
                copy->GetObject()->SetActive(true);
                copy->Icon->SetSpriteName(entry->IconName);
                copy->TitleLabel->SetText(entry->Title);
                copy->InformationLabel->SetText(entry->Information);
                Grey(*entry, copy->Info, copy->InformationLabel);
                KeepWidth(copy->Info, static_cast<bool>(entry->OnClickAction));
                // Captures the entry itself, so each copy answers for its own fact, while the
                // row's button answers for the whole group.
                copy->Btn->Clicked.Add(this, [entry] { entry->OnClick(); });
                copy->GetTransform()->SetLocalScale(Vector3::One);
            }
            KeepWidth(MultiInfoIconObject, static_cast<bool>(group->OnClickAction));
            // Last, when the copies are made and the icons that take up room are settled.
            MultiInfoGrid->Reposition();
        }
        IsCreated = true;
        // In the next frame, once the copies have been laid out.
        Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this] {
            if (!std::exchange(IsCreated, false))
                return;
            if (const auto action = ViewModel()->OnCreatedAction)
                action();
        }));
    }
};

/// One contest entry on a page of the portfolio.
class PortfolioElementView : public BaseCollectionViewCell<PortfolioElementViewModel> {
public:
    // One of the pair is on at a time, by the entry's IsLandscape.
    Handle<Ui::Picture> LandscapeTexture, ProtraitTexture;
    Handle<SceneObject> LoadingIcon, CupIcon, TopLowReward, TopMidReward, TopHighReward;
    Handle<Ui::Label> TitleLabel, RankLabel, ScoreLabel;
    Handle<Ui::Button> ShowURLBtn;

protected:
    // The cell gives up its own claim first; still counted, it would keep the picture loaded after
    // the last cell has gone.
    void OnDestroy() override
    {
        LetGo();
        if (!_url.empty())
            UnloadUnlessShown(_url);
        BnxCollectionViewCell::OnDestroy();
    }

private:
    using Cell = PortfolioElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        // Only the address is bound to a redraw. Rank, score and title are plain members that
        // announce nothing, so they have to be in place before the address is set.
        set.Call(this, &PortfolioElementView::Draw, &Cell::URL);
        set.Click(ShowURLBtn, &Cell::ShowURLClickedCommand);
    }

    void Draw(const std::string& url)
    {
        const auto entry = ViewModel();
        // All four marks go off first, because an unranked entry shows none and a ranked one at
        // most one.
        for (const auto& icon : {CupIcon, TopLowReward, TopMidReward, TopHighReward})
            icon->SetActive(false);
        const auto contest = entry->Contest.Get();
        if (!entry->IsRanked()) {
            RankLabel->SetText("Awaiting result");
            ScoreLabel->SetText("");
        } else {
            // The bounds are tried from the highest reward down, and the first that fits wins.
            // Were they 1, 5 and 10, rank 3 would miss the first, fit 3 <= 5 and light
            // TopMidReward, while rank 12 would fall through to the cup, which needs HasCup.
            // Without a contest the cup is all that is left.
            const int rank = TryParseInt(entry->Rank).value_or(0);
            if (contest && rank <= contest->TopHighValue)
                TopHighReward->SetActive(true);
            else if (contest && rank <= contest->TopMidValue)
                TopMidReward->SetActive(true);
            else if (contest && rank <= contest->TopLowValue)
                TopLowReward->SetActive(true);
            else
                CupIcon->SetActive(entry->HasCup);
            RankLabel->SetText(fmt::format("Rank {}", entry->Rank));
            ScoreLabel->SetText(fmt::format("Score {}%", entry->Score));
        }
        TitleLabel->SetText(entry->Title);
        LoadingIcon->SetActive(true);
        const bool landscape = entry->IsLandscape;
        LandscapeTexture->GetObject()->SetActive(landscape);
        ProtraitTexture->GetObject()->SetActive(!landscape);
        // Captured by the callback below, so a late picture goes to the widget that was chosen
        // when it was asked for.
        const auto shown = landscape ? LandscapeTexture : ProtraitTexture;
        const auto loader = WWWTextureLoader::Instance();
        // Without a loader or an address no answer would ever come, so the unavailable picture is
        // shown at once and the loading icon goes off.
        if (!loader || url.empty()) {
            shown->SetMainTexture(ContestPictures::Unavailable());
            LoadingIcon->SetActive(false);
            return;
        }
        // The order counts: LetGo finds the old claim through _url, so it runs before _url takes
        // the new address. The new claim is in place before the load starts, in case the loader
        // answers at once.
        LetGo();
        _url = url;
        Shown().insert(url);
        // A picture that arrives after its cell has gone would stay in the loader for ever: it is released at once,
        // unless a cell of a panel opened since waits for the same one.
        loader->Load(url, [cell = Handle<PortfolioElementView>(this), shown, url](const Handle<Texture2D>& texture) {
            if (!cell) {
                UnloadUnlessShown(url);
                return;
            }
            // The cell was given another address while this picture was under way, and that later
            // request brings its own.
            if (url != cell->_url)
                return;
            shown->SetMainTexture(ContestPictures::OrUnavailable(texture));
            cell->LoadingIcon->SetActive(false);
        });
    }

    /// The pictures that live cells show or wait for, each once for every cell: the loader keeps one texture for
    /// each address, which goes only when no cell is left with it.
    static std::unordered_multiset<std::string>& Shown()
    {
        // Static within the function, so that all cells share it and it is made at its first use.
        static std::unordered_multiset<std::string> shown;
        return shown;
    }

    // A cell that is going drops its own claim beforehand. With two cells on one address, the
    // first to go leaves one claim and the texture stays; the second leaves none and the texture
    // is unloaded.
    static void UnloadUnlessShown(const std::string& url)
    {
        if (const auto loader = WWWTextureLoader::Instance(); loader && !Shown().contains(url))
            loader->Unload(url);
    }

    // Removes one claim through its iterator; erasing by value would also take those of other
    // cells with the same address. _url itself is kept, as OnDestroy still needs it after this.
    void LetGo()
    {
        if (const auto held = Shown().find(_url); !_url.empty() && held != Shown().end())
            Shown().erase(held);
    }

    // The address this cell has a claim on, empty until its first load. An answer for a different
    // address is ignored.
    std::string _url;
};

// The panel

namespace {

// Does nothing while there is no game controller or it has no dialog camera.
void TurnDialogCamera(bool on)
{
    const auto game = GameController::Instance();
    if (!game || !game->DialogCamera)
        return;
    if (on)
        game->TurnOnDialogCamera();
    else
        game->TurnOffDialogCamera();
}

}

void ProfilePanelView::ViewDidLoad()
{
    NetworkViewController::ViewDidLoad();
    // Hidden until OnLoadStatusChanged reports success, so that no tab can be tapped before the
    // load is through.
    MainToggles->GetObject()->SetActive(false);
    ShowSocialLoginToggle();
    DownloadNewVersionMsg->SetActive(ViewModel()->ShowDownloadNewVersionMsg);
    // With nothing selected this closes both enlarged views, whatever state the layout left them
    // in.
    OnSelectedPortfolioChanged();
}

// Goes through the close buttons instead of hiding the panels directly, so that a button's own
// handler also brings the view model up to date. The contact panel comes before the enlarged
// pictures in the list.
bool ProfilePanelView::CloseTopPanel()
{
    std::vector<Handle<Ui::Button>> closes{CloseContactPanelButton};
    for (const auto& portfolio : {PorfolioLandscape, PorfolioPortrait})
        if (portfolio)
            closes.push_back(portfolio->CloseBtn);
    return BackKey::PressFirstShown(closes);
}

void ProfilePanelView::Bind(BindingSet<Panel>& set)
{
    set.Items(ProfileStatusList, &Panel::ProfileStatusList);
    set.Items(PorfolioList, &Panel::PortfolioElementList);
    set.Click(CloseButton, &Panel::CloseCommand);
    set.Click(ConnectFacebookButton, &Panel::ConnectFacebookCommand);
    set.Click(DisconnectFacebookButton, &Panel::DisconnectFacebookCommand);

    // Made from a template and not part of the panel's own layout, so its position and scale are
    // reset once it has its parent. It has to exist before its context is bound below.
    _downloadProgress = Instantiate(Resources::Require<SceneObject>(DownloadProgressView::TemplatePath),
                                    DownloadProgressPosition->GetTransform())
                            ->GetComponent<DownloadProgressView>();
    _downloadProgress->GetTransform()->SetLocalPosition(Vector3::Zero);
    _downloadProgress->GetTransform()->SetLocalScale(Vector3::One);
    _downloadProgress->TargetGO = DownloadProgressPosition;
    set.Context(_downloadProgress, &Panel::ProgressViewModel);

    // An empty title means no VIP badge: the container shows only while the title differs from the
    // empty string.
    set.Active(VIPContainer, &Panel::VIPTitle).WithConversion(Converters::NotEqualTo, std::string());
    set.Text(VIPLevel, &Panel::VIPTitle);

    ProfileOptionButton->Clicked.Add(this, [this] { ToggleProfileOptions(); });
    UserNameEditButton->Clicked.Add(this, [this] { StartEdit(EditType::NAME); });
    UserDescriptionEditButton->Clicked.Add(this, [this] { StartEdit(EditType::DESCRIPTION); });
    ContactEditButton->Clicked.Add(this, [this] { EditContact(); });
    ContactPanelButton->Clicked.Add(this, [this] {
        // The flag in the view model follows the panel both ways, so the two have to change
        // together here and in the close handler.
        ContactInfoPanel->SetActive(true);
        ViewModel()->IsContactInfoEnabled = true;
    });
    CloseContactPanelButton->Clicked.Add(this, [this] {
        ContactInfoPanel->SetActive(false);
        ViewModel()->IsContactInfoEnabled = false;
    });
    // Gives the view model a way to close what lies on top without holding on to the view.
    ViewModel()->CloseTopPanel = Weak(this, &ProfilePanelView::CloseTopPanel);
    ClientButton->GetObject()->SetActive(GameController::Instance()->EnableProfileClientButton);
    // Return submits too; a tap on the tick is for those without a keyboard.
    EditDoneButton->Clicked.Add(this, [this] { Input->Submit(); });
    ContactDoneButton->Clicked.Add(this, [this] { ContactInput->Submit(); });

    set.Watch(this, &ProfilePanelView::ShowSocialLoginToggle, &Panel::ConnectedFacebook);
    set.Watch(this, &ProfilePanelView::ShowProfileTexts, &Panel::UserProfile);
    set.Watch(this, [this] { ProfileStatusTable->Reposition(); }, &Panel::IsProfileStatusCreated);
    set.Watch(this, &ProfilePanelView::OnEnabledChanged, &Panel::Enabled);
    set.Watch(this, [this](bool show) { DownloadNewVersionMsg->SetActive(show); }, &Panel::ShowDownloadNewVersionMsg);
    set.Watch(this, &ProfilePanelView::OnSelectedPortfolioChanged, &Panel::SelectedPortfolio);

    // The service is optional. Its picture belongs to the player, so it is ignored while somebody
    // else's profile is open.
    if (const auto facebook = ServiceContainer::TryResolve<Korrin::Services::FacebookService>())
        AddDisposable(facebook->OnProfilePicChanged.Subscribe(this, [this](const Handle<Texture2D>& picture) {
            if (!ViewModel()->IsMe)
                return;
            ProfilePic->SetMainTexture(picture);
            ViewModel()->UpdateProfilePicCommand.Execute();
        }));
    AddDisposable(
        MainToggles->OnToggleEnabled.Subscribe(this, [this](const ToggleItem& item) { OnMainToggle(item.Name); }));
    // Lighting a kind ends in OnPortfolioKind, which in turn lights a content toggle and so leads
    // on to OnPortfolioContent.
    AddDisposable(PorfolioTypeToggles->OnToggleEnabled.Subscribe(
        this, [this](const ToggleItem& item) { OnPortfolioKind(item.Name); }));
    AddDisposable(PorfolioContainerToggles->OnToggleEnabled.Subscribe(
        this, [this](const ToggleItem& item) { OnPortfolioContent(item.Name); }));

    for (const auto& large : {PorfolioLandscape, PorfolioPortrait}) {
        // Closing only clears the selection; the watch on SelectedPortfolio then closes the views,
        // so the view model and the screen stay in step.
        large->OnCloseClicked = Weak(this, [this](const auto&) { ViewModel()->SelectedPortfolio = nullptr; });
        // Given once, so that each save tells once however often entries were opened.
        large->OnDownloadClicked =
            Weak(this, [this](const auto&) { ViewModel()->ShowAlert(AlertFactory::CreatePortfolioSavedAlert()); });
    }
}

void ProfilePanelView::ViewWillAppear(bool animated)
{
    NetworkViewController::ViewWillAppear(animated);
    ContactInfoPanel->SetActive(false);
}

void ProfilePanelView::ViewDidAppear(bool animated)
{
    NetworkViewController::ViewDidAppear(animated);
    // The depth is updated a turn after the panel has appeared; the panel may be gone by then,
    // hence the weak call.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this] {
        if (_downloadProgress)
            _downloadProgress->UpdatePanelDepth();
    }));
}

// Any status but success leaves the tabs and the texts untouched.
void ProfilePanelView::OnLoadStatusChanged(LoadingStatus status)
{
    if (status != LoadingStatus::SUCCESS)
        return;
    ShowProfileTexts();
    MainToggles->GetObject()->SetActive(true);
}

// Runs when the profile changes and again after a successful load, so it has to bear repeating.
// Without a profile nothing is touched. Texts that players write are escaped, so that markup in
// them shows as plain characters.
void ProfilePanelView::ShowProfileTexts()
{
    const auto profile = ViewModel()->UserProfile.Get();
    if (!profile)
        return;
    const bool isMe = ViewModel()->IsMe;
    ProfilePic->SetMainTexture({});
    ContactInfoLabel->SetText(Ui::StyledText::Escape(profile->contact_info));
    IDLabel->SetText(Ui::StyledText::Escape(profile->user_id));
    // Stays empty on the own profile; only another player's online status fills it below.
    StatusLabel->SetText("");
    if (isMe) {
        ContactPanelButton->GetObject()->SetActive(true);
        ContactEditButton->GetObject()->SetActive(true);
        ContactDescriptionLabel->GetObject()->SetActive(true);
    } else {
        ContactDescriptionLabel->GetObject()->SetActive(false);
        ContactEditButton->GetObject()->SetActive(false);
        // The contact button stays as it is, so another player's contact text can be read.
        StatusLabel->SetText(profile->OnlineStatus());
    }
    // The own empty box waits for the text being written; another player's says there is none.
    const bool noContact = !isMe && profile->contact_info.find_first_not_of(" \t\r\n") == std::string::npos;
    // The box and its empty notice are opposites. Text made only of spaces, tabs and line breaks
    // counts as none, since find_first_not_of then finds nothing.
    ContactInfoBox->SetActive(!noContact);
    EmptyContact->SetActive(noContact);
    UserNameLabel->SetText(Ui::StyledText::Escape(profile->user_display_name));
    UserDescriptionLabel->SetText(Ui::StyledText::Escape(profile->status_message));
    // Another player who wrote no description shows no empty box for it.
    UserDescriptionLabel->GetTransform()->Parent()->GetObject()->SetActive(isMe || !profile->status_message.empty());
    UserLevelLabel->SetText(profile->user_level);
    for (const auto& own :
         {YOULabel->GetObject(), UserNameEditButton->GetObject(), UserDescriptionEditButton->GetObject()})
        own->SetActive(isMe);
}

void ProfilePanelView::ShowSocialLoginToggle()
{
    // The first time, nothing is known of what the layout has switched on, so both go off; later
    // only the remembered one has to.
    if (_shownSocialToggle)
        _shownSocialToggle->SetActive(false);
    else
        for (const auto& toggle : {FBConnectedToggle, FBDisconnectedToggle})
            toggle->SetActive(false);
    _shownSocialToggle = ViewModel()->ConnectedFacebook ? FBConnectedToggle : FBDisconnectedToggle;
    _shownSocialToggle->SetActive(true);
}

// Repeated notices of the same state do no harm: after a false, the next true raises the panel,
// and further ones stop at the exchange.
void ProfilePanelView::OnEnabledChanged(bool enabled)
{
    SelfContainer->SetActive(enabled);
    if (!enabled) {
        _wasEnabled = false;
        return;
    }
    // Only a panel shown again is raised over what opened since.
    if (std::exchange(_wasEnabled, true))
        return;
    // What was moved, panels or widgets, decides which depths are normalized after the shift by
    // 1000.
    switch (Ui::ShiftDepths(GetObject(), 1000)) {
    case Ui::Shifted::Panels: Ui::NormalizePanelDepths(); break;
    case Ui::Shifted::Widgets: Ui::NormalizeWidgetDepths(GetObject()); break;
    case Ui::Shifted::Nothing: break;
    }
}

// The two tabs undo each other. Portfolio hides the download progress and the overlay and turns
// the dialog camera off; Profile, when it follows Portfolio, shows the overlay, runs the view
// model's Init again with the same parameter and brings the camera back.
void ProfilePanelView::OnMainToggle(const std::string& name)
{
    const auto panel = ViewModel();
    // Swapped before any return, so that the next call sees which tab was lit before it.
    const std::string previous = std::exchange(_mainTab, name);
    if (name == "Profile") {
        // The tab is also lit by itself when it first shows, which is no coming back.
        if (previous != "Portfolio")
            return;
        FigureOverlay->SetActive(true);
        if (!panel->UserProfile.Get())
            return;
        panel->Init(panel->Parameter());
        // While the avatar is still downloading, the camera is not turned on from here.
        if (!panel->IsDownloadingAvatar())
            TurnDialogCamera(true);
        return;
    }
    if (name != "Portfolio")
        return;
    panel->RemoveProfileChanged();
    panel->ProgressViewModel->HideDownlaodCommand.Execute();
    TurnDialogCamera(false);
    FigureOverlay->SetActive(false);
    // A visit starts at the first kind; OnPortfolioKind ignores it when it was also the last one
    // chosen.
    PorfolioTypeToggles->SetOn("Dress");
}

void ProfilePanelView::OnPortfolioKind(const std::string& name)
{
    // The same kind twice in a row is not loaded again; the exchange records the new one in the
    // same step.
    if (name == std::exchange(_lastClicked, name))
        return;
    const auto panel = ViewModel();
    // Pairs with PortfolioKinds by position, so both lists have to keep the same order and length:
    // "Shop" is index 1 and runs PortfolioBoutiqueCommand, with "NoBoutique" as its empty state.
    const Command* commands[] = {&panel->PortfolioDressupCommand, &panel->PortfolioBoutiqueCommand,
                                 &panel->PortfolioMakeupCommand, &panel->PortfolioDailyCommand,
                                 &panel->PortfolioClientCommand};
    for (size_t i = 0; i < std::size(PortfolioKinds); ++i) {
        if (name != PortfolioKinds[i].first)
            continue;
        // Comes first, because PorfolioList is read right after it: the list is handed to the
        // pager, and its being empty picks the content toggle.
        commands[i]->Execute();
        // The pager passes on a page of contests, and the view model takes it from there to update
        // the portfolio's elements.
        PageContainer->Init<Ptr<DB::UserContest>>(panel->PorfolioList,
                                                  Weak(this,
                                                       [this](std::vector<Ptr<DB::UserContest>> page) {
                                                           ViewModel()->UpdatePortfolioElement(std::move(page));
                                                       }),
                                                  0);
        PorfolioContainerToggles->SetOn(panel->PorfolioList.empty() ? PortfolioKinds[i].second : "HasPorfolio");
        return;
    }
}

void ProfilePanelView::OnPortfolioContent(const std::string& name)
{
    // The grid is laid out again when it becomes the content shown.
    if (name == "HasPorfolio") {
        if (const auto grid = HasPorfolioGrid->GetComponentInChildren<Ui::Layout>())
            grid->Reposition();
        return;
    }
    const auto panel = ViewModel();
    // The remaining names are empty states, and the text gives the reason: another player's empty
    // list, a level too low for contests, or simply no entries. Client entries do not hang on the
    // contest level, so "NoClient" skips that test.
    std::string text;
    if (!panel->IsMe)
        text = "No challenge entries yet.";
    else if (name != "NoClient" &&
             UserDataService::Instance()->UserData()->UserLevel < UserDataService::ContestUnlockLevel)
        // The level at which the contests do open: a fixed 9 had the player wait four levels past it.
        text = fmt::format("Challenges will be available from level {}.", UserDataService::ContestUnlockLevel);
    else
        text = "No Challenge results yet. Come join in!";
    EmptyPortfolioLabel->SetText(text);
}

// The selection drives the enlarged views: an entry opens the one that suits its picture's
// orientation, and no entry closes both, as either may be open.
void ProfilePanelView::OnSelectedPortfolioChanged()
{
    const auto entry = ViewModel()->SelectedPortfolio.Get();
    if (!entry) {
        PorfolioLandscape->Close();
        PorfolioPortrait->Close();
        return;
    }
    const auto large = entry->IsLandscape ? PorfolioLandscape : PorfolioPortrait;
    const bool ranked = entry->IsRanked();
    // The wording matches that of the cells: "Rank 3" with "Score 80%", or "Awaiting result" with
    // an empty score.
    large->Init(entry->Title, ranked ? fmt::format("Rank {}", entry->Rank) : "Awaiting result",
                ranked ? fmt::format("Score {}%", entry->Score) : "", entry->URL, entry->Contest);
}

// Name and description share one input and one bar, so _editType remembers which command the text
// goes to when it is submitted.
void ProfilePanelView::StartEdit(EditType type)
{
    _editType = type;
    const bool isName = type == EditType::NAME;
    // What the panel shows, which is what the player means to change.
    Input->SetText(isName ? UserNameLabel->PlainText() : UserDescriptionLabel->PlainText());
    Input->CharacterLimit = isName ? DynamoDBService::MAX_NAME_LIMIT : DynamoDBService::MAX_STATUS_MSG_LIMIT;
    Input->SetPlaceholder(isName ? "Enter a user name" : "Enter a status message");
    Input->Validate = [](const std::string& text, int index, char32_t c) {
        return FilterService::RemoveEmoji(text, index, c);
    };
    Input->SelectAllOnFocus = true;
    EditBar->SetActive(true);
    // Drops the handler of an edit that was opened but never submitted; otherwise both would run
    // and the text would be sent twice.
    Input->Submitted.Clear();
    Input->Submitted.Add(this, [this] {
        Input->Submitted.Clear();
        const std::string text = Input->Text();
        Input->SetFocused(false);
        EditBar->SetActive(false);
        if (_editType == EditType::DESCRIPTION)
            ViewModel()->EditDescriptionFinishCommand.Execute(text);
        else
            ViewModel()->EditNameFinishCommand.Execute(text);
    });
    // Focus comes last, once the text, limit, filter and handler are set, because SelectAllOnFocus
    // takes effect at that moment.
    Input->SetFocused(true);
}

void ProfilePanelView::EditContact()
{
    ContactInput->SelectAllOnFocus = true;
    // The handler added below stays attached after a submit, so clearing here keeps it to one
    // however often the editor is opened.
    ContactInput->Submitted.Clear();
    ContactInput->CharacterLimit = DynamoDBService::MAX_CONTACT_INFO_LIMIT;
    ContactInput->Validate = [](const std::string& text, int index, char32_t c) {
        return FilterService::RemoveEmoji(text, index, c);
    };
    // Starts from the stored profile and not from the label, whose text has been escaped. Without
    // a profile the box starts empty.
    const auto& own = DynamoDBService::MyUserProfile();
    ContactInput->SetText(own ? own->contact_info : std::string());
    ContactInput->SetPlaceholder("Enter your contact (optional)");
    ContactEditBar->SetActive(true);
    ContactInput->Submitted.Add(this, [this] {
        ContactInput->SetFocused(false);
        ContactEditBar->SetActive(false);
        // Runs before the label is written, which takes its text from the profile and so shows
        // what the command left there, not what was typed.
        ViewModel()->EditContactInfoFinishCommand.Execute(ContactInput->Text());
        if (const auto profile = ViewModel()->UserProfile.Get())
            ContactInfoLabel->SetText(Ui::StyledText::Escape(profile->contact_info));
    });
    ContactInput->SetFocused(true);
}

// The active flag decides the direction. Opening activates the object, then grows it from zero;
// closing shrinks it for 0.3 seconds and deactivates it only at the end, or the shrinking would
// not be seen.
void ProfilePanelView::ToggleProfileOptions()
{
    const auto transform = ProfileOptionEnabler->GetTransform();
    // Two tweens on one scale would pull against each other, so a running one is stopped first. A
    // tap halfway through opening therefore shrinks from the size reached.
    Tweens::Kill(transform);
    if (!ProfileOptionEnabler->IsActiveSelf()) {
        ProfileOptionEnabler->SetActive(true);
        transform->SetLocalScale(Vector3::Zero);
        Tweens::Scale(transform, 1, 0.3f);
        return;
    }
    Tweens::Scale(transform, 0, 0.3f).OnComplete(Weak(this, [this] { ProfileOptionEnabler->SetActive(false); }));
}

DESCRIBE(ProfileStatusElementView)
{
    Base<BaseCollectionViewCell<ProfileStatusElementViewModel>>();
    // IsCreated is left out, being state that Draw and its queued call pass between them.
    FIELDS(SimpleStatus, MultiStatus, TitleIcon, TitleLabel, InformationLabel, InfoIconObject, MultiTitleLabel,
           MultiInfoGrid, MultiInfoIconObject, InfomationTemplete, InfoGrid, btn);
}

DESCRIBE(PortfolioElementView)
{
    Base<BaseCollectionViewCell<PortfolioElementViewModel>>();
    FIELDS(LandscapeTexture, ProtraitTexture, LoadingIcon, CupIcon, TitleLabel, RankLabel, ScoreLabel, ShowURLBtn,
           TopLowReward, TopMidReward, TopHighReward);
}

DESCRIBE(ProfilePanelView)
{
    Base<BaseNetworkViewController<ProfilePanelViewModel>>();
    // Links the panel's type to its view by a plain string, so moving that view means changing the
    // path here too.
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ProfilePanelView"));
    FIELDS(SelfContainer, ProfileStatusList, PorfolioList, CloseButton, ConnectFacebookButton, UserNameEditButton,
           UserDescriptionEditButton, ContactPanelButton, CloseContactPanelButton, ContactEditButton,
           ProfileOptionButton, DisconnectFacebookButton, ClientButton, ProfileOptionEnabler, FBContainer,
           FBConnectedToggle, FBDisconnectedToggle, UserNameLabel, UserDescriptionLabel, YOULabel, UserLevelLabel,
           ContactInfoLabel, ContactDescriptionLabel, IDLabel, StatusLabel, EmptyPortfolioLabel, Input, ContactInput,
           EditBar, ContactEditBar, EditDoneButton, ContactDoneButton, ProfilePic, ContactInfoPanel, ContactInfoBox,
           EmptyContact, DownloadProgressPosition, DownloadNewVersionMsg, ProfileStatusTable, MainToggles,
           PorfolioContainerToggles, PorfolioTypeToggles, PageContainer, PorfolioLandscape, PorfolioPortrait,
           HasPorfolioGrid, VIPContainer, FigureOverlay, VIPLevel);
}
