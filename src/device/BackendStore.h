#pragma once

#include "device/Store.h"

/// The back end's test store: it sells every product that it describes, charges nothing, asks the player through
/// the store's confirmation first, and signs a receipt for each transaction.
Ptr<StoreProvider> NewBackendStoreProvider();
