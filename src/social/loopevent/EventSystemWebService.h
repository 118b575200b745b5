#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::WebService::Orbly {

/// The player's part in the social server's recurring events: entries, challenges and rankings. Each action is
/// reached through `Request` with its arguments in the declared order, which differs between the actions.
class EventSystemWebService : public Net::Datamodel::DataModel {
public:
    EventSystemWebService();
};

}
