#pragma once

#include "runtime/Ptr.h"
#include "runtime/threading/ManualResetEvent.h"

#include <mutex>
#include <string>
#include <vector>

class TcpSocket;

namespace Http {

/// What one receive of an AsyncHttpRequest fills.
struct StateObject {
    static constexpr size_t BufferSize = 256;
    Ptr<TcpSocket> workSocket;
    std::string sb;
};

/// A bare socket client for the developers' HTTP tester: one GET of one file, each step a socket operation in the
/// background whose callback sets the event that the calling thread waits on. The answer is kept as text, headers
/// and all. A failed step is logged and lets the exchange go on to its end, so that the caller is never left waiting.
class AsyncHttpRequest : public Object {
public:
    static constexpr auto DefaultPath = "/Download/qoxa/bundles/7.32/a1a00ca9/packing_list.json";

    AsyncHttpRequest(std::string host, int port, std::string pathAndQuery = DefaultPath);

    /// One whole exchange; returns when it has ended, with 0.
    int Main(const std::vector<std::string>& args = {});
    /// Empty until an answer of more than one character has come whole.
    std::string Response() const;
    /// The failures of the last exchange, each as it was logged.
    std::vector<std::string> Errors() const;

private:
    void StartClient();
    void Receive(const Ptr<TcpSocket>& socket, const std::shared_ptr<StateObject>& state);
    void Fail(const std::string& step, const std::exception_ptr& failure, ManualResetEvent& event);

    const std::string _host;
    const int _port;
    const std::string _pathAndQuery;
    ManualResetEvent connectDone;
    ManualResetEvent sendDone;
    ManualResetEvent receiveDone;
    mutable std::mutex _mutex;
    std::string response;
    std::vector<std::string> _errors;
};

}
