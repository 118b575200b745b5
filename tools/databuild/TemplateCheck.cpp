/*
 * Parses each XML file below the template folders only to see whether it throws. The parsed result
 * is dropped and the failures are counted, so 0 also comes back when none of the folders exists.
 */
#include "databuild/TemplateCheck.h"

#include "engine/templates/TemplateNode.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

namespace Korrin::CSVImporters {

int CheckTemplates(const std::string& contentFolder)
{
    int broken = 0;
    for (const char* folder : TemplateFolders) {
        const std::string templates = Path::Join(contentFolder, folder);
        // A content folder need not have all of these folders; a missing one adds nothing to the
        // count.
        if (!Directory::Exists(templates))
            continue;
        for (const std::string& file : Directory::Files(templates, "*.xml", Directory::Search::Recursive)) {
            try {
                TemplateNode::Parse(File::ReadAllText(file), file);
            } catch (const std::exception& error) {
                // Each broken template is told, not only the first.
                Log::Error("{}", error.what());
                ++broken;
            }
        }
    }
    return broken;
}

}
