/*
 * Builds the club chat's messages, names the channel of a club and hands what arrives to the
 * handler kept for that channel. On the way out, a method fills a ChatInfo, passes it to Send and
 * returns it to its caller; PublishSingleMsg is a separate step that stamps channel and time and
 * gives the JSON. On the way in, text enters at OnClubMessageReceived. Handlers are keyed by the
 * full channel name, so subscribing and unsubscribing put a club id through ClubChannelName first.
 * The ortc_ methods turn the messaging client's events into counters, lists and callbacks.
 */
#include "features/clubs/ChatService.h"

#include "features/clubs/ChatInfo.h"
#include "features/clubs/ClubService.h"
#include "foundation/config/ApplicationDetails.h"
#include "runtime/Log.h"
#include "runtime/formats/Encodings.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"

#include <algorithm>

namespace {

// Empty while there are no current details; a channel name built then starts with the bare "_".
std::string AppCode()
{
    const auto details = Vessa::ApplicationDetails::CurrentDetails();
    return details ? details->AppCode : std::string();
}

// Spares the callers a null check: until a profile is there, they read a default-built
// placeholder. The result is a reference, so copy what must outlast the current profile.
const UserProfile& OwnProfile()
{
    static const UserProfile placeholder;
    const auto& own = DynamoDBService::MyUserProfile();
    return own ? *own : placeholder;
}

}

ChatService::ChatService(Ptr<::ClubService> clubService) : _ClubService(std::move(clubService))
{
    if (!_ClubService)
        _ClubService = ClubService::Create();
}

Ptr<ChatService> ChatService::Create()
{
    return Factory ? Factory() : New<ChatService>();
}

void ChatService::Connect(const std::string&) {}

void ChatService::Disconnect() {}

// Empty without a club service or a current club, and read afresh at each call, so the answer
// follows the player from club to club.
std::string ChatService::CurrentClubId() const
{
    const auto club = _ClubService ? _ClubService->MyClubInfo.Get() : nullptr;
    return club ? club->ClubId : std::string();
}

std::string ChatService::ClubChannelName(const std::string& clubId) const
{
    const std::string code = AppCode();
    // Lets ids and finished names share one parameter. With the code "APP", "42" becomes "APP_42",
    // while "APP_42" comes back unchanged instead of growing to "APP_APP_42".
    // UnSubscribeAllChannel relies on this when it passes whole channel names.
    if (Strings::Contains(clubId, code + "_"))
        return clubId;
    return fmt::format("{}_{}", code, clubId.empty() ? CurrentClubId() : clubId);
}

bool ChatService::IsSubscribing(const std::string& channel) const
{
    return std::ranges::find(_SubscribingChannel, channel) != _SubscribingChannel.end();
}

// Registers the handler under the channel's name; SubscribedChannels is left alone here, since
// that list is filled by ortc_OnSubscribed when the client confirms.
void ChatService::SubscribeChannel(const std::string& clubId, OnReceiveDelegate handler)
{
    const std::string channel = ClubChannelName(clubId);
    if (IsSubscribing(channel)) {
        Log::Info("Subscribing: {}", channel);
        return;
    }
    Log::Info("SubscribeChannel: {}", channel);
    OnMessageCallBack.insert_or_assign(channel, std::move(handler));
}

void ChatService::SubscribeClubChannel(OnReceiveDelegate handler)
{
    SubscribeChannel(CurrentClubId(), std::move(handler));
}

// An empty id means the club that is current now, so after a change of club the old one must be
// named by its id. Drops the message handler at once; the entry in SubscribedChannels stays until
// ortc_OnUnsubscribed, and the handlers in OnJoinClub and OnLeaveClub are untouched.
void ChatService::UnSubscribeChannel(const std::string& clubId)
{
    Log::Warning("remove: {}", clubId);
    const std::string channel = ClubChannelName(clubId);
    if (OnMessageCallBack.erase(channel) > 0)
        Log::Warning("removed: {}", channel);
    std::erase(_SubscribingChannel, channel);
}

void ChatService::UnSubscribeAllChannel()
{
    // A copy, since the handlers may be what is being raised.
    for (const std::string& channel : std::vector(SubscribedChannels))
        UnSubscribeChannel(channel);
    // The loop covers confirmed channels; this also drops handlers whose channel was not confirmed
    // yet.
    OnMessageCallBack = {};
}

// Joins club id, user id and a time stamp without separators. The stamp is the seconds since the
// default DateTime with the point taken out, so 63.5 seconds give "635". Two calls that read the
// same clock value for the same club and user give the same id.
std::string ChatService::NewMessageId() const
{
    const double seconds = (Clock::UtcNow() - DateTime()).TotalSeconds();
    std::string stamp = fmt::format("{}", seconds);
    std::erase(stamp, '.');
    return fmt::format("{}{}{}", CurrentClubId(), OwnProfile().user_id, stamp);
}

