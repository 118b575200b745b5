#pragma once

#include "engine/RealTimeHold.h"
#include "net/ScriptedServer.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

class NetworkTest : public FoundationTest {
protected:
    void Await(const std::function<bool()>& condition) { ASSERT_TRUE(AwaitInRealTime(condition)); }

    /// Until every request has ended, and its outcome has been delivered.
    void AwaitQuiet()
    {
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }));
        RunFrames(2);
    }
};
