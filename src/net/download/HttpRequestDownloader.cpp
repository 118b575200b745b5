#include "net/download/HttpRequestDownloader.h"

#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"

namespace Vessa::Net {
namespace {
bool StepTracingErrors(const Routine& routine)
{
    try {
        return routine.Step();
    } catch (const std::exception& error) {
        VessaDebugTrace::TaggedError("HttpRequestDownloader", "{0}", error);
        return false;
    }
}
}

Handle<HttpRequestDownloader> HttpRequestDownloader::Instance()
{
    static Handle<HttpRequestDownloader> instance;
    if (!instance)
        instance = SceneObject::Create("HttpRequestDownloader")->AddComponent<HttpRequestDownloader>();
    return instance;
}

Routine HttpRequestDownloader::RunAll()
{
    for (;;) {
        if (!_routines.empty()) {
            const Routine routine = _routines.front();
            _routines.pop_front();
            while (StepTracingErrors(routine))
                co_yield routine.Current();
        }
        co_yield WaitSeconds{0.1f};
    }
}

}
