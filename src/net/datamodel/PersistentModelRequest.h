#pragma once

#include "runtime/formats/Json.h"

namespace Vessa::Net::Datamodel {

/// A call that waits for the network. The static functions are the queue of these, which is mirrored in a file and
/// replayed in order, one at a time. An entry leaves it after one replay that reached the server, however that ends;
/// one that could not be sent at all stays first until the network is next found. Any thread may use it.
struct PersistentModelRequest {
    /// Without a token it makes one from the time and the call.
    PersistentModelRequest(Json data, int priority, std::string token = {});

    int Priority;
    Json Data;
    std::string Token;

    static void Add(PersistentModelRequest entry);
    static void Remove(const std::string& token);
    static bool HasToken(const std::string& token);
    static std::vector<PersistentModelRequest> PersistentModelRequests();

    /// Replays the front entry, if the network is there and no replay is under way.
    static void SendNext();
};

}
