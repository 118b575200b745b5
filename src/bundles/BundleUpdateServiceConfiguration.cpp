// TODO: not built yet
#include "bundles/BundleUpdateServiceConfiguration.h"

namespace Vessa::WebService {

BundleUpdateServiceConfiguration* BundleUpdateServiceConfiguration::Instance()
{
    static BundleUpdateServiceConfiguration instance;
    return &instance;
}

std::optional<Json> BundleUpdateServiceConfiguration::TryGetValue(const std::string& /*key*/) const
{
    return std::nullopt;
}

Json BundleUpdateServiceConfiguration::GetValue(const std::string& /*key*/, Json defaultValue) const
{
    return defaultValue;
}

}
