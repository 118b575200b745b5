/*
 * Derives every server address from the one launched back-end URL, which is parsed afresh on each
 * call to Current or MayContact.
 */
#include "net/ServerSettings.h"

#include "engine/BackendAddress.h"
#include "runtime/formats/Uri.h"

#include <cstdlib>

namespace Vessa::Net {
namespace {
std::optional<Uri> Backend()
{
    return Uri::TryParse(LaunchedBackendUrl());
}

std::string FromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    // The fallback applies only to an unset variable; one that is set but empty gives an empty
    // text.
    return value ? value : fallback;
}
}

ServerSettings ServerSettings::Current()
{
    const auto backend = Backend();
    // The top-level domain "invalid" is reserved and never resolves in public DNS.
    const std::string host = backend ? backend->Authority() : "offline.invalid";
    return {.ApiHost = host,
            .BundleUpdateHost = host,
            .StatisticsHost = host,
            .SocialHost = host,
            .CloudBackupHost = host,
            .ContestHost = host,
            .TestHost = host,
            .ConnectionProbeUrl = "http://" + host + "/connection_testing.txt",
            .TimeUrl = "http://" + host + "/",
            .GeolocationUrl = "http://" + host + "/location",
            .BackupStoreUrl = "http://" + host + "/backup/",
            .InitialSessionToken = "qox001",
            .SignInUser = FromEnvironment("QOXA_SIGN_IN_USER", "test"),
            .SignInPassword = FromEnvironment("QOXA_SIGN_IN_PASSWORD", "")};
}

bool ServerSettings::MayContact(const Uri& address)
{
    // Host and port must both match, while scheme and path do not count. Without a back end every
    // address is refused.
    const auto backend = Backend();
    return backend && backend->Host() == address.Host() && backend->Port() == address.Port();
}

}
