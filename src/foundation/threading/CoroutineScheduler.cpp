/*
 * Keeps a list of routines and steps each of them once a frame, dropping those that are done after
 * the walk. CoroutineRunner::Run hands a routine to the shared scheduler, which Instance makes
 * when there is none.
 */
#include "foundation/threading/CoroutineScheduler.h"

#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/GeneratedFrom.h"
#include "foundation/diagnostics/TimeoutDetector.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace {

Handle<CoroutineScheduler> instance;

}

Handle<CoroutineScheduler> CoroutineScheduler::Instance()
{
    return instance ? instance : SceneObject::Create("CustomScheduler")->AddComponent<CoroutineScheduler>();
}

void CoroutineScheduler::AddRoutine(Routine routine, std::source_location place)
{
    _routines.push_back({routine.KeepOwner(), Vessa::Diagnostics::GeneratedFrom(place)});
}

void CoroutineScheduler::OnCreate()
{
    // The first scheduler stays the shared one; a later one does not take its place.
    if (!instance)
        instance = this;
}

void CoroutineScheduler::OnFrame()
{
    // By index and by copy, since a step may add to the list.
    for (size_t index = 0; index < _routines.size(); ++index) {
        const CoroutineStruct entry = _routines[index];
        const auto detector = Vessa::Diagnostics::TimeoutDetector::Start({.Eventname = "CoroutineScheduler",
                                                                          .Context = entry.ContextString,
                                                                          .Timeout = std::chrono::milliseconds(33)});
        Boundary(entry.ContextString, [&] { entry.Routine.Step(); });
        detector->Dispose();
    }
    // Removal waits until the walk is over, since erasing within it would shift the indices and
    // skip a routine.
    std::erase_if(_routines, [](const CoroutineStruct& entry) { return entry.Routine.IsDone(); });
}

void CoroutineRunner::Run(Routine routine, std::source_location place)
{
    // Passing `place` on keeps the caller of Run as the context; the default argument would name
    // this line.
    CoroutineScheduler::Instance()->AddRoutine(std::move(routine), place);
}

DESCRIBE(CoroutineScheduler)
{
    Base<Component>();
}
