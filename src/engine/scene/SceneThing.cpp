/*
 * Owns all adopted things in one registry and takes them out in stages. Destroy puts a thing on a
 * list, at once or after a delay, and DestroyDoomed works the lists off. Bury then moves ownership
 * from Living to Buried, where the memory stays until FreeBuried. DestroyNow skips the lists.
 */
#include "engine/scene/SceneThing.h"

#include "engine/scene/Time.h"
#include "runtime/Log.h"

#include <algorithm>

namespace {

struct Sentence {
    Handle<SceneThing> Thing;
    double Due;
};

struct Registry {
    std::vector<Ptr<SceneThing>> Living;
    std::vector<Handle<SceneThing>> Doomed;
    std::vector<Sentence> Delayed;
    std::vector<Ptr<SceneThing>> Buried;
    int LastId = 0;
};

// Never destroyed: at exit the libraries that these things stand on may have gone already.
Registry& Things()
{
    static auto* registry = new Registry;
    return *registry;
}

}

SceneThing::SceneThing() : _instanceId(++Things().LastId) {}

std::vector<Handle<SceneThing>> SceneThing::All()
{
    std::vector<Handle<SceneThing>> all(Things().Living.begin(), Things().Living.end());
    // Bury swaps entries, so the order of Living says nothing about age; the ids do.
    std::ranges::sort(all, {}, [](const Handle<SceneThing>& thing) { return thing->InstanceId(); });
    return all;
}

int SceneThing::LiveCount()
{
    return static_cast<int>(Things().Living.size());
}

void SceneThing::Adopt(Ptr<SceneThing> thing)
{
    // The index that the next line fills, so it must be read before the push.
    thing->_slot = LiveCount();
    Things().Living.push_back(std::move(thing));
}

void SceneThing::TearDown()
{
    Bury();
}

void SceneThing::Bury()
{
    _tearingDown = true;
    if (IsDestroyed())
        return;
    Boundary("releasing a scene thing", [this] { Release(); });
    MarkDestroyed();
    if (_slot < 0)
        return;
    auto& living = Things().Living;
    // The last entry takes over the freed slot, so nothing else shifts. With four things and slot
    // 1 buried, the thing from slot 3 moves to slot 1.
    living.back()->_slot = _slot;
    std::swap(living.at(_slot), living.back());
    Things().Buried.push_back(std::move(living.back()));
    living.pop_back();
    _slot = -1;
}

void SceneThing::DestroyDoomed()
{
    Registry& things = Things();
    std::erase_if(things.Delayed, [](const Sentence& sentence) {
        // A sentence that is due dooms its thing, so the test below drops it, as it does when the
        // thing has died or been doomed otherwise.
        if (sentence.Due <= Time::PreciseSinceStart())
            Destroy(sentence.Thing);
        return !sentence.Thing || sentence.Thing->IsDoomed();
    });
    // Destruction steps may lengthen the list.
    for (size_t index = 0; index < things.Doomed.size(); ++index)
        DestroyNow(Handle(things.Doomed[index]));
    things.Doomed.clear();
}

void SceneThing::FreeBuried()
{
    // A destructor may bury more. Those are still on the step lists, so they wait for the next frame.
    std::vector<Ptr<SceneThing>> buried;
    buried.swap(Things().Buried);
}

void Destroy(const Handle<SceneThing>& thing, float delay)
{
    if (!thing || thing->IsDoomed())
        return;
    if (delay > 0) {
        // The thing is not doomed yet, so an earlier Destroy can still overtake this one.
        Things().Delayed.push_back({thing, Time::PreciseSinceStart() + delay});
        return;
    }
    thing->_doomed = true;
    Things().Doomed.push_back(thing);
}

void DestroyNow(const Handle<SceneThing>& thing)
{
    SceneThing* target = thing.Get();
    // The flag lets only the first call through, even when a destruction step calls again for the
    // same thing.
    if (target && !std::exchange(target->_tearingDown, true))
        target->TearDown();
}
