/*
 * Answers whether the player may join a listed club or has asked to, and passes the element's
 * commands on to the panel's callback and to ClubJoinRequests.
 */
#include "features/clubs/ClubElementViewModel.h"

#include "data/economy/GeneralConfig.h"
#include "data/user/UserData.h"
#include "features/clubs/ClubJoinRequests.h"
#include "player/UserDataService.h"
#include "runtime/text/Parse.h"
#include "ui/framework/interaction/AlertFactory.h"

bool ClubElementViewModel::CanJoinClub()
{
    const auto data = UserDataService();
    // A level setting that is no number lets nobody join, rather than everybody.
    const auto level = TryParseInt(data->GetGeneralConfigValue(DB::GeneralConfigType::SocialJoinClubLevel));
    return level && data->UserData()->UserLevel >= *level;
}

bool ClubElementViewModel::IsRequested() const
{
    // False as well while no club is set.
    return ClubInfo.Get() && ClubJoinRequests::IsRequested(*ClubInfo.Get());
}

void ClubElementViewModel::DoShowClub()
{
    if (OnShowClub)
        OnShowClub(Self(this));
}

void ClubElementViewModel::DoJoinRequest()
{
    ClubJoinRequests::AskToJoin(this);
}

void ClubElementViewModel::DoResquestCancel()
{
    ClubJoinRequests::TakeBackRequest(this);
}
