/*
 * Runs the jobs of the plan on several threads, gathers the files they make and writes them to the
 * output folder. Build filters the jobs, merges their outputs into bundled and loose files, packs
 * the bundles on a full run, and then writes. The contact sheets come last, drawn by a second
 * round of RunJobs from the tiles that the first round left in its outputs.
 */
#include "artbuild/frame/ArtBuild.h"

#include "artbuild/frame/Bundles.h"
#include "artbuild/frame/ContactSheet.h"
#include "runtime/Collections.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"

#include <atomic>
#include <thread>
#include <unistd.h>

namespace Art {
namespace {

void Merge(Files& all, Files& made)
{
    // merge moves over only the names that `all` lacks, so whatever stays in `made` is a
    // duplicate. On success `made` is left empty.
    all.merge(made);
    if (!made.empty())
        throw KeyError("Two jobs make {}", made.begin()->first);
}

/// Files that have not changed keep their dates.
void WriteAll(const std::string& folder, const Files& files)
{
    for (const auto& [name, bytes] : files) {
        const std::string path = folder + "/" + name;
        if (File::Exists(path) && File::ReadAllBytes(path) == bytes)
            continue;
        Directory::Create(path.substr(0, path.rfind('/')));
        FileStream file(path, FileMode::Create);
        file.Write(bytes);
        file.Close();
    }
}

Files DrawContactSheets(const std::vector<Output>& outputs, unsigned workers)
{
    // The tiles are pointers into `outputs`, which must stay alive and unchanged until the sheets
    // are drawn.
    std::map<std::string, std::vector<const Output::Tile*>> sheets;
    for (const Output& output : outputs)
        for (const Output::Tile& tile : output.Tiles)
            sheets[tile.Sheet].push_back(&tile);
    std::vector<Plan::Job> jobs;
    for (const auto& sheet : sheets)
        jobs.push_back({"previews/" + sheet.first, [&sheet](Output& output) {
                            output.Loose[sheet.first + ".png"] = DrawContactSheet(sheet.second);
                        }});
    Files files;
    for (Output& output : RunJobs(jobs, workers))
        Merge(files, output.Loose);
    return files;
}

} // namespace

std::vector<Output> RunJobs(const std::vector<Plan::Job>& jobs, unsigned workers)
{
    std::vector<Output> outputs(jobs.size());
    std::vector<std::string> failures(jobs.size());
    std::atomic<size_t> next = 0, done = 0;
    const bool showsProgress = isatty(STDOUT_FILENO);
    const auto work = [&] {
        // The atomic counter gives each job to one worker, which writes only that job's slots in
        // `outputs` and `failures`. That is why neither needs a lock.
        for (size_t job; (job = next++) < jobs.size();) {
            try {
                jobs[job].Run(outputs[job]);
            } catch (const std::exception& error) {
                // An exception that left the thread would end the whole program. It is kept as
                // text instead, and the other jobs still run.
                failures[job] = jobs[job].Name + ": " + error.what();
            }
            if (showsProgress) {
                fmt::print("\r[{}/{}] {}\033[K", ++done, jobs.size(), jobs[job].Name);
                std::fflush(stdout);
            }
        }
    };
    std::vector<std::jthread> threads(std::max(workers > 0 ? workers : std::thread::hardware_concurrency(), 1u));
    for (std::jthread& thread : threads)
        thread = std::jthread(work);
    // Destroying the threads joins them. This must come before `failures` and `outputs` are read.
    threads.clear();
    if (showsProgress)
        fmt::print("\r\033[K");
    // The first failure in the order of the jobs is thrown, whichever happened first; the others
    // are not reported.
    for (const std::string& failure : failures)
        if (!failure.empty())
            throw Error(failure);
    return outputs;
}

void Build(const BuildOptions& options)
{
    Plan plan(options.ContentFolder);
    Maker::AddAll(plan);
    const auto isWanted = [&](const Plan::Job& job) {
        return options.Only.empty() ||
               std::ranges::any_of(options.Only, [&](const std::string& start) { return job.Name.starts_with(start); });
    };
    std::vector<Output> outputs = RunJobs(Filter(plan.Jobs(), isWanted), options.Jobs);

    Files bundled, shipped;
    // Merging empties Bundled and Loose but leaves Tiles, which the contact sheets need below.
    for (Output& output : outputs) {
        Merge(bundled, output.Bundled);
        Merge(shipped, output.Loose);
    }
    // A partial run has only some of the files, so it packs nothing and keeps the art of earlier
    // runs. A full run clears art/, so that files no longer made disappear, but only once packing
    // has succeeded.
    if (options.Only.empty()) {
        Files bundles = PackBundles(bundled);
        Merge(shipped, bundles);
        Directory::Delete(options.OutputFolder + "/art", true);
    }
    WriteAll(options.OutputFolder + "/art", bundled);
    WriteAll(options.OutputFolder + "/content", shipped);
    WriteAll(options.OutputFolder + "/previews", DrawContactSheets(outputs, options.Jobs));
    fmt::print("Made {} files in {} jobs; {:.1f} MB ship.\n", bundled.size() + shipped.size(), outputs.size(),
               Sum(shipped, [](const auto& file) { return file.second.size(); }) / 1e6);
}

} // namespace Art
