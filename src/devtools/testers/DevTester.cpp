/*
 * Plays a tester's commands one after another in a routine and gathers what they find.
 * `OnFirstFrame` starts `PlayRun` when `Run` has entries, and the routine clears `_isRunning` at
 * its end, which `OnQuit` checks. Findings live in a shared, locked object, so work on other
 * threads can add lines until `Report` prints them. The two pool functions make and end the thread
 * pools on which testers put such work.
 */
#include "devtools/testers/DevTester.h"

#include "runtime/Log.h"
#include "runtime/reflection/ClassInfo.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/ThreadPool.h"

#include <cstdio>

std::shared_ptr<ThreadPool> NewTesterPool(std::string name, int maxThreads, ThreadPriority priority)
{
    return std::make_shared<ThreadPool>(
        ThreadPoolSettings{std::move(name), 1, maxThreads, std::chrono::milliseconds(10'000), priority,
                           [](std::exception_ptr error) { Log::Write(LogKind::Exception, FullText(error)); }});
}

void ShutDownTesterPool(std::shared_ptr<ThreadPool>& pool)
{
    if (!pool)
        return;
    // What is still queued is cancelled first, so the 30 seconds go to running work. The reset
    // leaves the caller's pointer null, and a second call returns at once.
    pool->CancelAll();
    pool->Shutdown(std::chrono::seconds(30));
    pool.reset();
}

void TesterFindings::Found(std::string line, bool isFault)
{
    Log::Info("{}", line);
    std::lock_guard lock(_mutex);
    (isFault ? _faults : _lines).push_back(std::move(line));
}

void TesterFindings::Print(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::vector<std::string> TesterFindings::Lines() const
{
    std::lock_guard lock(_mutex);
    return _lines;
}

void TesterFindings::Report()
{
    std::lock_guard lock(_mutex);
    for (const std::string& line : _lines)
        Print(_tester + " found: " + line);
    for (const std::string& line : _faults) {
        Print(_tester + " fault: " + line);
        Faults::Report(_tester + ": " + line);
    }
    Print(fmt::format("{}: {} findings, {} faults", _tester, _lines.size(), _faults.size()));
    // Clearing the faults keeps a second report from raising them again, while plain lines stay
    // and are printed each time.
    _faults.clear();
}

DevTester::DevTester(std::string name) : _findings(std::make_shared<TesterFindings>(std::move(name))) {}

void DevTester::OnFirstFrame()
{
    if (!Run.empty()) {
        _isRunning = true;
        StartRoutine(PlayRun(Run));
    }
}

void DevTester::OnQuit()
{
    if (_isRunning)
        Faults::Report(fmt::format("{} quit before its run had ended", ClassInfo::Get(typeid(*this)).Name()));
}

std::optional<Routine> DevTester::RoutineOf(const std::string&)
{
    return std::nullopt;
}

Routine DevTester::PlayRun(std::vector<std::string> commands)
{
    // `typeid(*this)` gives the derived tester's class, so its own described methods are found.
    const ClassInfo& info = ClassInfo::Get(typeid(*this));
    for (const std::string& command : commands) {
        if (command.starts_with('@')) {
            // "@2.5" waits 2.5 seconds.
            co_yield WaitSeconds{std::stof(command.substr(1))};
        } else if (auto routine = RoutineOf(command)) {
            co_yield std::move(*routine);
        } else if (RunCommand(command)) {
            continue;
        } else if (const MethodInfo* method = info.FindMethod(command)) {
            Boundary(command, [&] { method->Call(Instance::Of(*this)); });
        } else {
            Faults::Report(fmt::format("{} has no command \"{}\"", info.Name(), command));
        }
    }
    _isRunning = false;
}

DESCRIBE(DevTester)
{
    Base<Component>();
    FIELDS(Run);
    METHODS(ReportFindings);
}