// The common start of the share messages. The type is a ChatType value passed as int and cast back
// unchecked. The channel is that of the club current at this moment.
Ptr<ChatInfo> ChatService::FromOwnProfile(int type) const
{
    const auto& own = OwnProfile();
    auto message = New<ChatInfo>();
    message->MessageType = static_cast<ChatType>(type);
    message->Name = own.user_display_name;
    message->UserId = own.user_id;
    message->UserLevel = own.user_level;
    message->Channel = ClubChannelName("");
    message->MessageId = NewMessageId();
    message->ProfilePic.clear();
    message->IsLeader = own.IsLeader();
    return message;
}

Ptr<ChatInfo> ChatService::SendMessage(const Ptr<UserProfile>& sender, const std::string& text)
{
    const UserProfile& profile = sender ? *sender : OwnProfile();
    auto message = New<ChatInfo>();
    message->MessageType = ChatType::CHAT_MESSAGE;
    message->Channel = ClubChannelName("");
    message->UserId = profile.user_id;
    message->UserLevel = OwnProfile().user_level;
    message->MessageId = NewMessageId();
    message->Name = profile.user_display_name;
    // The returned message holds the encoded text as well: decode it with UnescapeDataString
    // before showing it.
    message->Message = PercentEncoding::Encode(text);
    message->CanLike = true;
    message->IsLeader = OwnProfile().IsLeader();
    Send(*message);
    return message;
}

Ptr<ChatInfo> ChatService::SendShareOutFitMessage(const std::string& characterId,
                                                  const std::vector<std::string>& outfitList, const std::string& text,
                                                  std::optional<std::string> faceAnimationId,
                                                  std::optional<std::string> bodyAnimationId, int zoomLevel,
                                                  std::optional<std::string> background)
{
    Log::Info("SendShareOutFitMessage");
    auto message = FromOwnProfile(static_cast<int>(ChatType::OUTFIT_MESSAGE));
    message->Message = PercentEncoding::Encode(text);
    message->CanLike = true;
    message->CharacterId = characterId;
    // Copied, so later changes to the caller's list do not reach the message.
    message->OutfitList = outfitList;
    message->FaceAnimationId = std::move(faceAnimationId);
    message->BodyAnimationId = std::move(bodyAnimationId);
    message->ZoomLevel = zoomLevel;
    message->OutfitBackgroundImage = std::move(background);
    Send(*message);
    return message;
}

Ptr<ChatInfo> ChatService::SendShareBoutiqueMessage(const std::string& text, const std::string& picture,
                                                    const std::string& thumbnail)
{
    Log::Info("SendShareBoutiqueMessage");
    auto message = FromOwnProfile(static_cast<int>(ChatType::BOUTIQUE_MESSAGE));
    message->Message = PercentEncoding::Encode(text);
    // Assigning a string fills the optional even when the string is empty, so both pictures count
    // as present from here on.
    message->BoutiqueThumbnailImage = thumbnail;
    message->BoutiqueImage = picture;
    message->CanLike = true;
    Send(*message);
    return message;
}

Ptr<ChatInfo> ChatService::SendLikeMessage(const ChatInfo& liked)
{
    auto message = New<ChatInfo>();
    message->MessageType = ChatType::LIKE_MESSAGE;
    // The id is that of the liked message, not a new one, since it tells which message is meant.
    // The like list goes out as the caller has it: nobody is added or removed here.
    message->MessageId = liked.MessageId;
    message->LikeList = liked.LikeList;
    Send(*message);
    return message;
}

Ptr<ChatInfo> ChatService::SendDeleteMessage(const ChatInfo& deleted)
{
    auto message = New<ChatInfo>();
    message->MessageType = ChatType::DELETE_MESSAGE;
    // Names the message to delete; a new id would point at nothing.
    message->MessageId = deleted.MessageId;
    message->CanLike = false;
    Send(*message);
    return message;
}

namespace {

// Builds a notice about a member. Channel and date stay unset until PublishSingleMsg fills them.
Ptr<ChatInfo> MembershipMessage(const ChatService& chat, ChatType type, const UserProfile& profile,
                                const std::string& text)
{
    auto message = New<ChatInfo>();
    message->MessageType = type;
    // For joining and leaving, the name is emptied on purpose of the kind; otherwise the default
    // "Player000" would stand there.
    message->Name = type == ChatType::CHANGE_LEADER ? profile.user_display_name : std::string();
    message->UserId = profile.user_id;
    message->MessageId = chat.NewMessageId();
    // The display name goes in as an argument, so braces in it are plain text. The pattern itself
    // is parsed at run time and throws when malformed. Encoding comes last, so that it covers the
    // name too.
    message->Message = PercentEncoding::Encode(fmt::format(fmt::runtime(text), profile.user_display_name));
    message->CanLike = false;
    message->IsLeader = false;
    message->ProfilePic = profile.profile_picture_url;
    return message;
}

}

