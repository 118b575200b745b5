#pragma once

#include "devtools/testers/DevTester.h"

/// Sends the crash reports a test exception, not thrown, once in every 61 calls.
class HangScript : public DevTester {
public:
    HangScript() : DevTester("HangScript") {}

    int updatesBeforeException = 0;
    int count = 0;

    void throwExceptionEvery60Updates();
    /// Makes 121 calls and counts the reports that reach the crash reports: two.
    void CountReports();

protected:
    void OnFirstFrame() override;
};
