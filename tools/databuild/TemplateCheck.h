#pragma once

#include <string>

namespace Korrin::CSVImporters {

/// The folders of the content that hold the screens' and the scenes' templates.
inline constexpr const char* TemplateFolders[] = {"views", "prefabs", "scenes", "ui"};

/// Reads every template in those folders of the content folder as the game reads it: one that does not parse is
/// logged as an error with its file and line. Gives how many did not.
int CheckTemplates(const std::string& contentFolder);

}
