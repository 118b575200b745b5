#pragma once

#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "support/engine/EngineTest.h"

/// An EngineTest with what every game class takes for granted: storage paths and preferences in the test's own data
/// folder, the file request manager, and the dispatcher, game clock, time manager and spawn pool, which run with the
/// frames.
class FoundationTest : public EngineTest {
protected:
    FoundationTest();
    ~FoundationTest() override;

    /// Quits and launches again on the same data folder, with Details as they now are; `whileQuit` runs in between, as
    /// something outside the game would.
    void Relaunch(const std::function<void()>& whileQuit = {});

    static Ptr<Vessa::IO::StoragePath> Paths() { return Vessa::IO::StoragePath::Instance(); }
    static Ptr<Vessa::IO::Preferences> Prefs() { return Vessa::IO::Preferences::Instance(); }
    static Ptr<Vessa::Threading::UIThreadDispatcher> Dispatcher()
    {
        return Vessa::Threading::UIThreadDispatcher::Instance();
    }

    Ptr<Vessa::ApplicationDetails> Details;

private:
    void Launch();
};
