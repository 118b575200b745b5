/*
 * Sets up the services that game classes need on top of a running engine. The constructor and
 * Relaunch both go through Launch, which relies on EngineTest having launched the application
 * first. The preferences, file requests and storage paths are reached through static instances, so
 * the destructor resets them rather than leaving them to the next test.
 */
#include "support/game/FoundationTest.h"

#include "foundation/common/SpawnPool.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/threading/UIThreadDispatcherRunner.h"
#include "foundation/time/GameTime.h"
#include "foundation/time/GameTimeRunner.h"
#include "foundation/time/TimeManager.h"
#include "net/HttpRequest.h"
#include "runtime/threading/ThreadPool.h"
#include "services/platform/VessaApplicationDetails.h"

using namespace Vessa;

FoundationTest::FoundationTest() : Details(New<VessaApplicationDetails>())
{
    // The versions are set before Launch, which hands Details to the storage path and the
    // preferences.
    Details->ApplicationVersion = "1.0.0";
    Details->BuildVersion = "1";
    Launch();
}

FoundationTest::~FoundationTest()
{
    if (Prefs())
        Prefs()->Close();
    // The storage path goes last because the preferences and the file request manager were both
    // made with it.
    IO::Preferences::Reset();
    IO::FileRequestManager::Reset();
    IO::StoragePath::Reset();
    GameTime::Clear();
}

void FoundationTest::Relaunch(const std::function<void()>& whileQuit)
{
    // Restart has already launched the engine again when whileQuit runs. The old preferences are
    // closed only after that, and Launch then makes the services anew.
    Restart();
    if (whileQuit)
        whileQuit();
    Prefs()->Close();
    GameTime::Clear();
    Launch();
}

void FoundationTest::Launch()
{
    Threading::ThreadService::SetMainThread();
    // The game's quit shuts the workers down for good; a launch after it in the same process starts with them, as a
    // new process would, instead of doing all their work on the main thread.
    Threading::ThreadService::WorkerPool().Reopen();
    Net::HttpRequest::WorkerPool().Reopen();
    IO::Preferences::Instantiate(IO::StoragePath::Instantiate(Details), Details);
    IO::FileRequestManager::Instantiate(IO::StoragePath::Instantiate(Details),
                                        IO::PlatformFileUtilities::Instantiate());

    const auto services = SceneObject::Create("Foundation");
    services->SurvivesSceneLoad = true;
    services->AddComponent<Threading::UIThreadDispatcherRunner>();
    services->AddComponent<GameTimeRunner>();
    services->AddComponent<TimeManager>()->Init();
    services->AddComponent<newframework::SpawnPool>();
}
