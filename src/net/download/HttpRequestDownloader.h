#pragma once

#include "engine/scene/Component.h"

#include <deque>

namespace Vessa::Net {

/// Runs queued routines one at a time, each to its end, on the main thread. A routine that fails is reported and
/// the next one is taken.
class HttpRequestDownloader : public Component {
public:
    /// The one at "/HttpRequestDownloader", made when the scene has none.
    static Handle<HttpRequestDownloader> Instance();

    void AddEnumerator(Routine routine) { _routines.push_back(std::move(routine)); }

protected:
    void OnFirstFrame() override;
    void OnQuit() override;

private:
    Routine Run();

    std::deque<Routine> _routines;
    RoutineId _runner{};
};

}
