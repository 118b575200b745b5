#pragma once

#include "runtime/Log.h"

#include <map>
#include <set>

namespace Korrin::CSVImporters {

/// The log of one build. It puts the place in the sheets before each message, and counts what spoils the result.
class BuildLog {
public:
    struct Place {
        std::string File;
        int Line = 0;
        /// The column that was read last.
        std::string Column;
    };
    Place Reading;

    int ProblemCount() const { return _problemCount; }

    template <class... Args> void Error(fmt::format_string<Args...> pattern, Args&&... args)
    {
        Problem(LogKind::Error, fmt::format(pattern, std::forward<Args>(args)...));
    }

    template <class... Args> void Exception(fmt::format_string<Args...> pattern, Args&&... args)
    {
        Problem(LogKind::Exception, fmt::format(pattern, std::forward<Args>(args)...));
    }

    void Exception(const std::exception& error) { Problem(LogKind::Exception, FullText(error)); }

    /// An error in the sheets that the game gets over: logged as one, it spoils nothing, and the build goes on.
    template <class... Args> void Harmless(fmt::format_string<Args...> pattern, Args&&... args)
    {
        Log::Write(LogKind::Error, Placed(fmt::format(pattern, std::forward<Args>(args)...)));
    }

    /// A warning that counts as a problem, since a row has lost something that it names.
    template <class... Args> void LostLink(fmt::format_string<Args...> pattern, Args&&... args)
    {
        Problem(LogKind::Warning, fmt::format(pattern, std::forward<Args>(args)...));
    }

    template <class... Args> void Warning(fmt::format_string<Args...> pattern, Args&&... args)
    {
        Log::Write(LogKind::Warning, Placed(fmt::format(pattern, std::forward<Args>(args)...)));
    }

    /// What a pass over a sheet read of its columns. Several passes may read one sheet, each some of its columns.
    void NoteColumns(const std::string& path, const std::vector<std::string>& headers,
                     const std::set<std::string, std::less<>>& asked);
    /// Once every pass is done: a header that no pass read is a problem, placed at its column of the header line, with
    /// the column that it may be a misspelling of; so is a column that a pass asked for and the sheet lacks, unless
    /// the sheets may leave it out. Forgets what it checked.
    void CheckColumns();

    /// Runs the action; an error ends only the action, and is logged after the heading. Tells whether it got through.
    bool Guard(const std::function<void()>& action, const std::string& heading = {}, LogKind kind = LogKind::Error);

private:
    void Problem(LogKind kind, const std::string& text);
    std::string Placed(const std::string& text) const;

    int _problemCount = 0;

    struct SheetColumns {
        std::vector<std::string> Headers;
        std::set<std::string, std::less<>> Asked;
    };
    std::map<std::string, SheetColumns> _sheets;
};

}
