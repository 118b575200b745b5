// The club's chat: messages received and sent, the history, likes and deletes, and shared looks.

#include "menu/statusbar/StatusBarViewModel.h"
#include "app/Setup.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Pose.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserData.h"
#include "features/clubs/ChatInfo.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubInfo.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/chat/ChatElementViewModel.h"
#include "features/dressup/DressupViewModel.h"
#include "menu/MainMenuViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Regex.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/VersionController.h"
#include "simulation/DialogCharacter.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

using Korrin::Services::QoxaGoogleAnalyticsService;
using Korrin::Services::QueuePopupState;
using Korrin::Services::StateService;

namespace {

// Falls back to 0 while there is no own profile, so events can be logged before it exists.
int OwnLevel()
{
    const auto& own = DynamoDBService::MyUserProfile();
    return own ? own->UserLevel() : 0;
}

void LogSocial(const std::string& action)
{
    QoxaGoogleAnalyticsService::Instance()->LogSocialWithLevelEvent(action, OwnLevel());
}

// Gives null both for a row of another type and for a chat row without a message, so the click
// handlers need a single test.
Ptr<ChatInfo> MessageOf(const Ptr<BaseViewModel>& row)
{
    const auto element = row.As<ChatElementViewModel>();
    return element ? element->ChatInfo.Get() : nullptr;
}

// With no version controller to ask, sharing outfits counts as enabled.
bool IsShareOutfitEnabled()
{
    const auto versions = BaseViewModel::VersionController();
    return !versions || versions->ShareOutfitEnabled();
}

}

// Without an own profile nothing counts as own, and OnGetMessage then treats each message as
// another member's.
bool StatusBarViewModel::IsOwn(const ChatInfo& info) const
{
    const auto& own = DynamoDBService::MyUserProfile();
    return own && info.UserId == own->user_id;
}

// Received, loaded and sent messages all get their rows here, so that each row reports its clicks
// to this view model.
Ptr<ChatElementViewModel> StatusBarViewModel::CreateChatElement(const Ptr<ChatInfo>& info)
{
    const auto row = New<ChatElementViewModel>();
    row->ChatInfo = info;
    row->OnChatLikeClickEvent.Add(this, &StatusBarViewModel::OnChatLikeClickEvent);
    row->OnChatDeleteClickEvent.Add(this, &StatusBarViewModel::OnChatDeleteClickEvent);
    row->OnChatClickEvent.Add(this, &StatusBarViewModel::OnChatClickEvent);
    row->StatusBarViewModel = Self(this);
    return row;
}

// Adds to the collection in place without notifying ChatList. That is left to createAction, which
// both callers build around ChatList.Notify().
void StatusBarViewModel::AppendRow(const Ptr<ChatInfo>& info, std::function<void()> createAction)
{
    const auto row = CreateChatElement(info);
    row->SetCreateAction(std::move(createAction));
    ChatList.Get()->Add(row);
}

