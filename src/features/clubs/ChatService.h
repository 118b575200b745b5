#pragma once

// TODO: not built yet

#include "runtime/Property.h"

class ChatService : public Object, public Observable {
public:
    Property<bool> IsConnected{this, "IsConnected"};
};
