#pragma once

#include "engine/scene/Component.h"

#include <source_location>

/// Steps routines once a frame, whatever they yield and whoever asked for them. It goes with its scene.
class CoroutineScheduler : public Component {
public:
    /// Makes its own scene object when there is no live scheduler.
    static Handle<CoroutineScheduler> Instance();

    /// One added during the frame's walk is stepped in that walk. An error ends only its own routine.
    void AddRoutine(Routine routine, std::source_location place = std::source_location::current());

private:
    struct CoroutineStruct {
        ::Routine Routine;
        std::string ContextString;
    };

    void OnCreate() override;
    void OnFrame() override;

    std::vector<CoroutineStruct> _routines;
};

namespace CoroutineRunner {

void Run(Routine routine, std::source_location place = std::source_location::current());

}
