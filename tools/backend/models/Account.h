#pragma once

#include "backend/Store.h"

namespace LocalBackend {

/// The devices that signed in to each account.
constexpr auto AccountDeviceTable =
    "CREATE TABLE IF NOT EXISTS account_device (account TEXT, device TEXT, PRIMARY KEY (account, device))";

/// Whether the device signed in to the account; never for an empty one.
bool IsDeviceOfAccount(Store& database, const std::string& account, const std::string& device);

}
