#pragma once

#include "engine/scene/Component.h"
#include "net/HttpRequest.h"
#include "runtime/formats/Json.h"

namespace Vessa::Net {

/// A developer's view of the transport, read through its class description. Outside a debug build it removes itself.
class HttpRequestDebugger : public Component {
public:
    /// Applied when the component is created.
    Net::LoadLocation LoadLocation = HttpRequest::CurrentLoadLocation;

    /// Each acts in the next frame and is then cleared.
    bool ForceNextHttpRequest = false;
    bool ForceNextHttpDownload = false;

    std::string ConnectionType() const;

    /// One table for each download of the default queue, the running one first.
    Json RequestData() const;

private:
    void OnCreate() override;
    void OnFrame() override;
};

}
