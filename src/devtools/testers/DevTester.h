#pragma once

#include "engine/scene/Component.h"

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

    /// The routine of a command that runs over several frames, which the run waits for.
    virtual std::optional<Routine> RoutineOf(const std::string& command);
    void Found(std::string line, bool isFault = false) { _findings->Found(std::move(line), isFault); }
    /// For work that may outlive the tester.
    const std::shared_ptr<TesterFindings>& SharedFindings() const { return _findings; }

private:
    Routine PlayRun(std::vector<std::string> commands);

    std::shared_ptr<TesterFindings> _findings;
};
