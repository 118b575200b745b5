#pragma once

// TODO: not built yet

namespace Korrin::Services {

class QoxaGoogleAnalyticsService {
public:
    static void LogPrevScreen() {}
};

}
