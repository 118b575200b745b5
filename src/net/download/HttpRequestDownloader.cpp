#include "net/download/HttpRequestDownloader.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Net {
namespace {

constexpr float IdleLook = 0.1f;

}

Handle<HttpRequestDownloader> HttpRequestDownloader::Instance()
{
    static Handle<HttpRequestDownloader> instance;
    if (instance)
        return instance;
    if (const auto found = Scene::Find("/HttpRequestDownloader"))
        instance = found->GetComponent<HttpRequestDownloader>();
    if (!instance)
        instance = SceneObject::Create("HttpRequestDownloader")->AddComponent<HttpRequestDownloader>();
    return instance;
}

void HttpRequestDownloader::OnFirstFrame()
{
    _runner = StartRoutine(Run());
}

void HttpRequestDownloader::OnQuit()
{
    StopRoutine(_runner);
}

Routine HttpRequestDownloader::Run()
{
    for (;;) {
        if (_routines.empty()) {
            co_yield WaitSeconds{IdleLook};
            continue;
        }
        const Routine routine = std::move(_routines.front());
        _routines.pop_front();
        for (;;) {
            bool more = false;
            try {
                more = routine.Step();
            } catch (const std::exception& error) {
                // A routine that has thrown has ended: there is nothing left of it to step.
                VessaDebugTrace::TaggedError("HttpRequestDownloader", "{0}", FullText(error));
            }
            if (!more)
                break;
            co_yield routine.Current();
        }
        co_yield WaitSeconds{IdleLook};
    }
}

}

DESCRIBE(Vessa::Net::HttpRequestDownloader)
{
    Base<Component>();
}
