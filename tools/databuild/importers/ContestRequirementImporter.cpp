#include "databuild/importers/ContestRequirementImporter.h"

#include "data/contests/Contest.h"
#include "databuild/importers/ContestImporters.h"
#include "databuild/importers/RequirementBlock.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "runtime/text/Regex.h"
#include "runtime/time/Clock.h"

namespace Korrin::CSVImporters {

namespace {

constexpr int DaysOfRecentContests = 50;

}

std::string ContestRequirementImporter::RemovePrecent(std::string_view text)
{
    static const Regex marks(R"([^\w\s.!,()#$=%&*?^_-]:+)");
    return marks.Replace(text, "");
}

void ContestRequirementImporter::ImportRecord(const Record& record)
{
    // Every line has the four blocks, read or not: a sheet of old contests only is no sheet of unknown columns.
    for (int number = 1; number <= 4; ++number)
        record.Declare(RequirementBlock::Headers(number));
    _log.Guard(
        [&] {
            // A contest that comes back has a run to come whatever its own dates, and each run needs the row's
            // requirements: left out, the runs of a build made weeks after the row's own dates would take any outfit.
            const bool comesBack = record.PlainInt("RepeatDays").value_or(0) > 0;
            if (comesBack || record.Date("SubmitStartHKT") > Clock::Now().AddDays(-DaysOfRecentContests))
                ImportTestRequirement(record);
        },
        fmt::format("Contest id: {}have Exception", record.Text("ContestId")));
}

void ContestRequirementImporter::ImportTestRequirement(const Record& record)
{
    // All four are read first, so that a line with an unknown name writes nothing.
    std::array<RequirementBlock, 4> blocks{
        {{record, 1, _names}, {record, 2, _names}, {record, 3, _names}, {record, 4, _names}}};
    for (RequirementBlock& block : blocks)
        block.ReadFashion();
    for (RequirementBlock& block : blocks)
        block.ReadStockStaffOrMannequin();
    for (RequirementBlock& block : blocks)
        block.ReadFurniture();
    for (const RequirementBlock& block : blocks)
        block.Check(_log);
    for (const RequirementBlock& block : blocks)
        block.Write(_log);
}

void ContestRequirementImporter::Finish()
{
    ForEachRecord([this](const Record& record) { Update(record); });
}

void ContestRequirementImporter::Update(const Record& record)
{
    const int id = record.Int("ContestId");
    const auto contest = _data.Connection->Find<DB::Contest>(id);
    if (!contest)
        return _log.Error(" contest is null !! {}::{}", record.Text("ContestId"), record.Text("Import"));
    // The end is read again only when the sheet writes it otherwise than the stored one reads; the same moment written
    // alike keeps its time stamp as it stands.
    if (contest->EndTime.ToString("M/d/yyyy H:mm:ss") != record.Text("SubmitEndHKT")) {
        record.Read({{"SubmitEndHKT", contest->EndTime}});
        contest->EndTimestamp = ContestImporter::Timestamp(id, contest->EndTime);
    }
    record.Read({{"VoteDescription", contest->VoteDescription}, {"ImageKeywords", contest->ImageKeywords}});
    contest->Save();
}

}
