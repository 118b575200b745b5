// TODO: not built yet
#include "bundles/QoxaBundleUpdateService.h"

namespace Korrin::Services {

void QoxaBundleUpdateService::StartBackgroundDownload() {}

}
