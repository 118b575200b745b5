#pragma once

#include "databuild/BuildLog.h"

#include <string>

namespace Korrin::CSVImporters {

/// What the sheets name of each other, checked before anything is built from them: a sheet that the game needs must
/// have marked lines, and every id cell that names a line of another sheet must name a marked one. A row that names
/// nothing would be built and shipped, and the game would find no brand, no behaviour, no category behind it.
class ReferenceCheck {
public:
    ReferenceCheck(std::string sheetFolder, BuildLog& log) : _sheetFolder(std::move(sheetFolder)), _log(log) {}

    /// Logs each problem at its file, line and column; tells whether there was none.
    bool Run();

private:
    std::string _sheetFolder;
    BuildLog& _log;
};

}
