/*
 * Times tagged stretches of work, records the current loading step and flips debugging switches.
 * StartProfile and EndProfile meet in one map of stopwatches behind a mutex, so a tag may be
 * started on one thread and ended on another. The toggles change cameras, services and fields
 * directly and take no lock.
 */
#include "app/GameController.State.h"

#include "app/AppDelegate.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "kits/canvas/FrameRateOverlay.h"
#include "runtime/Log.h"
#include "runtime/time/Stopwatch.h"
#include "services/analytics/Milestones.h"
#include "simulation/CharacterService.h"

namespace {

// Mutex guards Watches and must be held for each access.
struct Samples {
    std::mutex Mutex;
    std::map<std::string, Stopwatch> Watches;
};

/// Never destroyed, since a worker may outlive main.
Samples& OpenSamples()
{
    static auto& samples = *new Samples;
    return samples;
}

void Toggle(Component& component)
{
    component.SetEnabled(!component.IsEnabled());
}

}

void GameController::StartProfile(const std::string& tag)
{
    std::lock_guard lock(OpenSamples().Mutex);
    // Starting a tag that is still open replaces its watch, so the time counts from the latest
    // start.
    OpenSamples().Watches.insert_or_assign(tag, Stopwatch::StartNew(Stopwatch::Source::Real));
}

void GameController::EndProfile(const std::string& tag, bool printLog)
{
    std::unique_lock lock(OpenSamples().Mutex);
    const auto sample = OpenSamples().Watches.find(tag);
    if (sample == OpenSamples().Watches.end())
        return;
    sample->second.Stop();
    const auto milliseconds = sample->second.ElapsedMilliseconds();
    // The time is copied out first, as the iterator must not be used once another thread can
    // change the map. Logging and file writing then hold up nobody else's measurement.
    lock.unlock();

    if (printLog)
        ::Log::Info("{} Time: {}ms", tag, milliseconds);
    AppDelegate::ProfileLog.LogToTransactionFile(fmt::format("{},{}ms", tag, milliseconds));
}

const std::string& GameController::GCLoadMessage() const
{
    return _state->LoadMessage;
}

void GameController::SetGCLoadMessage(const std::string& message)
{
    _state->LoadMessage = message;
    Milestones::Breadcrumb("GCLoad :" + message);
    Milestones::Stage("Startup_LoadShop", "Load Enumerator :" + message);
}

void GameController::TogglHeaderUI()
{
    Toggle(*Scene::FindWithTag("UICamera")->GetComponent<Camera>());
}

void GameController::ToggleSceneUI()
{
    Toggle(*Scene::FindWithTag("WorldOverlayCamera")->GetComponent<Camera>());
}

void GameController::ToggleFPSGraph()
{
    // The first call adds the overlay; later ones switch the same component off and on.
    if (const auto graph = MainCamera->GetComponent<Canvas::FrameRateOverlay>())
        Toggle(*graph);
    else
        MainCamera->AddComponent<Canvas::FrameRateOverlay>();
}

void GameController::ToggleShopperAssist()
{
    CharacterService->CheatAssistEnabled = !CharacterService->CheatAssistEnabled;
}

void GameController::ToggleIconChange()
{
    CharacterService->CheckIconEnabled = !CharacterService->CheckIconEnabled;
}

void GameController::ToggleSpecificIconChange(int occasionId)
{
    // Any id already set is cleared, whichever one is passed: with 7 set, passing 9 gives 0, and
    // passing 9 again sets 9.
    CheatOccasionId = CheatOccasionId == 0 ? occasionId : 0;
}
