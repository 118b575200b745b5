/*
 * Hands each record to the listed collectables one after another, and builds ready-made events on
 * top of that. The helpers for particular events make a small parameter set and go through
 * `LogEvent`, so they share its catch. Launches, sessions, level-ups and purchases are forwarded
 * without one: an exception from a collectable reaches the caller, and the collectables after it
 * miss the record.
 */
#include "services/analytics/StatisticsCollectingService.h"

#include "data/user/UserUnlockItem.h"
#include "runtime/Log.h"

namespace Vessa::Diagnostics {

void StatisticsCollectingService::LogIAP(const std::string& sku, IapState state, IapType type,
                                         const EventParameters& parameters, const std::string& receipt)
{
    for (const auto& collectable : StatisticsCollectables)
        collectable->LogIAP(sku, state, type, parameters, receipt);
}

void StatisticsCollectingService::LogApplicationLaunched(const EventParameters& parameters, LaunchCallback callback)
{
    // The same callback goes to each collectable, so with two that call it, it runs twice.
    for (const auto& collectable : StatisticsCollectables)
        collectable->LogApplicationLaunched(parameters, callback);
}

void StatisticsCollectingService::LogSession()
{
    for (const auto& collectable : StatisticsCollectables)
        collectable->LogSession();
}

void StatisticsCollectingService::LogLevelUp(int level, const EventParameters& parameters)
{
    for (const auto& collectable : StatisticsCollectables)
        collectable->LogLevelUp(level, parameters);
}

void StatisticsCollectingService::LogEvent(const std::string& eventName, const EventParameters& parameters)
{
    try {
        for (const auto& collectable : StatisticsCollectables)
            collectable->LogEvent(eventName, parameters);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void StatisticsCollectingService::LogABTestGroup(const std::string& testName, const std::string& groupName)
{
    LogEvent("ABTestGroup", {{"ABTestName", testName}, {"GroupName", groupName}});
}

void StatisticsCollectingService::LogNUXEvent(const std::string& eventName, int value)
{
    // The name becomes the key: `LogNUXStillAlive(3)` sends "nux_event" with still_alive = 3.
    LogEvent("nux_event", {{eventName, value}});
}

void StatisticsCollectingService::LogRemoveUnlockedDealItem(const Ptr<DB::UserUnlockItem>& item)
{
    // `item` must not be null. It is read before `LogEvent` is entered, so outside its try.
    LogEvent("remove_unlock_deal_item", {{"unlock_type", item->UnlockType.Get()}, {"unlock_id", item->UnlockId.Get()}});
}

void StatisticsCollectingService::LogVideoAdBubbleStatus(const std::string& status)
{
    LogEvent("video_ad_bubble_status", {{"status", status}});
}

void StatisticsCollectingService::LogNotSupportTextureFormat(const std::string& textureFormat)
{
    LogEvent("NotSupportTextureFormat", {{"TextureFormat", textureFormat}});
}

}
