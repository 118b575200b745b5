#pragma once

#include "foundation/io/BuildPlatform.h"

#include <string>

namespace Vessa::WebService {

/// Its names go into requests and file names.
enum class TextureQuality { md, ld, sd, hd, hd_pvr, hd_pvretc1, xd, xd_pvr, xd_pvretc1, ud };
DESCRIBE_ENUM(TextureQuality, md, ld, sd, hd, hd_pvr, hd_pvretc1, xd, xd_pvr, xd_pvretc1, ud)

enum class VersionHashMode { stable, latest, custom };

/// Which of the server's two data models carries the check.
enum class RequestMethods { DomainModel, AppCode };

/// Which content a service asks for.
struct CheckForUpdateSettings {
    BuildPlatform::Platform Platform = BuildPlatform::Platform::Auto;
    WebService::TextureQuality TextureQuality = WebService::TextureQuality::md;
    /// The scale of the pictures: 1, 2 or 4.
    int ImageQuality = 2;
    /// "stable", "latest", or the hash of one version.
    std::string VersionHash{};
    /// Send only the first two numbers of the application's version.
    bool IgnoreMinorVersion = false;
    RequestMethods RequestMethod = RequestMethods::DomainModel;

    WebService::VersionHashMode VersionHashMode() const;
    /// `custom` keeps the hash.
    void SetVersionHashMode(WebService::VersionHashMode mode);

    /// As on the wire.
    std::string PlatformName() const;
    std::string TextureQualityName() const;
    std::string ImageQualityName() const;
    /// For the logs: the platform, the qualities and the version asked for.
    std::string ToString() const;
};

}
