// TODO: not built yet
#include "bundles/NewBundleUpdateService.h"

NewBundleUpdateService::Names NewBundleUpdateService::GetOutdatedBundleZipName(const std::string& /*bundleName*/,
                                                                               const std::string& /*fileName*/)
{
    return {};
}
