#pragma once

#include "runtime/Ptr.h"
#include "runtime/threading/ManualResetEvent.h"

class TcpSocket;

namespace Http {

/// A developer's check of the bare socket: fetches one fixed file from the test server through completion callbacks.
class AsyncHttpRequest : public Object {
public:
    /// Blocks until the server has closed the connection. Failures are logged.
    int Main();

    /// The whole reply, head included.
    std::string Response;

private:
    void StartClient();
    void Receive(const Ptr<TcpSocket>& socket);

    ManualResetEvent _connectDone;
    ManualResetEvent _sendDone;
    ManualResetEvent _receiveDone;
};

}
