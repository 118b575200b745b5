#pragma once

#include "databuild/BuildLog.h"

#include <string>

namespace Korrin::CSVImporters {

/// What the sheets name of each other, checked before anything is built from them: a sheet that the game needs must
/// have marked lines, or the build stops; an id cell that names a line of another sheet and names no marked one there
/// is told at its line and column, as a warning, and built as it stands, but for the few that the build cannot link.
class ReferenceCheck {
public:
    ReferenceCheck(std::string sheetFolder, BuildLog& log) : _sheetFolder(std::move(sheetFolder)), _log(log) {}

    /// Logs each finding at its file, line and column; tells whether none stops the build.
    bool Run();

private:
    std::string _sheetFolder;
    BuildLog& _log;
};

}
