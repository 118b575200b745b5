/*
 * Clones one template Count times in a single call, logs the milliseconds taken and reports how
 * many copies were made. The template is loaded before the watch starts, so the time covers the
 * cloning alone.
 */
#include "devtools/testers/PrefabPerformanceTester.h"

#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Stopwatch.h"

void PrefabPerformanceTester::InstantiateTestPrefab()
{
    if (PrefabForTest.empty())
        return;
    const Handle<SceneObject> original = Resources::Require<SceneObject>(PrefabForTest);
    // Real time, as the cloning takes no game time.
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    int made = 0;
    for (int copy = 0; copy < Count; ++copy)
        made += Instantiate(original) ? 1 : 0;
    watch.Stop();
    _copies += made;
    Log::Info("Instantiate time:{}", watch.ElapsedMilliseconds());
    // A negative Count clones nothing and is held against 0, so it is no fault.
    Found(fmt::format("made {} copies of {}", made, PrefabForTest), made != std::max(Count, 0));
}

DESCRIBE(PrefabPerformanceTester)
{
    Base<DevTester>();
    FIELDS(PrefabForTest, Count);
    METHODS(InstantiateTestPrefab);
}
