/*
 * Reads the command line, runs the whole build in one call, and turns an exception into a message
 * and the exit code 1.
 */
#include "artbuild/frame/ArtBuild.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    Art::BuildOptions options;
    CLI::App command("Makes the game's art and sound from the sources in content/.");
    command.add_option("--content", options.ContentFolder, "The sources")->required();
    command.add_option("--out", options.OutputFolder, "Where content/, art/ and previews/ are written")->required();
    command.add_option("--only", options.Only, "Run only the jobs whose names start so, and pack no bundles");
    // The build's own limit on its parallel jobs holds for the art's too.
    command.add_option("--jobs", options.Jobs, "How many jobs run at once; by default one a core")
        ->envname("CMAKE_BUILD_PARALLEL_LEVEL");
    // Returns from main by itself after a bad option or --help, so the build starts only when both
    // required folders are given.
    CLI11_PARSE(command, argc, argv);
    try {
        Art::Build(options);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "qoxa-artbuild: " << error.what() << "\n";
        return 1;
    }
}
