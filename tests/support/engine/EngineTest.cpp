/*
 * Launches the engine for a test and drives it frame by frame on the virtual clock. Running for
 * seconds, waiting for a condition and playing a script all advance through RunFrames. SetBackend
 * is what launches the application, so the constructor and Restart both end with it.
 */
#include "support/engine/EngineTest.h"

#include "engine/RealTimeHold.h"
#include "engine/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptPlayer.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/Random.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Clock.h"

namespace {

// TearDown calls this and the destructor calls it again, so both steps have to bear a second call.
void Quit()
{
    Application::RunQuitStep();
    Frame::Shutdown();
}

}

EngineTest::EngineTest()
{
    // The drivers, clock, seed and size are set before SetBackend launches the application, so
    // that its start already runs under them.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Clock::UseVirtual(DateTime(2030, 5, 17, 9));
    Random::Shared().Seed(1);
    Screen::SetSize(1280, 720);
    SetBackend("");
}

EngineTest::~EngineTest()
{
    // Members are destroyed only after this body, so the data folder is still there during the
    // quit.
    Quit();
    Clock::UseReal();
}

void EngineTest::TearDown()
{
    Quit();
}

void EngineTest::RunFrames(int count)
{
    for (; count > 0; --count)
        _frames.RunOne();
}

void EngineTest::RunSeconds(double seconds)
{
    RunFrames(VirtualFrames::CountFor(seconds));
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, double seconds)
{
    // The condition is tested before the first frame and again after the last. If it already
    // holds, no frame runs; with a count of 3 that runs out, it is tested four times.
    for (int frames = VirtualFrames::CountFor(seconds); !condition(); --frames) {
        if (frames <= 0)
            return false;
        RunFrames();
    }
    return true;
}

bool EngineTest::AwaitInRealTime(const std::function<bool()>& condition, double seconds)
{
    // Lives until the return, so it covers every frame of the wait.
    const RealTimeHold hold;
    return RunUntil(condition, seconds);
}

void EngineTest::StayAway(double seconds)
{
    VirtualFrames::StayAway(TimeSpan::FromSeconds(seconds));
}

std::string EngineTest::Play(const std::string& script)
{
    // The player is made at the first call and kept, so later scripts of the test share it. It
    // prints into _printed, which is emptied before each script.
    if (!_player)
        _player = std::make_unique<ScriptPlayer>([this] { RunFrames(); }, _printed);
    _printed.str("");
    std::istringstream lines(script);
    _player->Play(lines, SourceFolder() + "/tests/play/test");
    return _printed.str();
}

Handle<SceneObject> EngineTest::Spawn(std::string_view xml, const Handle<Transform>& parent)
{
    const Handle<SceneObject> object = TemplateBuilder::Build(xml);
    object->GetTransform()->SetParent(parent, false);
    object->SetIsTemplate(false);
    return object;
}

void EngineTest::AddResource(const std::string& path, std::string_view contents)
{
    // The path may name subfolders, which must exist before the file is written.
    Directory::Create(Path::DirectoryName(_resources / path));
    File::WriteAllText(_resources / path, contents);
    Resources::AddFolder(_resources.Path());
}

void EngineTest::SetBackend(std::string url)
{
    Application::Launch({.DataFolder = _data.Path(), .BackendUrl = std::move(url), .Headless = true, .Scripted = true});
}

void EngineTest::Restart()
{
    Quit();
    // The resource folder is added again between the quit and the launch, so the new start has it
    // from the beginning.
    Resources::AddFolder(_resources.Path());
    SetBackend(Application::Settings().BackendUrl);
}
