/*
 * Draws one club from its view model and decides which buttons and menus the player sees. Watched
 * properties call the matching handler, and a finished load or an appearance repeats some of those
 * calls. The tab toggles and the scroll view write to the view model, and the change comes round
 * through the watches. TargetEditProfile drives the menu for one member: setting it opens the menu
 * beside that row, and null closes it. ViewWillAppear hides the buttons that depend on the
 * player's role, so OnClubChanged has to run after it to show the right ones.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/clubs/ClubInfoPanelViewModel.h"
#include "features/clubs/ClubJoinRequests.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/FilterService.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "kits/widgets/Widget.h"
#include "kits/widgets/text/Markup.h"
#include "runtime/reflection/Describe.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseNetworkViewController.h"

/// One club, its members and its join requests; for the own club the member's and the leader's menus.
class ClubInfoPanelView : public BaseNetworkViewController<ClubInfoPanelViewModel>, public IBnxModalVantorView {
public:
    using Panel = ClubInfoPanelViewModel;

    Handle<ViewKit::UICollectionView> MemberList, RequestList;
    Handle<Ui::Button> BtnClose, BtnBack, BtnJoin, BtnRequest, BtnInfo, BtnMemberOptionClub, BtnLeaderEdit,
        BtnLeaveClub, BtnEditTitle, BtnKick, BtnMakeLeader, BtnAccept, BtnDeny;
    Handle<Ui::Label> ClubName, ClubMember, ClubDescription, ClubId, ClubPoint, RequestingCount, ListLabel;
    Handle<Ui::Toggle> MEMBER, REQUEST;
    // MemberOptionEnabler is the menu opened by BtnMemberOptionClub; OptionEnabler is the one for
    // the member in TargetEditProfile.
    Handle<SceneObject> MemberOptionEnabler, CPContainer, OptionEnabler, RequestingContainer, PendingObject, MemberView,
        RequestView, Frame;
    // Takes a member's new title; StartTitleEntry shows it and the next change of target hides it.
    Handle<Ui::InputField> Input;
    Handle<Ui::ScrollView> MemberPanel;
    /// The club's crest; every club has the same one.
    Handle<Ui::Sprite> ClubIcon;

    void ViewWillAppear(bool animated) override
    {
        NetworkViewController::ViewWillAppear(animated);
        SetBlockArea(Frame, 0, 0, 0, -70);
        // An empty PreviousState means there is no popup to go back to.
        BtnBack->GetObject()->SetActive(!ViewModel()->Parameter.PreviousState.empty());
        // Which of these applies depends on the club and the player's role, so they stay hidden
        // until OnClubChanged has looked at both.
        for (const auto& button : {BtnMemberOptionClub, BtnLeaderEdit, BtnJoin, BtnRequest})
            button->GetObject()->SetActive(false);
        OptionEnabler->SetActive(false);
        CPContainer->SetActive(false);
    }

    void ViewDidAppear(bool animated) override
    {
        NetworkViewController::ViewDidAppear(animated);
        // ViewWillAppear has hidden the role buttons even if the club was already known; this
        // brings back the ones that apply.
        OnClubChanged();
    }

protected:
    void OnLoadStatusChanged(LoadingStatus status) override
    {
        // Other statuses leave the last contents in place, so a reload doesn't blank the panel.
        if (status != LoadingStatus::SUCCESS)
            return;
        OnTabChanged();
        OnClubChanged();
    }

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(BtnBack, &Panel::BackClickedCommand);
        set.Click(BtnClose, &Panel::CloseCommand);
        set.Click(BtnInfo, &Panel::ClubPointClickedCommand);
        set.Click(BtnLeaveClub, &Panel::LeaveClubCommand);
        set.Click(BtnJoin, &Panel::JoinClickedCommand);
        set.Click(BtnRequest, &Panel::RequestingClickedCommand);
        set.Click(BtnLeaderEdit, &Panel::ClubInfoEditCommand);
        set.Click(BtnKick, &Panel::KickCommand);
        set.Click(BtnMakeLeader, &Panel::MakeLeaderCommand);
        set.Click(BtnAccept, &Panel::AcceptCommand);
        set.Click(BtnDeny, &Panel::DenyCommand);
        set.Items(MemberList, &Panel::ClubMemberList);
        set.Items(RequestList, &Panel::ClubRequestList);
        set.Watch(this, &ClubInfoPanelView::OnTabChanged, &Panel::ClubInfoTab);
        set.Watch(this, &ClubInfoPanelView::OnClubChanged, &Panel::ClubInfo);
        set.Watch(this, &ClubInfoPanelView::OnTargetChanged, &Panel::TargetEditProfile);
        set.Watch(this, &ClubInfoPanelView::OnRequestListChanged, &Panel::ClubRequestList);
        set.Active(PendingObject, &Panel::IsPending);

        // Inverts the present state, so a second press closes the menu.
        BtnMemberOptionClub->Clicked.Add(this, [this] { SetMemberOptionBtn(!MemberOptionEnabler->IsActiveSelf()); });
        BtnEditTitle->Clicked.Add(this, &ClubInfoPanelView::StartTitleEntry);
        // The menu stands at the height its button had when pressed, so it closes once the list
        // scrolls and the row moves away. The check leaves the property alone while no member is
        // targeted.
        MemberPanel->ValueChanged.Add(this, [this](Vector2) {
            if (ViewModel()->TargetEditProfile.Get())
                ViewModel()->TargetEditProfile = nullptr;
        });
        // The handler outlives the loop, so it holds its own copy of the tab.
        for (const auto& tab : {MEMBER, REQUEST})
            tab->Changed.Add(this, [this, tab](bool on) {
                // A change of tab can notify both toggles; the one going off is ignored, so the
                // command runs for the newly chosen tab.
                if (!on)
                    return;
                ViewModel()->ClubInfoTabCommand.Execute(
                    static_cast<int>(tab == MEMBER ? ClubInfoTab::MEMBER : ClubInfoTab::REQUEST));
                // Open menus don't carry over to the other tab.
                SetMemberOptionBtn(false);
                ViewModel()->TargetEditProfile = nullptr;
            });
        Input->Submitted.Add(this, [this] { ViewModel()->EditTitleCommand.Execute(Input->Text()); });
        // Brings the widgets into line with the present values, without waiting for a first
        // change.
        OnTabChanged();
        OnRequestListChanged();
    }

    // Compares ids and not pointers, so a separate object for the same club still counts as the
    // own one. False while no club is set.
    bool IsOwnClub() const
    {
        const auto& club = ViewModel()->ClubInfo.Get();
        return club && club->ClubId == BaseViewModel::ClubService()->MyClubInfo->ClubId;
    }

    // Follows the view model, so a tab changed there and not by a press also moves the toggle.
    // ListLabel belongs to the requests and hides along with them.
    void OnTabChanged()
    {
        SetMemberOptionBtn(false);
        const bool requests = ViewModel()->ClubInfoTab == ClubInfoTab::REQUEST;
        (requests ? REQUEST : MEMBER)->SetOn(true);
        MemberView->SetActive(!requests);
        RequestView->SetActive(requests);
        ListLabel->GetObject()->SetActive(requests);
    }

    void OnClubChanged()
    {
        SetMemberOptionBtn(false);
        const auto& club = ViewModel()->ClubInfo.Get();
        if (!club)
            return;
        ClubName->SetText(Ui::StyledText::Escape(club->ClubDisplayName));
        ClubMember->SetText(Ui::StyledText::Escape(club->ClubMember + "/" + club->ClubMaxMember));
        ClubDescription->SetText(Ui::StyledText::Escape(club->ClubDescription));
        ClubId->SetText("Club ID:" + Ui::StyledText::Escape(club->ClubId));
        ClubPoint->SetText(Ui::StyledText::Escape(club->ClubPoint));
        const bool own = IsOwnClub();
        const bool isLeader = DynamoDBService::MyUserProfile()->IsLeader();
        // In the own club the leader gets the editor button and other members the option button.
        // The player can't ask to join it, so canAsk is false below and both join buttons are
        // hidden.
        if (own) {
            BtnMemberOptionClub->GetObject()->SetActive(!isLeader);
            BtnLeaderEdit->GetObject()->SetActive(isLeader);
        }
        // Another club can be asked to join, by a player of the level for it.
        const bool canAsk = !own && Panel::CanJoinClub();
        // When the player can ask, one of the two shows: BtnJoin before a request and BtnRequest
        // after it.
        const bool requested = ClubJoinRequests::IsRequested(*club);
        BtnJoin->GetObject()->SetActive(canAsk && !requested);
        BtnRequest->GetObject()->SetActive(canAsk && requested);
    }

    void OnRequestListChanged()
    {
        const int count = ViewModel()->RequestCount();
        // The counter is for members: with three requests a member sees 3, while a visitor sees no
        // counter. ListLabel carries text just for an empty list.
        RequestingContainer->SetActive(count > 0 && ViewModel()->IsMember);
        RequestingCount->SetText(std::to_string(count));
        ListLabel->SetText(count > 0 ? "" : " No current request");
    }

    // Opens the title input for the targeted member, filled with the present title and selected on
    // focus, so that typing replaces it. Without a target or its profile, the input keeps the text
    // it had.
    void StartTitleEntry()
    {
        Input->SelectAllOnFocus = true;
        Input->CharacterLimit = DynamoDBService::MAX_MEMBER_TITLE_LIMIT;
        Input->Validate = [](const std::string& text, int index, char32_t c) {
            return FilterService::RemoveEmoji(text, index, c);
        };
        if (const auto& row = ViewModel()->TargetEditProfile.Get(); row && row->Profile.Get())
            Input->SetText(row->Profile->club_title);
        Input->GetObject()->SetActive(true);
        Input->SetFocused(true);
    }

    void OnTargetChanged()
    {
        const auto& row = ViewModel()->TargetEditProfile.Get();
        const bool targeted = row != nullptr;
        // A leader can't be kicked or made leader again, so a leader's row offers just the title
        // button, while another member's offers all three.
        const bool onLeader = targeted && row->Profile.Get() && row->Profile->IsLeader();
        BtnEditTitle->GetObject()->SetActive(targeted);
        BtnKick->GetObject()->SetActive(targeted && !onLeader);
        BtnMakeLeader->GetObject()->SetActive(targeted && !onLeader);
        BtnAccept->GetObject()->SetActive(false);
        BtnDeny->GetObject()->SetActive(false);
        // A title being typed for the former target isn't carried over to the next one.
        Input->GetObject()->SetActive(false);
        OptionEnabler->SetActive(targeted);
        // The menu stands beside the option button that was pressed, at its height.
        const auto menu = OptionEnabler->GetComponent<Ui::Widget>();
        if (!targeted || !menu)
            return;
        // Lets the newly shown menu settle its layout first, so that this doesn't shift it after
        // the position is set.
        menu->UpdateNow();
        const auto transform = OptionEnabler->GetTransform();
        // Takes the height alone from the button; the other coordinates stay. A menu at (2, 5, 0)
        // with a button at height 3 moves to (2, 3, 0).
        transform->SetPosition(transform->Position().WithY(row->EditButtonPosition.Y));
    }

    // Opens or closes the menu and not the button, which stays visible so that the menu can be
    // closed again.
    void SetMemberOptionBtn(bool enable) { MemberOptionEnabler->SetActive(enable); }
};

// All the handles of the class are listed here, so one added there belongs in this list as well.
DESCRIBE(ClubInfoPanelView)
{
    Base<BaseNetworkViewController<ClubInfoPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ClubInfoPanelView"));
    FIELDS(MemberList, RequestList, BtnClose, BtnBack, BtnJoin, BtnRequest, BtnInfo, BtnMemberOptionClub, BtnLeaderEdit,
           BtnLeaveClub, BtnEditTitle, BtnKick, BtnMakeLeader, BtnAccept, BtnDeny, ClubName, ClubMember,
           ClubDescription, ClubId, ClubPoint, RequestingCount, ListLabel, MEMBER, REQUEST, MemberOptionEnabler,
           CPContainer, OptionEnabler, RequestingContainer, PendingObject, MemberView, RequestView, Frame, Input,
           MemberPanel, ClubIcon);
}
