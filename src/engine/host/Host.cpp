#include "engine/host/Host.h"

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/host/FramePacer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/FrameTimes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/script/ScriptPlayer.h"
#include "engine/script/VirtualFrames.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/FolderCheck.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/Lockstep.h"
#include "runtime/time/Clock.h"

#include <csignal>
#include <iostream>
#include <sstream>
#include <thread>
#include <tuple>

namespace {

constexpr int HeadlessFrameRate = 60;
constexpr const char* WindowStateFile = "window-state";
/// Where an older game kept the window's size alone, in the data folder.
constexpr const char* OlderWindowSizeFile = "window-size";

std::atomic<bool> signalled;

/// The save must take the game's files before it starts, and the cache the content that it unpacks: without either
/// nothing can run, and the start ends there, saying which folder and why. The game goes on without its logs or the
/// window's state. Each says so on the standard error.
void CheckFolders(const Options& options, const std::string& name)
{
    for (const auto& [folder, what, otherwise] :
         {std::tuple{options.DataFolder, "the data folder", "choose another folder with --data-dir"},
          std::tuple{options.CacheFolder, "the cache folder", "choose another folder with --cache-dir"}})
        if (const auto problem = FolderProblem(folder, what, otherwise))
            throw FileError("{}", *problem);
    for (const auto& [folder, what, otherwise] :
         {std::tuple{options.StateFolder, "the logs' folder",
                     "choose another with XDG_STATE_HOME or --data-dir; the game goes on without its logs"},
          std::tuple{options.ConfigFolder, "the window's folder",
                     "choose another with XDG_CONFIG_HOME or --data-dir; the game goes on without the window's state"}})
        if (const auto problem = FolderProblem(folder, what, otherwise))
            std::cerr << name << ": warning: " << *problem << '\n';
}

void QuitOnSignals()
{
    // Without SA_RESTART, so that a signal also ends a script's wait for its next line.
    struct sigaction action{};
    action.sa_handler = [](int) { signalled = true; };
    sigset_t quitting;
    sigemptyset(&quitting);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&quitting, signal);
    }
    std::signal(SIGPIPE, SIG_IGN);
    // The program may hold these back from its first moment, before the libraries' constructors run; one that came
    // meanwhile reaches the handler now.
    pthread_sigmask(SIG_UNBLOCK, &quitting, nullptr);
}

}

