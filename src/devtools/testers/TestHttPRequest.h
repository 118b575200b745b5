#pragma once

#include "devtools/testers/DevTester.h"

#include <atomic>
#include <thread>

/// Fetches the file of update set 9 of the back end once through the game's own HTTP client, from a thread of its own,
/// and logs how much of the answer has come. It starts by itself on its first frame.
class TestHttPRequest : public DevTester {
public:
    TestHttPRequest() : DevTester("TestHttPRequest") {}
    ~TestHttPRequest() override;

    std::string Path = "/qoxa/updates/latest_version/set.9_4x.bun";
    bool Started = false;

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Join();

    std::thread ClientSendReceiveThread;
    std::shared_ptr<std::atomic<bool>> _stop = std::make_shared<std::atomic<bool>>(false);
};