Ptr<ChatInfo> ChatService::SendJoinClub(const Ptr<UserProfile>& profile)
{
    if (!profile)
        return nullptr;
    auto message = MembershipMessage(*this, ChatType::JOIN_CLUB, *profile, "{0} has joined.  Welcome!");
    Send(*message);
    return message;
}

Ptr<ChatInfo> ChatService::SendLeaveClub(const Ptr<UserProfile>& profile)
{
    if (!profile)
        return nullptr;
    auto message = MembershipMessage(*this, ChatType::LEAVE_CLUB, *profile, "{0} has left the club");
    Send(*message);
    return message;
}

Ptr<ChatInfo> ChatService::SendChangeLeader(const Ptr<UserProfile>& profile)
{
    if (!profile)
        return nullptr;
    auto message = MembershipMessage(*this, ChatType::CHANGE_LEADER, *profile, "{0} become the new leader!");
    Send(*message);
    return message;
}

// Carries the kind alone: the other fields keep ChatInfo's defaults, so its MessageId is "0".
Ptr<ChatInfo> ChatService::SendUpdateClubInfo()
{
    auto message = New<ChatInfo>();
    message->MessageType = ChatType::UPDATE_CLUB;
    Send(*message);
    return message;
}

void ChatService::Send(const ChatInfo&)
{
    // Calling an empty std::function throws, hence the test.
    if (NoConnectionCallBack)
        NoConnectionCallBack();
}

// Const for the service, but it writes to the caller's message, which must not be null. Channel
// and time are set before the JSON is made, so they replace whatever the message held.
std::string ChatService::PublishSingleMsg(const std::string& clubId, const Ptr<ChatInfo>& message) const
{
    message->Channel = ClubChannelName(clubId);
    message->Date = Clock::UtcNow();
    return message->JsonData();
}

void ChatService::OnClubMessageReceived(const std::string& channel, std::string_view json)
{
    const auto message = New<ChatInfo>(json);
    // Copies, since a handler may unsubscribe every channel while it runs.
    if (const auto handler = OnMessageCallBack.find(channel); handler != OnMessageCallBack.end())
        OnReceiveDelegate(handler->second)(message);
    // The last branch is a temporary map, which makes the whole expression a copy that lives as
    // long as the reference. A handler can therefore change OnJoinClub or OnLeaveClub while it
    // runs. The copy is made after the channel's own handler, so changes made by that one already
    // count. Join and leave messages reach both handlers, in this order.
    const auto& membership = message->MessageType == ChatType::LEAVE_CLUB  ? OnLeaveClub
                             : message->MessageType == ChatType::JOIN_CLUB ? OnJoinClub
                                                                           : std::map<std::string, OnReceiveDelegate>{};
    if (const auto handler = membership.find(channel); handler != membership.end())
        OnReceiveDelegate(handler->second)(message);
}

void ChatService::ortc_OnConnected()
{
    Log::Info("Connected Chat Server: {}", IsConnected.Get() ? "True" : "False");
    RaiseIsConnectedPropertyChanged();
    // Ends the run of attempts, so that the first attempt after the next drop notifies again.
    _ReconnectTimes = 0;
    ++ConnectedCount;
    // Called without a test, like the other two realtime callbacks: to silence one, assign an
    // empty lambda, since an empty function would throw.
    OnConnectedRealtime();
}

void ChatService::ortc_OnDisconnected()
{
    Log::Warning("Disconnected Chat Server: {}", IsConnected.Get() ? "True" : "False");
    RaiseIsConnectedPropertyChanged();
    ++DisconnectedCount;
    OnDisconnectedRealtime();
}

// Observers hear of the first attempt of a run only: three attempts in a row give one notification
// and leave the counter at 3.
void ChatService::ortc_OnReconnecting()
{
    if (_ReconnectTimes == 0)
        RaiseIsConnectedPropertyChanged();
    ++_ReconnectTimes;
}

void ChatService::ortc_OnSubscribed(const std::string& channel)
{
    Log::Info("Subscribed {}", channel);
    SubscribedChannels.push_back(channel);
    std::erase(_SubscribingChannel, channel);
}

void ChatService::ortc_OnUnsubscribed(const std::string& channel)
{
    Log::Info("Unsubscribed {}", channel);
    // One confirmation taken back: a channel confirmed twice is still listed once.
    if (const auto at = std::ranges::find(SubscribedChannels, channel); at != SubscribedChannels.end())
        SubscribedChannels.erase(at);
}

void ChatService::ortc_OnException(const std::string& error)
{
    if (Strings::Contains(error, "SSL"))
        _UseSSL = false;
    // Runs before the count goes up, so a handler that reads ConnectExceptionCount does not find
    // this error in it yet; the connect and disconnect handlers do find theirs.
    OnExceptionedRealtime(error);
    ++ConnectExceptionCount;
}
