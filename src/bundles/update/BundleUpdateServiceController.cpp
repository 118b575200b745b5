#include "bundles/update/BundleUpdateServiceController.h"

#include "foundation/config/ApplicationDetails.h"

namespace Vessa::WebService {

void ReplaceApplicationVersion(const std::string& version)
{
    if (const auto details = ApplicationDetails::CurrentDetails())
        details->ApplicationVersion = version;
}

}