// Handles a live message in two stages. Cases that return in the switch are finished there; those
// that break go on to the channel test, and then either become a new row or are matched to the row
// that was added when the player sent them.
void StatusBarViewModel::OnGetMessage(const Ptr<ChatInfo>& info)
{
    info->Print();
    const auto announce = Weak(this, [this] { ChatList.Notify(); });
    // Null when the list holds no such row, for example because OnClubHistory cut it off; the
    // callers then leave the rows as they are.
    const auto findRow = [this](const std::string& messageId) -> Ptr<ChatElementViewModel> {
        for (const auto& row : ChatList.Get()->Items())
            if (row->ChatInfo.Get() && row->ChatInfo->MessageId == messageId)
                return row;
        return nullptr;
    };
    switch (info->MessageType) {
    case ChatType::LEAVE_CLUB:
        // The player's own departure resets the chat instead of adding a row: the channel is
        // dropped while MyClubInfo still gives its id, then the status, the rows and the open
        // panels follow.
        if (IsOwn(*info)) {
            const auto club = ClubService();
            ChatService()->UnSubscribeChannel(club->MyClubInfo->ClubId);
            club->ClubStatus = ::ClubService::Status::NOCLUB;
            // Without this, the next club joined would be taken as already loaded and its history
            // would not be requested.
            IsLoadedHistory = false;
            ChatList = New<ChatRows>();
            GameController::Instance()->CloseClubPanels(false);
            CloseStatusBarPopups(true);
            return;
        }
        // Counts as unread just while the chat is closed; DoSocial sets the count back to 0 when
        // it opens the chat.
        if (!_isOpenChat)
            SocialNotifyCount = SocialNotifyCount + 1;
        AppendRow(info, announce);
        return;
    case ChatType::DELETE_MESSAGE:
        // The row stays in the list and is just marked, so the other rows keep their places.
        if (const auto row = findRow(info->MessageId))
            row->Removed = true;
        ChatList.Notify();
        return;
    case ChatType::LIKE_MESSAGE:
    case ChatType::UNLIKE_MESSAGE:
        if (const auto row = findRow(info->MessageId)) {
            // The message carries the full list of likes, so like and unlike share this path, and
            // applying the same message twice changes nothing more.
            row->ChatInfo->LikeList = info->LikeList;
            row->ChatInfo.Notify();
        }
        return;
    case ChatType::UPDATE_CLUB: return;
    case ChatType::CHANGE_LEADER:
        if (IsOwn(*info)) {
            GameController::Instance()->QueuePopupService->EnqueuePopupState(QueuePopupState::ChangeLeader);
            // Changes the local profile at once; the message itself still goes on to the tests
            // below.
            if (const auto& own = DynamoDBService::MyUserProfile())
                own->club_position = "Leader";
        }
        break;
    default: break;
    }
    // The rest counts only on the current club's channel.
    if (info->Channel != ChatService()->ClubChannelName(""))
        return;
    // An own message sent from here already has its row from AddToChatListImmediately, so adding
    // another would show it twice. While the player isn't JOINNED, own messages get a row too.
    if (!IsOwn(*info) || ClubService()->ClubStatus != ::ClubService::Status::JOINNED) {
        if (!_isOpenChat)
            SocialNotifyCount = SocialNotifyCount + 1;
        // Whether the chat is open is tested when the create action runs, not when the message
        // arrives. With the chat closed, the notification is put in OnOpenedChatWindow. Both
        // callbacks are weak, as this view model may be gone by then.
        AppendRow(info, Weak(this, [this] {
                      if (_isOpenChat)
                          ChatList.Notify();
                      else
                          OnOpenedChatWindow.push_back(Weak(this, [this] { ChatList.Notify(); }));
                  }));
        return;
    }
    // The echo of an own message ends its sending state.
    for (const auto& row : ChatList.Get()->Items())
        if (row->ChatInfo.Get() && row->ChatInfo->MessageId == info->MessageId) {
            // Undoes the Execute(true) of AddToChatListImmediately. The match is by MessageId; if
            // no row has it, nothing changes.
            row->ShowSendingCommand().Execute(false);
            return;
        }
}

