#pragma once

#include "engine/scene/Component.h"

#include <deque>

namespace Vessa::Net {

/// Runs queued routines one at a time, each to its end.
class HttpRequestDownloader : public Component {
public:
    /// Makes its scene object on first use.
    static Handle<HttpRequestDownloader> Instance();

    void AddEnumerator(Routine routine) { _routines.push_back(std::move(routine)); }

private:
    void OnFirstFrame() override { StartRoutine(RunAll()); }
    void OnQuit() override { StopAllRoutines(); }
    Routine RunAll();

    std::deque<Routine> _routines;
};

}
