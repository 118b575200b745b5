#pragma once

#include <string>

class Uri;

namespace Vessa::Net {

/// Where the servers are. Every host is the address given with `--backend`; without one, they are a host that
/// does not exist and no connection is ever opened. Hosts are written with their port.
struct ServerSettings {
    std::string ApiHost;
    std::string BundleUpdateHost;
    std::string StatisticsHost;
    std::string SocialHost;
    std::string CloudBackupHost;
    std::string ContestHost;
    std::string TestHost;

    std::string ConnectionProbeUrl;
    std::string TimeUrl;
    std::string GeolocationUrl;
    /// The file store of the cloud backups, with a closing slash.
    std::string BackupStoreUrl;
    std::string InitialSessionToken;

    /// From the environment: QOXA_SIGN_IN_USER and QOXA_SIGN_IN_PASSWORD.
    std::string SignInUser;
    std::string SignInPassword;

    static ServerSettings Current();

    /// Whether the address leads to the back end, the only host that the game may contact.
    static bool MayContact(const Uri& address);
};

}
