#pragma once

#include "runtime/Ptr.h"

namespace Corvane::Bindwell::Vantor::Platform {

enum class BnxVantorFormFactor { Phone, Pad, TallPhone };
enum class BnxVantorDisplayDensity { Normal, Retina };

/// What kind of device the screens are laid out for.
class IBnxVantorPlatformProperties {
public:
    virtual ~IBnxVantorPlatformProperties() = default;
    virtual BnxVantorFormFactor FormFactor() const = 0;
    virtual BnxVantorDisplayDensity DisplayDensity() const = 0;
};

/// Every screen is made for a phone of normal density, whatever the window.
class BnxVantorPlatformProperties final : public Object, public IBnxVantorPlatformProperties {
public:
    BnxVantorFormFactor FormFactor() const override { return BnxVantorFormFactor::Phone; }
    BnxVantorDisplayDensity DisplayDensity() const override { return BnxVantorDisplayDensity::Normal; }
};

}
