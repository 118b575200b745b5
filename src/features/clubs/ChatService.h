#pragma once

#include "kits/binding/ComputedProperty.h"
#include "runtime/Property.h"

#include <functional>
#include <map>
#include <vector>

class ChatInfo;
class ClubService;
class UserProfile;

/// The client side of the club chat: one channel of a publish/subscribe messaging service for each club, named after
/// the application code and the club's id. It builds the messages of every kind and keeps a handler for each channel.
///
/// No messaging service is connected: `Connect` and `Disconnect` do nothing, the service never counts as connected
/// or subscribed, `Send` only tells `NoConnectionCallBack`, and `PublishSingleMsg` prepares a message without sending
/// it. Whatever a client delivers goes to `OnClubMessageReceived`, on the main thread.
///
/// View models reach one through `BaseViewModel::ChatService()`, which makes a new one at every call: the handlers
/// registered through one are held by that one only.
class ChatService : public Object, public Observable {
public:
    using OnReceiveDelegate = std::function<void(const Ptr<ChatInfo>&)>;

    /// The most characters of one chat text.
    static constexpr int MSG_LIMIT = 150;

    // The messaging service's endpoint and credentials: settings, empty until one is given.
    static inline std::string URL;
    static inline std::string URLSSL;
    static inline std::string ApplicationKey;
    static inline std::string PrivateKey;
    static inline std::string AuthToken;
    static inline std::string Name = "Qoxa";
    static constexpr bool ClientIsCluster = true;
    static constexpr auto AdminChannel = "QOXA_AdminChannel";
    static constexpr int ReconnectWaitTime = 10;

    /// `clubService` gives the current club; by default a new one from `ClubService::Create`.
    explicit ChatService(Ptr<::ClubService> clubService = {});

    /// What `Create` makes; empty for a new plain service. Tests put one here that they deliver messages to.
    static inline std::function<Ptr<ChatService>()> Factory;
    static Ptr<ChatService> Create();

    int TriedConnect = 0;
    int ConnectedCount = 0;
    int DisconnectedCount = 0;
    int ConnectExceptionCount = 0;
    /// Channel name to the handler of its messages.
    std::map<std::string, OnReceiveDelegate> OnMessageCallBack;
    /// Confirmed by the messaging client.
    std::vector<std::string> SubscribedChannels;
    /// Channel name to the handler of its join, and of its leave messages.
    std::map<std::string, OnReceiveDelegate> OnJoinClub;
    std::map<std::string, OnReceiveDelegate> OnLeaveClub;
    std::function<void()> OnConnectedRealtime = [] {};
    std::function<void()> OnDisconnectedRealtime = [] {};
    std::function<void(const std::string& error)> OnExceptionedRealtime = [](const std::string&) {};
    /// What `Send` runs, since nothing can be sent.
    std::function<void()> NoConnectionCallBack;

    /// False: no messaging service is connected. A client of one, or a test's stand-in, says otherwise.
    ComputedProperty<bool> IsConnected{this, "IsConnected", [this] { return Connected(); }};
    virtual bool Connected() const { return false; }
    bool IsConnecting() const { return false; }
    void RaiseIsConnectedPropertyChanged() { IsConnected.Notify(); }

    void Connect(const std::string& userId);
    void Disconnect();

    /// The club whose id is empty is the current one; a channel name is returned as it stands.
    std::string ClubChannelName(const std::string& clubId) const;
    bool IsSubscribing(const std::string& channel) const;
    bool IsSubscribed(const std::string& /*id*/) const { return false; }
    /// Replaces an earlier handler of the channel.
    void SubscribeChannel(const std::string& clubId, OnReceiveDelegate handler);
    void SubscribeClubChannel(OnReceiveDelegate handler);
    void UnSubscribeChannel(const std::string& clubId);
    void UnSubscribeAllChannel();

    // Each builds its message and hands it to `Send`.
    Ptr<ChatInfo> SendMessage(const Ptr<UserProfile>& profile, const std::string& text);
    /// The message holds the caller's list itself.
    Ptr<ChatInfo> SendShareOutFitMessage(const std::string& characterId, const std::vector<std::string>& outfitList,
                                         const std::string& text, std::optional<std::string> faceAnimationId,
                                         std::optional<std::string> bodyAnimationId, int zoomLevel,
                                         std::optional<std::string> background);
    Ptr<ChatInfo> SendShareBoutiqueMessage(const std::string& text, const std::string& picture,
                                           const std::string& thumbnail);
    Ptr<ChatInfo> SendLikeMessage(const ChatInfo& message);
    Ptr<ChatInfo> SendDeleteMessage(const ChatInfo& message);
    // An absent profile sends nothing and gives nothing.
    Ptr<ChatInfo> SendJoinClub(const Ptr<UserProfile>& profile);
    Ptr<ChatInfo> SendLeaveClub(const Ptr<UserProfile>& profile);
    Ptr<ChatInfo> SendChangeLeader(const Ptr<UserProfile>& profile);
    Ptr<ChatInfo> SendUpdateClubInfo();
    void Send(const ChatInfo& message);
    /// Gives the text that would be published to the club's channel.
    std::string PublishSingleMsg(const std::string& clubId, const Ptr<ChatInfo>& message) const;
    std::string NewMessageId() const;

    /// One message delivered on a channel.
    void OnClubMessageReceived(const std::string& channel, std::string_view json);

    // The messaging client's events.
    void ortc_OnConnected();
    void ortc_OnDisconnected();
    void ortc_OnReconnecting();
    void ortc_OnReconnected() {}
    void ortc_OnSubscribed(const std::string& channel);
    void ortc_OnUnsubscribed(const std::string& channel);
    void ortc_OnException(const std::string& error);

private:
    std::string CurrentClubId() const;
    Ptr<ChatInfo> FromOwnProfile(int type) const;

    Ptr<::ClubService> _ClubService;
    bool _UseSSL = false;
    std::vector<std::string> _SubscribingChannel;
    int _ReconnectTimes = 0;
};
