/*
 * Runs the data build from the command line, or only checks templates when a content folder is
 * given. The exit code tells a script how it went.
 */
#include "databuild/GameDataBuild.h"
#include "databuild/TemplateCheck.h"
#include "runtime/io/Path.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    std::string sheets;
    std::string database;
    std::string exports;
    std::string templates;
    bool verbose = false;
    CLI::App program("Builds the game's static database and the servers' SQL scripts from the balancing sheets.");
    program.add_option("--sheets", sheets, "The folder of CSV sheets");
    program.add_option("--out", database, "The database to write");
    program.add_option("--templates", templates,
                       "A content folder whose screens' and scenes' templates to read, without building the data");
    program.add_option("--exports", exports, "The folder for the scripts; by default that of the database");
    program.add_flag("--verbose", verbose, "Log every step");
    // On --help or a bad option this macro returns from main with the parser's own exit code.
    CLI11_PARSE(program, argc, argv);

    Log::SetVerbose(verbose);
    // Tested before the sheets and the database are asked for, since this mode needs neither; it
    // also wins when they are given.
    if (!templates.empty()) {
        if (const int broken = Korrin::CSVImporters::CheckTemplates(templates); broken > 0) {
            fmt::print(stderr, "{} of the templates in {} cannot be read.\n", broken, templates);
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }
    if (sheets.empty() || database.empty()) {
        fmt::print(stderr, "--sheets and --out are needed to build the data (try --help)\n");
        return 2;
    }
    Korrin::CSVImporters::GameDataBuild build(sheets);
    // Set before Run, so that sheets are reported as they are imported.
    build.SheetImported = [](const std::string& sheet, int rows) { fmt::print("{:6}  {}\n", rows, sheet); };
    // The path is made full first, so that a bare name has a folder too: "game.db" run in /work
    // puts the scripts in /work.
    if (build.Run(database, exports.empty() ? Path::DirectoryName(Path::Full(database)) : exports))
        return EXIT_SUCCESS;
    fmt::print(stderr, "The build failed; {} was left as it was.\n", database);
    return EXIT_FAILURE;
}
