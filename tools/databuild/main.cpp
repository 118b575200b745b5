#include "databuild/GameDataBuild.h"
#include "runtime/io/Path.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    std::string sheets;
    std::string database;
    std::string exports;
    bool verbose = false;
    CLI::App program("Builds the game's static database and the servers' SQL scripts from the balancing sheets.");
    program.add_option("--sheets", sheets, "The folder of CSV sheets")->required();
    program.add_option("--out", database, "The database to write")->required();
    program.add_option("--exports", exports, "The folder for the scripts; by default that of the database");
    program.add_flag("--verbose", verbose, "Log every step");
    CLI11_PARSE(program, argc, argv);

    Log::SetVerbose(verbose);
    Korrin::CSVImporters::GameDataBuild build(sheets);
    build.SheetImported = [](const std::string& sheet, int rows) { fmt::print("{:6}  {}\n", rows, sheet); };
    if (build.Run(database, exports.empty() ? Path::DirectoryName(Path::Full(database)) : exports))
        return EXIT_SUCCESS;
    fmt::print(stderr, "The build failed; {} was left as it was.\n", database);
    return EXIT_FAILURE;
}