// Builds the rows the first time and skips that on later calls, but checks the subscription each
// time. Subscribing comes after the rows are in place, because a live message added earlier would
// be lost when ChatList is replaced.
void StatusBarViewModel::OnClubHistory(LoadingStatus, std::vector<Ptr<ChatInfo>> history)
{
    if (!IsLoadedHistory) {
        std::vector<Ptr<ChatInfo>> kept;
        // Drops null entries and the types that OnGetMessage applies to existing rows or ignores,
        // as they have no row of their own.
        for (const auto& message : history)
            if (message && message->MessageType != ChatType::LIKE_MESSAGE &&
                message->MessageType != ChatType::UNLIKE_MESSAGE && message->MessageType != ChatType::UPDATE_CLUB &&
                message->MessageType != ChatType::DELETE_MESSAGE)
                kept.push_back(message);
        // Keeps the end of the list: with a limit of 50, 60 kept messages would lose their first
        // 10. The size test also keeps the subtraction from reaching before the beginning.
        if (kept.size() > MaxHistoryRows)
            kept.erase(kept.begin(), kept.end() - MaxHistoryRows);
        // Filled before it is assigned, so ChatList changes once, with all rows present.
        const auto rows = New<ChatRows>();
        for (const auto& message : kept)
            rows->Add(CreateChatElement(message));
        ChatList = rows;
        IsLoadedHistory = true;
    }
    const auto chat = ChatService();
    const auto club = ClubService()->MyClubInfo.Get();
    // Several paths subscribe to the club's channel; each asks first, so that a message isn't
    // delivered twice.
    if (!chat->IsSubscribed(club ? club->ClubId : std::string()))
        chat->SubscribeClubChannel(Weak(this, &StatusBarViewModel::OnGetMessage));
}

// Brings the chat in line with the connection and the club. Connected without a club, it listens
// to the clubs the player asked to join; connected as a member, it loads the history or renews the
// subscription; disconnected, it closes the panels. It may run repeatedly, since each step checks
// what is already done.
void StatusBarViewModel::OnClubInfoChanged()
{
    const auto chat = ChatService();
    const auto club = ClubService();
    Log::Info("OnClubInfoChanged\nIsConnected: {}\nClubStatus: {}\nIsLoadedHistory Loaded: {}\n",
              chat->IsConnected.Get(), static_cast<int>(club->ClubStatus), IsLoadedHistory);
    const auto& own = DynamoDBService::MyUserProfile();
    if (chat->IsConnected) {
        QoxaGoogleAnalyticsService::Instance()->LogGameActionEvent("Social_Connect_RealtimeFramework", OwnLevel());
        if (club->ClubStatus != ::ClubService::Status::JOINNED) {
            // The entry "none" is a placeholder and not a channel to listen to.
            if (own)
                for (const std::string& id : own->request_club_ids)
                    if (id != "none" && !chat->IsSubscribed(id))
                        chat->SubscribeChannel(id, Weak(this, &StatusBarViewModel::OnRequestingClubJoined));
        } else {
            ClubContainer->HasClub = true;
            ClubContainer.Notify();
            if (IsLoadedHistory) {
                if (!chat->IsSubscribed(club->MyClubInfo->ClubId))
                    chat->SubscribeClubChannel(Weak(this, &StatusBarViewModel::OnGetMessage));
            } else {
                // The subscription isn't made here but in OnClubHistory, once the rows exist.
                club->GetClubChatHistory(club->MyClubInfo->ClubId, Weak(this, &StatusBarViewModel::OnClubHistory));
            }
            ClubInfo = club->MyClubInfo.Get();
        }
    } else {
        // Makes the next connection fetch the history again, which brings in messages sent in
        // between.
        IsLoadedHistory = false;
        GameController::Instance()->CloseClubPanels(true);
        CloseStatusBarPopups(true);
    }
    // Runs until it has once met a real profile: while the id is missing or still "none" or
    // "UserId", the flag stays false and a later call tries again.
    if (!IsUpdatedUserLevel && own && own->user_id != "none" && own->user_id != "UserId") {
        const int level = UserDataService()->UserData()->UserLevel;
        if (own->UserLevel() != level) {
            // The profile keeps the level as text, so level 7 is written as "7".
            own->user_level = fmt::format("{}", level);
            DynamoDBService::UpdateUserLevel();
        }
        IsUpdatedUserLevel = true;
    }
}

