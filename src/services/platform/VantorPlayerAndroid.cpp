/*
 * Reads the API level out of the operating system's text, keeps it in an atomic, and uses it to
 * decide whether the full-screen flags are logged.
 */
#include "services/platform/VantorPlayerAndroid.h"

#include "device/Device.h"
#include "runtime/Log.h"

#include <atomic>
#include <charconv>

namespace Vessa {

int VantorPlayerAndroid::ParseSdkVersion(std::string_view operatingSystem)
{
    const auto at = operatingSystem.find("API-");
    if (at == std::string_view::npos)
        return -1;
    // The cut stops at the end of the text: "API-29" gives 29 and a final "API-9" gives 9, but
    // "API-9 " fails, because both characters must be digits.
    const std::string_view digits = operatingSystem.substr(at + 4, 2);
    int level = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    return error == std::errc() && end == digits.data() + digits.size() ? level : -1;
}

int VantorPlayerAndroid::GetSdkVersion()
{
    static std::atomic<int> known = -1;
    if (known < 0)
        known = ParseSdkVersion(Device::OperatingSystem());
    return known;
}

void VantorPlayerAndroid::HideNavigationUI()
{
    if (GetSdkVersion() <= 18)
        return;
    // Hide the navigation, full screen, immersive and sticky: 2 + 4 + 2048 + 4096.
    Log::Info("setSystemUiVisibility {}", 6150);
}

}
