#pragma once

#include "devtools/testers/DevTester.h"

#include <thread>

class TcpSocket;

/// Fetches the back end's test files one after the other with a ranged GET over a plain TCP socket of its own,
/// counting the bytes that come back, and moves on when the server closes the connection or stays silent for 20
/// seconds. It starts by itself, and reports once the last file is done.
class TestBehaviour : public DevTester {
public:
    TestBehaviour() : DevTester("TestBehaviour") {}
    ~TestBehaviour() override;

    /// The files fetched, in turn, from `Folder` on the back end.
    std::string Folder = "/content/";
    std::vector<std::string> Files{"boutiques.bun", "pictures.bun", "figures.bun"};
    /// The first byte past the range asked for.
    static constexpr std::int64_t RangeEnd = 1048576;
    static constexpr auto Silence = std::chrono::seconds(20);

    /// Number of the present file, from 1; the number of files once all are done.
    int startbun = 0;
    bool ClientStarted = false;

    /// The exchange of one file, shared with its thread.
    struct Client;

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    void StartNext();
    void StopClient();

    std::shared_ptr<Client> _client;
    std::thread ClientSendReceiveThread;
    bool _reported = false;
};