// Listens on the channels of clubs the player has asked to join. Acceptance and rejection both
// drop all channels, save the club id and register with the social service again; acceptance also
// closes the panels and queues a popup. Other messages are just printed.
void StatusBarViewModel::OnRequestingClubJoined(const Ptr<ChatInfo>& message)
{
    if (message->MessageType == ChatType::JOIN_CLUB && IsOwn(*message)) {
        ChatService()->UnSubscribeAllChannel();
        ::ClubService::SaveClubId(message->ClubId());
        Setup::RegisterSocialMediaService([](LoadingStatus) {
            // Captures nothing and looks up the status bar through the controller, because
            // registration may end after this view model is gone.
            const auto game = GameController::Instance();
            game->CloseClubPanels(true);
            if (game->StatusBarViewModel)
                game->StatusBarViewModel->CloseStatusBarPopups(true);
            game->QueuePopupService->EnqueuePopupState(QueuePopupState::JoinClub);
        });
        return;
    }
    if (message->MessageType == ChatType::UPDATE_CLUB && message->IsRejectJoinClub) {
        ChatService()->UnSubscribeAllChannel();
        ::ClubService::SaveClubId(message->ClubId());
        Setup::RegisterSocialMediaService({});
        return;
    }
    message->Print();
}

std::string StatusBarViewModel::CleanChatText(const std::string& message)
{
    if (Strings::Trim(message).empty())
        return {};
    // Removes a character outside the set together with the colons after it. A colon is itself
    // outside the set, so "a::b" becomes "ab" and "@:" becomes empty, while "ok: go" stays, since
    // its single colon follows a letter.
    static const Regex disallowedBeforeColons(R"([^\w\s.!,()#$=%&*?^_-]:+)");
    return disallowedBeforeColons.Replace(message, "");
}

void StatusBarViewModel::DoSendChatMessage(std::string message)
{
    message = CleanChatText(message);
    // Tested after cleaning, so text such as "@:" that leaves nothing is dropped as well as blank
    // text.
    if (message.empty())
        return;
    Log::Info("Try Send MSG: {}", message);
    LogSocial("Chat");
    const auto sent = ChatService()->SendMessage(DynamoDBService::MyUserProfile(), message);
    // Unescaped before it becomes a row, so that the list shows readable text.
    sent->UnescapeDataString();
    AddToChatListImmediately(CreateChatElement(sent));
}

// Shows the message before the service has confirmed it. The row stays in its sending state until
// OnGetMessage receives the same MessageId.
void StatusBarViewModel::AddToChatListImmediately(const Ptr<ChatElementViewModel>& row)
{
    ChatList.Get()->Add(row);
    row->ShowSendingCommand().Execute(true);
    ChatList.Notify();
    IsResetChatList = true;
}

// Splits from the end: "x;;y;;a.png;;b.png" gives "x;;y", "a.png" and "b.png". With fewer than two
// separators the whole string is the text and both paths are empty.
std::array<std::string, 3> StatusBarViewModel::SplitShareBoutique(const std::string& paths)
{
    // The text is what the player typed and may hold the separator itself; the two paths never do.
    const auto last = paths.rfind(";;");
    // Starting at last - 2 keeps the two separators from overlapping. The test for last < 2 comes
    // first because the unsigned subtraction would wrap and search the whole string.
    const auto before = last == std::string::npos || last < 2 ? std::string::npos : paths.rfind(";;", last - 2);
    if (last == std::string::npos || before == std::string::npos)
        return {paths, "", ""};
    return {paths.substr(0, before), paths.substr(before + 2, last - before - 2), paths.substr(last + 2)};
}

void StatusBarViewModel::ShareBoutique(std::string paths)
{
    const auto [text, picture, thumbnail] = SplitShareBoutique(paths);
    const auto sent = ChatService()->SendShareBoutiqueMessage(text, picture, thumbnail);
    sent->UnescapeDataString();
    AddToChatListImmediately(CreateChatElement(sent));
}

void StatusBarViewModel::ShareOutfit(std::string parts)
{
    // Same format as a boutique, but the second part is the background and the third the picture.
    const auto [text, background, picture] = SplitShareBoutique(parts);
    DoShareOutfit(text, background, picture);
}

