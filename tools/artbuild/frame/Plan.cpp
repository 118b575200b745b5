/*
 * Keeps the registry in which Maker objects enter themselves when they are constructed, and finds
 * a sheet by the end of its file name.
 */
#include "artbuild/frame/Plan.h"

#include "runtime/Error.h"
#include "runtime/io/Directory.h"

namespace Art {
namespace {

std::map<std::string, std::function<void(Plan&)>>& Makers()
{
    // Made at the first call, so a static Maker can register from any file, whatever the order in
    // which statics are set up.
    static std::map<std::string, std::function<void(Plan&)>> makers;
    return makers;
}

} // namespace

std::vector<Row> Plan::Sheet(const std::string& name) const
{
    const auto files = Directory::Files(Source("sheets"), "* - " + name + ".csv");
    if (files.size() != 1)
        throw FileError("{} sheets are named {}", files.size(), name);
    return ReadSheet(files.front());
}

Maker::Maker(std::string name, std::function<void(Plan&)> addJobs)
{
    Makers().emplace(std::move(name), std::move(addJobs));
}

void Maker::AddAll(Plan& plan)
{
    for (const auto& [name, addJobs] : Makers())
        addJobs(plan);
}

} // namespace Art
