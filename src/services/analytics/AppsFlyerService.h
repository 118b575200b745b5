#pragma once

#include "runtime/OrderedMap.h"

/// The second attribution service, which hears of every analytics event that has parameters, and of revenue.
namespace Vessa::Services::AppsFlyer::AppsFlyerService {

/// The developer key is the outside service's own credential: it is never reported.
void Init(const std::string& devKey, const std::string& appId);
void LogEvent(const std::string& eventName, const OrderedMap<std::string, std::string>& parameters);

/// Without a readable receipt of the store, the purchase is reported without its data and signature.
void LogTransaction(const std::string& currency, double revenue, std::string_view receipt = {});

}