int Host::Main(int count, const char* const* arguments, const GameDescription& game)
{
    int failureStatus = 2;
    // Before the data folder is locked, which tells a caller that the game has started: a signal sent from then on
    // quits through the game's own save rather than ending the process where it stands.
    QuitOnSignals();
    std::optional<Options> options;
    try {
        options = Options::Parse(count, arguments, game.Title);
        if (options) {
            failureStatus = 1;
            CheckFolders(*options, Strings::ToLower(game.Title));
            Host(*options, game).Run(options->Scene.empty() ? game.FirstScene : options->Scene);
            // The game has told the player in its window; whoever started it, a desktop or another program, learns
            // it from the status.
            if (!Application::Failure().empty() && options->Script.empty()) {
                std::cerr << Strings::ToLower(game.Title) << ": " << Application::Failure() << '\n';
                return failureStatus;
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << Strings::ToLower(game.Title) << ": " << error.what() << '\n';
        // A game started from the desktop's menu has no standard error that anyone reads: a window says it too.
        if (options && !options->Headless && options->Script.empty())
            Window::ShowFailure(fmt::format("{} cannot start", game.Title), error.what());
        return failureStatus;
    }
}

Host::Host(Options options, const GameDescription& game) : _options(std::move(options)), _lock(_options.DataFolder)
{
    if (!_options.Script.empty() && _options.Script != "-" && !File::Exists(_options.Script))
        throw FileError("There is no script {}", _options.Script);
    Log::SetVerbose(_options.Verbose);
    FrameTimes::Enable(_options.FrameTimes);
    // Before anything slow, so that the virtual clock starts at the same second on a busy machine.
    StartClockAndRandomness();
    // Opening the window takes the driver a while, in which a worker has the first frame's pictures ready.
    Texture2D::DecodeAhead(game.FirstPictures);
    Screen::SetSize(_options.Width, _options.Height);
    if (_options.Headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Graphics::OpenOffscreen();
        // Headless, the screen is drawn only when something reads it, seldom two frames running.
        Graphics::KeepStillPictures(false);
    } else {
        const WindowState state =
            _options.SizeChosen ? WindowState{.Width = _options.Width, .Height = _options.Height} : RememberedState();
        _window.emplace(game.Title, state, game.Icon, _options.Scale);
    }
    Application::Launch({.DataFolder = _options.DataFolder,
                         .CacheFolder = _options.CacheFolder,
                         .StateFolder = _options.StateFolder,
                         .BackendUrl = _options.BackendUrl,
                         .Headless = _options.Headless,
                         .Scripted = IsScripted(),
                         .DeveloperTools = _options.DeveloperTools,
                         .AutoPlay = _options.AutoPlay,
                         .AutoPlaySettings = _options.AutoPlaySettings});
}

Host::~Host()
{
    if (_window && !_options.SizeChosen && _options.Script.empty()) {
        try {
            Directory::Create(_options.ConfigFolder);
            File::WriteAllText(Path::Join(_options.ConfigFolder, WindowStateFile), _window->State().ToText());
        } catch (const FileError& error) {
            Log::Warning("The window's place and size are not kept: {}", error.what());
        }
    }
    Graphics::Close();
}

WindowState Host::RememberedState() const
{
    const std::string path = Path::Join(_options.ConfigFolder, WindowStateFile);
    const std::string older = Path::Join(_options.DataFolder, OlderWindowSizeFile);
    try {
        if (File::Exists(path)) {
            std::vector<std::string> refused;
            const WindowState state = WindowState::Parse(File::ReadAllText(path), &refused);
            for (const std::string& line : refused)
                Log::Warning("The window's state passes over the line \"{}\"", line);
            return state;
        }
        if (!File::Exists(older))
            return {};
        // The older layout's size moves over once; it is gone only when its place has it.
        WindowState state;
        std::tie(state.Width, state.Height) = Options::ParseSize(Strings::Trim(File::ReadAllText(older)));
        Directory::Create(_options.ConfigFolder);
        File::WriteAllText(path, state.ToText());
        File::Delete(older);
        return state;
    } catch (const std::exception& error) {
        Log::Warning("The window opens at the display's size: {}", error.what());
    }
    return {};
}

void Host::StartClockAndRandomness() const
{
    if (IsScripted()) {
        Clock::UseVirtual(_options.Clock.value_or(Clock::UtcNow()));
        Lockstep::SetOn(true);
    } else if (_options.Clock)
        Clock::ShiftDeviceTime(*_options.Clock - Clock::UtcNow());
    if (_options.Seed)
        Random::Shared().Seed(*_options.Seed);
}

void Host::Run(const std::string& firstScene)
{
    {
        // A run that fails saves like any other.
        const ScopeExit quit([] {
            // What the game saves on its way out must not wait for a frame that never comes.
            Lockstep::SetOn(false);
            Application::RunQuitStep();
            Frame::Shutdown();
        });
        Scene::LoadNow(firstScene);
        Frame::SkipGap();
        IsScripted() ? PlayScript() : PlayInRealTime();
    }
    CheckFaults();
}

void Host::PlayInRealTime()
{
    FramePacer pacer;
    for (HandleEvents(); !Application::IsQuitRequested(); HandleEvents()) {
        if (_window && Application::IsPaused()) {
            Window::WaitForEvent();
            continue;
        }
        Frame::Run();
        CheckFaults();

        const int displayRate = _window ? _window->FrameRate() : HeadlessFrameRate;
        const int rate = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : displayRate;
        std::this_thread::sleep_until(pacer.Next(FramePacer::Clock::now(), rate));
    }
}

void Host::PlayScript()
{
    VirtualFrames frames;
    const auto runFrame = [&] {
        frames.RunOne();
        HandleEvents();
        CheckFaults();
    };
    ScriptPlayer player(runFrame, std::cout, _options.Seed);
    try {
        runFrame();
        if (_options.Script.empty()) {
            // The automatic player's run is a script of one line.
            std::istringstream play(fmt::format("run {}\n", _options.AutoPlay));
            player.Play(play, "auto-play");
        } else
            _options.Script == "-" ? player.Play(std::cin, "stdin") : player.PlayFile(_options.Script);
    } catch (const ScriptError& error) {
        throw ScriptError("{} ({})", error.Message(), SaveFailureShot());
    }
}

bool Host::IsScripted() const
{
    return !_options.Script.empty() || _options.AutoPlay > 0;
}

void Host::HandleEvents()
{
    if (signalled)
        Application::Quit();
    if (_window)
        _window->HandleEvents(!_options.Script.empty());
}

void Host::TrimHeap()
{
    const int drawn = Graphics::DrawnFrames();
    const bool drew = drawn != _drawnFrames;
    _heapTrimmer.TrimIfDue(HeapTrimmer::Clock::now(), drew && !_drew);
    _drawnFrames = drawn;
    _drew = drew;
}

void Host::CheckFaults() const
{
    if (!Faults::Any())
        return;
    const std::vector<std::string> faults = Faults::Take();
    if (_options.Strict)
        throw StateError("a fault in a strict run: {}", faults.front().substr(0, faults.front().find('\n')));
}

std::string Host::SaveFailureShot() const
{
    const std::string path = Path::Join(_options.DataFolder, "failure.png");
    try {
        Graphics::SaveScreenshot(path);
        return "screenshot: " + path;
    } catch (const std::exception& error) {
        return fmt::format("no screenshot: {}", error.what());
    }
}
