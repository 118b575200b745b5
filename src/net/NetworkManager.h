#pragma once

// TODO: not built yet

#include "engine/scene/Component.h"
#include "runtime/time/DateTime.h"

namespace newframework {

class NetworkManager : public Component {
public:
    enum class Status { SUCCESS, FAIL, UNKNOWN };

    static Handle<NetworkManager> Instance() { return {}; }
    void AskFromTime(std::function<void(Status, DateTime)> callback) { callback(Status::FAIL, DateTime::MinValue()); }
};

}
