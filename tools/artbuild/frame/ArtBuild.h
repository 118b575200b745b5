#pragma once

#include "artbuild/frame/Plan.h"

namespace Art {

struct BuildOptions {
    std::string ContentFolder;
    /// Gets content/ (what ships), art/ (the bundles' files, unpacked) and previews/ (the contact sheets).
    std::string OutputFolder;
    /// Runs only the jobs whose names start with one of these, and packs nothing.
    std::vector<std::string> Only;
    /// How many jobs run at once; 0 for one a core.
    unsigned Jobs = 0;
};

/// Makes the art. A job that fails throws, with its name, before anything is written.
void Build(const BuildOptions& options);

/// Runs jobs, `workers` at once or one a core for 0, and gives their outputs in the order of the jobs.
std::vector<Output> RunJobs(const std::vector<Plan::Job>& jobs, unsigned workers = 0);

} // namespace Art
