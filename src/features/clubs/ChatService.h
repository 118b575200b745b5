#pragma once

// TODO: not built yet

#include "runtime/Property.h"

class ChatInfo;
class UserProfile;

class ChatService : public Object, public Observable {
public:
    using OnReceiveDelegate = std::function<void(const Ptr<ChatInfo>&)>;

    Property<bool> IsConnected{this, "IsConnected"};
    std::function<void()> OnConnect;
    std::function<void()> OnDisconnect;
    std::function<void(const std::string& message)> OnException;

    void Connect(const std::string& /*deviceUniqueId*/) {}

    void SubscribeChannel(const std::string& /*clubId*/, OnReceiveDelegate /*handler*/) {}
    void UnSubscribeChannel(const std::string& /*clubId*/) {}
    void PublishSingleMsg(const std::string& /*clubId*/, const Ptr<ChatInfo>& /*message*/) {}
    void SendJoinClub(const Ptr<UserProfile>& /*profile*/) {}
    void SendLeaveClub(const Ptr<UserProfile>& /*profile*/) {}
    void SendChangeLeader(const Ptr<UserProfile>& /*profile*/) {}
    void SendUpdateClubInfo() {}

    int TriedConnect = 0;
};
