#include "bundles/update/BundleUpdateServiceDebugLogger.h"

#include "services/analytics/VessaCrashReporter.h"

namespace Vessa::WebService {

void BundleUpdateServiceDebugLogger::LogBreadCrumbs(const std::string& message)
{
    if (Diagnostics::VessaCrashReporter::HasInstance())
        Diagnostics::VessaCrashReporter::StaticLogBreadCrumbs(message);
}

}
