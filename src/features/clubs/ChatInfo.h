#pragma once

// TODO: not built yet

#include "runtime/Object.h"

enum class ChatType {
    NONE,
    CHAT_MESSAGE,
    LEAVE_CLUB,
    JOIN_CLUB,
    DELETE_MESSAGE,
    EVENT_MESSAGE,
    OUTFIT_MESSAGE,
    BOUTIQUE_MESSAGE,
    LIKE_MESSAGE,
    UNLIKE_MESSAGE,
    CHANGE_LEADER,
    UPDATE_CLUB
};

class ChatInfo : public Object {
public:
    ChatType MessageType = ChatType::NONE;
    bool IsRejectJoinClub = false;
};
