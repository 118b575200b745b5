#pragma once

#include "engine/scene/Component.h"
#include "runtime/threading/CurrentThread.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/// What a tester found, one line each, in the order the tests ended. Any thread may add to it.
class TesterFindings {
public:
    explicit TesterFindings(std::string tester) : _tester(std::move(tester)) {}

    /// Logs the line; a fault is reported as one when the findings are.
    void Found(std::string line, bool isFault = false);
    std::vector<std::string> Lines() const;
    /// Prints every line to standard output, then reports each fault.
    void Report();
    /// A test's own line on standard output, beside the log.
    static void Print(const std::string& line);

private:
    const std::string _tester;
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    std::vector<std::string> _faults;
};

class ThreadPool;

/// A tester's own pool: from one thread up to `maxThreads`, idle ones ending after ten seconds, which writes what
/// escapes a work item to the exception log. Its owner shuts it down when it is destroyed.
std::shared_ptr<ThreadPool> NewTesterPool(std::string name, int maxThreads = 4,
                                          ThreadPriority priority = ThreadPriority::Lowest);
/// Cancels what is queued and waits for the running work to end.
void ShutDownTesterPool(std::shared_ptr<ThreadPool>& pool);

/// The base of a developer scene's tester. Its tests are commands without arguments, described as methods; `Run`
/// lists the commands, and pauses as "@SECONDS", that it plays from the first frame, so that the scene runs its tests
/// with nobody at the keys. `ReportFindings` prints what was found and reports what shows a fault, which fails a
/// strict run.
class DevTester : public Component {
public:
    explicit DevTester(std::string name);

    std::vector<std::string> Run;

    void ReportFindings() { _findings->Report(); }
    std::vector<std::string> Findings() const { return _findings->Lines(); }

protected:
    void OnFirstFrame() override;
    /// A run that has not come to its end by the time the game quits is a fault: what it would have found is unknown.
    void OnQuit() override;

    /// The routine of a command that runs over several frames, which the run waits for.
    virtual std::optional<Routine> RoutineOf(const std::string& command);
    /// A command that is neither a routine nor a described method; false when it is none of its own.
    virtual bool RunCommand(const std::string& /*command*/) { return false; }
    void Found(std::string line, bool isFault = false) { _findings->Found(std::move(line), isFault); }
    /// For work that may outlive the tester.
    const std::shared_ptr<TesterFindings>& SharedFindings() const { return _findings; }

private:
    Routine PlayRun(std::vector<std::string> commands);

    std::shared_ptr<TesterFindings> _findings;
    bool _isRunning = false;
};
