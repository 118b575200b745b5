#include "data/economy/VIPLevelConfig.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/ProfileElementViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/text/Markup.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

/// A member or a join request: the player's name, title, status, level and VIP level, with the leader's buttons.
class ProfileElementView : public BaseCollectionViewCell<ProfileElementViewModel> {
public:
    using Row = ProfileElementViewModel;

    Handle<Ui::Label> StatusMessage, Name, Title, level, OnlineStatus, OnlineStatus2, VIPLevel;
    Handle<Ui::Sprite> LeaderIcon;
    Handle<Ui::Button> BtnView, BtnOption, BtnAccept, BtnDeny;
    Handle<SceneObject> MemeberContainer, RequestContainer, VIPContainer;

private:
    void Bind(BindingSet<Row>& set) override
    {
        set.Click(BtnView, &Row::ViewProfileClickedCommand);
        set.Click(BtnAccept, &Row::AcceptClickedCommand);
        set.Click(BtnDeny, &Row::DenyClickedCommand);
        BtnOption->Clicked.Add(
            this, [this] { ViewModel()->EditCommand.Execute(Value::From(BtnOption->GetTransform()->Position())); });
        set.Watch(this, &ProfileElementView::OnRemoved, &Row::Removed);
        set.Watch(this, &ProfileElementView::Fill, &Row::Profile);
        Fill();
    }

    void OnRemoved()
    {
        // Out of sight and out of the layout at once; the list lets go of the cell with its row.
        if (ViewModel()->Removed)
            GetObject()->SetActive(false);
    }

    void Fill()
    {
        const auto& row = *ViewModel();
        const auto& profile = row.Profile.Get();
        if (!profile)
            return;
        MemeberContainer->SetActive(!row.IsRequest);
        const bool ownClub = row.ClubInfo && row.ClubInfo->ClubId == BaseViewModel::ClubService()->MyClubInfo->ClubId;
        const bool playerLeads = ownClub && DynamoDBService::MyUserProfile()->IsLeader();
        BtnOption->GetObject()->SetActive(playerLeads);
        RequestContainer->SetActive(row.IsRequest && playerLeads);
        profile->Print();
        Name->SetText(Ui::StyledText::Escape(profile->user_display_name));
        Title->SetText(Ui::StyledText::Escape(profile->club_title));
        // A status longer than the row ends in "..." in place of its last four shown characters.
        StatusMessage->SetTextCut(Ui::StyledText::Escape(profile->status_message), 4);
        level->SetText(profile->user_level);
        OnlineStatus->SetText(profile->OnlineStatus());
        OnlineStatus2->SetText(profile->OnlineStatus());
        LeaderIcon->GetObject()->SetActive(profile->IsLeader());

        // A level that is no number shows no VIP mark; one above the game's table shows its top level.
        const auto vipLevel = TryParseInt(profile->vip_level);
        const auto vip = vipLevel ? BaseViewModel::UserDataService()->GetVIPLevelConfig(*vipLevel) : nullptr;
        VIPContainer->SetActive(vip && vip->VipLevel > 0);
        if (vip)
            VIPLevel->SetText(vip->DisplayName);
    }
};

DESCRIBE(ProfileElementView)
{
    Base<BaseCollectionViewCell<ProfileElementViewModel>>();
    FIELDS(StatusMessage, Name, Title, level, OnlineStatus, OnlineStatus2, VIPLevel, LeaderIcon, BtnView, BtnOption,
           BtnAccept, BtnDeny, MemeberContainer, RequestContainer, VIPContainer);
}