// An empty bgTexture marks a look shared from a challenge and chooses the analytics event.
void StatusBarViewModel::DoShareOutfit(const std::string& msg, const std::string& bgTexture, const std::string& url)
{
    LogSocial(bgTexture.empty() ? "Share_Outfit_from_Challenge" : "Share_Outfit_from_Dressup");
    const auto player = UserDataService();
    // Expression and pose are read from character 1. If the character or either of them is
    // missing, the face path is asked for id 0 and the body path for the idle animation.
    const auto character = player->GetUserCharacterByCharacterId(1);
    const auto expression = character ? player->GetUserCharacterEquippedExpression(character) : nullptr;
    const auto pose = character ? player->GetUserCharacterEquippedPose(character) : nullptr;
    const std::string facePath =
        Korrin::Services::AssetVornService::GetAnimationPath(expression ? expression->FaceAnimationAssetId : 0);
    const std::string bodyPath = Korrin::Services::AssetVornService::GetAnimationPath(
        pose ? pose->BodyAnimationAssetId : Korrin::Services::DialogCharacter::IdleBodyAnimationAssetId);
    const auto menu = MainMenuViewModel();
    const auto dressup = menu ? menu->DressupViewModel.Get() : nullptr;
    // The picture travels as a list with one entry, and ShowOutfit takes an OutfitList of one as
    // an image to load. Without a dress-up screen the zoom is 0.
    const auto sent = ChatService()->SendShareOutFitMessage("1", {url}, msg, facePath, bodyPath,
                                                            dressup ? dressup->ZoomLevel.Get() : 0, bgTexture);
    sent->UnescapeDataString();
    AddToChatListImmediately(CreateChatElement(sent));
    SocialCommand.Execute();
}

// Toggles the player's id in the message's own LikeList, so the row shows the change without
// waiting for the service.
void StatusBarViewModel::OnChatLikeClickEvent(const Ptr<::BaseViewModel>& row)
{
    const auto element = row.As<ChatElementViewModel>();
    const auto message = MessageOf(row);
    const auto& own = DynamoDBService::MyUserProfile();
    if (!message || !own)
        return;
    if (message->IsLiked())
        std::erase(message->LikeList, own->user_id);
    else
        message->LikeList.push_back(own->user_id);
    // Sent after the list has changed, because receivers replace their whole list with the one in
    // the message.
    ChatService()->SendLikeMessage(*message);
    element->ChatInfo.Notify();
}

// Leaves the row alone; it is marked as removed when the DELETE_MESSAGE comes back through
// OnGetMessage.
void StatusBarViewModel::OnChatDeleteClickEvent(const Ptr<::BaseViewModel>& row)
{
    if (const auto message = MessageOf(row))
        ChatService()->SendDeleteMessage(*message);
}

void StatusBarViewModel::OnChatClickEvent(const Ptr<::BaseViewModel>& row)
{
    const auto message = MessageOf(row);
    if (!message)
        return;
    // Clicks on other types do nothing, nor do clicks on outfits while sharing them is disabled.
    if (message->MessageType == ChatType::BOUTIQUE_MESSAGE)
        ShowBoutique(message);
    else if (message->MessageType == ChatType::OUTFIT_MESSAGE && IsShareOutfitEnabled())
        ShowOutfit(message->CharacterId, message);
}

// Needs MyClubInfo to be set. The selected club and the request flag are written before the popup
// is queued, so that it can find them, and the chat is closed before the popup state begins.
void StatusBarViewModel::DoInfo(bool selectClubRequest)
{
    OnOpenPopup.Raise();
    const auto club = ClubService();
    club->SelectedClubId = club->MyClubInfo->ClubId;
    const auto game = GameController::Instance();
    game->SelectClubRequest = selectClubRequest;
    game->QueuePopupService->EnqueuePopupState(QueuePopupState::ClubInfo);
    ChatCloseCommand.Execute(true);
    StateService::Instance()->GoToPopupState();
}
