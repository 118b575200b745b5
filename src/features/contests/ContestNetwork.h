#pragma once

#include "net/datamodel/DataModelRequest.h"

namespace Korrin::Services::ContestNetwork {

/// Whether a contest call may be sent now; when not, logs why ("Internet Not Reachable", "Internet Not Tested" or
/// "Internet Not Available").
bool IsUsable();

/// A reply handler that hands the reply's data table to `handle` one dispatcher pass later.
Vessa::Net::Datamodel::JsonResponseHandler NextPass(std::function<void(const Json&)> handle);

/// An error handler that logs each failure after `prefix` and runs `failed` one dispatcher pass later.
std::function<void(const std::vector<Error>&)> Failed(std::string prefix, std::function<void()> failed);

}
