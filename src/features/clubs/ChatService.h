#pragma once

// TODO: not built yet

#include "runtime/Property.h"

class ChatService : public Object, public Observable {
public:
    Property<bool> IsConnected{this, "IsConnected"};
    std::function<void()> OnConnect;
    std::function<void()> OnDisconnect;
    std::function<void(const std::string& message)> OnException;

    void Connect(const std::string& /*deviceUniqueId*/) {}

    int TriedConnect = 0;
};
