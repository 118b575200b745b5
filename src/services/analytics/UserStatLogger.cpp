/*
 * Reads and writes the player's statistics through the preferences that UserConfigService
 * provides. Each StoredStat specialization ties its type to the matching getter and setter of the
 * store, and the template's += and ++ go through that pair, so a stat itself holds only its key.
 */
#include "services/analytics/UserStatLogger.h"

#include "foundation/config/UserConfigService.h"
#include "runtime/Numbers.h"

#include <numeric>

namespace Korrin::Services {
namespace {
Vessa::IO::IPreferences& Store()
{
    // Looked up on every access and dereferenced unchecked, so the service must exist before a
    // stat is read or written.
    return *UserConfigService::Instance();
}
}

template <> int StoredStat<int>::Get() const
{
    return Store().GetInt(_key);
}
template <> void StoredStat<int>::operator=(const int& value)
{
    Store().SetInt(_key, value);
}
template <> float StoredStat<float>::Get() const
{
    return Store().GetFloat(_key);
}
template <> void StoredStat<float>::operator=(const float& value)
{
    Store().SetFloat(_key, value);
}
template <> bool StoredStat<bool>::Get() const
{
    return Store().GetBool(_key);
}
template <> void StoredStat<bool>::operator=(const bool& value)
{
    Store().SetBool(_key, value);
}
template <> std::string StoredStat<std::string>::Get() const
{
    return Store().GetString(_key);
}
template <> void StoredStat<std::string>::operator=(const std::string& value)
{
    Store().SetString(_key, value);
}

template <> std::vector<std::string> StoredStat<std::vector<std::string>>::Get() const
{
    std::vector<std::string> texts;
    // Anything stored that is not a list gives an empty vector.
    if (const Json list = Store().GetArrayList(_key); list.IsList())
        for (const Json& item : list.Items())
            texts.push_back(item.ToString());
    return texts;
}

template <> void StoredStat<std::vector<std::string>>::operator=(const std::vector<std::string>& value)
{
    Store().SetArrayList(_key, Json::ListOf(value));
}

int UserStatLogger::SlotsTotal() const
{
    return std::reduce(SlotsBoutique.begin(), SlotsBoutique.end());
}

DateTime UserStatLogger::RewardedAdsLastShownDateTime() const
{
    if (_rewardedAdsLastShown == DateTime::MinValue())
        if (const auto stored = Store().GetDateTime(RewardedAdsLastShownKey))
            _rewardedAdsLastShown = *stored;
    return _rewardedAdsLastShown;
}

void UserStatLogger::SetRewardedAdsLastShownDateTime(DateTime shown)
{
    // Setting the member too lets the getter return this date without reading the store.
    _rewardedAdsLastShown = shown;
    Store().SetDateTime(RewardedAdsLastShownKey, shown);
    Store().Save();
}

int UserStatLogger::TotalSessionTimeRunTime() const
{
    // Drops the fraction: 100 stored and 59.9 seconds elapsed give 159. Adding this session to
    // TotalSessionTime while SessionTime keeps its count would count those seconds twice.
    return TotalSessionTime + Truncate(SessionTime.Elapsed().TotalSeconds());
}

}
