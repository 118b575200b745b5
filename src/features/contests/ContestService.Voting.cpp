#include "features/contests/ContestService.h"

#include "data/contests/Contest.h"
#include "data/user/UserData.h"
#include "engine/RealTimeHold.h"
#include "features/contests/ContestNetwork.h"
#include "features/contests/ContestSystemWebService.h"
#include "net/NetworkThreads.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "net/http/Request.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/text/Parse.h"
#include "runtime/threading/ThreadPool.h"
#include "services/platform/SystemInfo.h"

#include <algorithm>
#include <cmath>

namespace Korrin::Services {

using Vessa::Net::HandToMainThread;
using Vessa::Net::Datamodel::RequestPriority;
using WebService::ContestSystemWebService;

namespace {

/// One download attempt, as the worker leaves it for the main thread.
struct Attempt {
    std::atomic<bool> Failed = false;
    std::atomic<int> Status = 0;
    std::atomic<std::int64_t> TotalLength = 0;
};

/// A JPEG or a PNG, by its first bytes.
bool IsPicture(const Bytes& bytes)
{
    constexpr std::uint8_t Jpeg[] = {0xFF, 0xD8, 0xFF};
    constexpr std::uint8_t Png[] = {0x89, 'P', 'N', 'G'};
    const auto startsWith = [&](std::span<const std::uint8_t> signature) {
        return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    return startsWith(Jpeg) || startsWith(Png);
}

/// Both pictures of a voting pair; the pair is delivered at the second answer, whichever comes first.
struct PairCollector {
    int RecordId1 = 0, RecordId2 = 0;
    Bytes Bytes1, Bytes2;
    int Answers = 0;
    bool IsFinalRound = false;
};

}

ContestService::Contests ContestService::GetVoteList()
{
    Contests list;
    try {
        const std::lock_guard lock(ListLock);
        if (_blackListContestData.IsList())
            for (const Json& id : _blackListContestData.Items())
                if (const auto contest = GetContest(ContestSystemWebService::IntOf(Json(id.ToString()))))
                    contest->IsBlackListed = true;
        const int level = Data()->UserData()->UserLevel;
        const int64_t now = ServerTime();
        const auto mayVote = [&](const DB::Contest& contest) {
            return !contest.IsBlackListed && contest.EndTimestamp < now &&
                   (contest.MaxVoteLevel == 0 || contest.MaxVoteLevel >= level);
        };
        if (_votingContestData.IsList() && _votingContestData.Count() > 0) {
            for (const Json& element : _votingContestData.Items()) {
                const auto contest = GetContest(ContestSystemWebService::IntOf(Json(element["contest_id"].ToString())));
                if (!contest || !mayVote(*contest))
                    continue;
                // The flag is a word in any case ("True", "true"); a number or anything else is no.
                contest->FinalRoundStarted = TryParseBool(element["final_round_started"].ToString()).value_or(false);
                // A count that the server leaves out or garbles, in whole or in part, counts as none.
                const float average = TryParseFloat(element["average_voted_count"].ToString()).value_or(0.0f);
                contest->AverageVotedCount = std::isfinite(average) ? average : 0.0f;
                list.push_back(contest);
            }
            return list;
        }
        // Without the server's word, a contest is still voted on only within the longest that its voting can last: one
        // that ended long before the server first saw it never reaches the finished list.
        const auto finished = FinishedContestIdList();
        for (const auto& contest : ContestDictionary().Values())
            if (mayVote(*contest) && std::ranges::find(finished, contest->ContestId) == finished.end() &&
                now < contest->EndTimestamp + contest->MaxVotingHours() * 3600)
                list.push_back(contest);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    return list;
}

void ContestService::GetVotingList(const Ptr<DB::Contest>& contest, PairLoaded success,
                                   std::function<void(int)> failure, std::function<void(bool)> finalRound, bool isCheat,
                                   bool isTop10Vote)
{
    if (!ContestNetwork::IsUsable())
        return failure(-1);
    Json arguments = Arguments(contest);
    arguments.Set("device_unqiue_id", Vessa::SystemInfo::DeviceUniqueIdentifier());
    arguments.Set("record_id", RecordIdOf(contest->ContestId));
    arguments.Set("is_beta", isTop10Vote ? 1 : 0);
    arguments.Set("is_cheat", isCheat ? 1 : 0);
    const auto request = ContestSystemWebService().ActionGetVotingList(
        arguments, ContestNetwork::NextPass([success, failure, finalRound](const Json& reply) {
            if (!ContestSystemWebService::IsSuccess(reply)) {
                if (failure)
                    failure(ContestSystemWebService::IntOf(reply["error_code"]));
                return;
            }
            const Json& vote1 = reply["vote1"];
            const Json& vote2 = reply["vote2"];
            if (!vote1.IsTable() || !vote2.IsTable()) {
                if (failure)
                    failure(0);
                return;
            }
            const auto pair = std::make_shared<PairCollector>();
            pair->IsFinalRound = ContestSystemWebService::IntOf(reply["final_round_started"]) > 0;
            pair->RecordId1 = ContestSystemWebService::IntOf(vote1["record_id"]);
            pair->RecordId2 = ContestSystemWebService::IntOf(vote2["record_id"]);
            const auto collect = [pair, success, finalRound](int recordId, bool ok, Bytes bytes) {
                // The first entry is tried first: a pair that names one record twice fills only its first slot.
                if (ok) {
                    if (recordId == pair->RecordId1)
                        pair->Bytes1 = std::move(bytes);
                    else if (recordId == pair->RecordId2)
                        pair->Bytes2 = std::move(bytes);
                }
                if (++pair->Answers != 2 || !success)
                    return;
                success(pair->RecordId1, pair->Bytes1, pair->RecordId2, pair->Bytes2);
                if (finalRound)
                    finalRound(pair->IsFinalRound);
            };
            for (const Json* vote : {&vote1, &vote2}) {
                std::string path = (*vote)["image_path"].IsText() ? (*vote)["image_path"].ToString() : std::string();
                if (path.ends_with(':'))
                    path.pop_back();
                HandToMainThread(
                    LoadImageAsyncEnumerator(ContestSystemWebService::IntOf((*vote)["record_id"]), path, collect));
            }
        }));
    request->ErrorHandler = ContestNetwork::Failed("Contest voting pair: ", [failure] {
        if (failure)
            failure(-1);
    });
    request->Commit(RequestPriority::High);
}

Routine ContestService::LoadImageAsyncEnumerator(int recordId, std::string path, ImageLoaded callback)
{
    // A pair or a result waits for this answer, so a missing path answers too.
    if (path.empty()) {
        callback(recordId, false, {});
        co_return;
    }
    const auto stream = New<MemoryStream>();
    // A server that takes the connection and then says nothing, or next to nothing, would hold every attempt for
    // its time-out, and the picture would wait for its answer for hours. The bound holds the exchanges alone: behind
    // a gallery of others on a slow link, or the game's other calls and downloads, a picture may wait long for a
    // worker of the pool or of the client without anything having stalled. And it grows with what came: a large
    // picture on a slow but steady link, or over attempts that each break off and resume, takes longer than the
    // bound in all and still comes, as long as it comes at the least pace of a reply.
    std::chrono::steady_clock::duration spent{};
    const auto runFor = [](const Vessa::Net::FileDownloader::HTTPRequestFileDownloader& downloader) {
        const auto began = downloader.ExchangeBegan();
        return began ? std::chrono::steady_clock::now() - *began : std::chrono::steady_clock::duration{};
    };
    std::int64_t received = 0;
    const std::int64_t floor = Http::Request::DefaultPace().BytesPerSecond;
    const auto allowed = [&received, floor] {
        return std::chrono::steady_clock::duration(ImageTimeout) +
               (floor > 0 ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(static_cast<double>(received) / floor))
                          : std::chrono::steady_clock::duration{});
    };
    int retriesLeft = ImageAttempts;
    int status = 0;
    bool lastFailed = false;
    bool stop = false;
    while (!stop) {
        const auto attempt = std::make_shared<Attempt>();
        const auto downloader = New<Vessa::Net::FileDownloader::HTTPRequestFileDownloader>(path, stream);
        downloader->MaxLength = MostImageBytes;
        const auto item = STP().Queue(
            [downloader, attempt, hold = RealTimeHold()] {
                const auto subscription =
                    downloader->OnError.Subscribe([attempt](Vessa::Net::FileDownloader::FileDownloader&,
                                                            std::exception_ptr) { attempt->Failed = true; });
                downloader->Download();
                attempt->Status = downloader->HTTPStatusCode.load();
                attempt->TotalLength = downloader->TotalLength.load();
            },
            WorkItemPriority::Lowest);
        bool isCut = false;
        while (!item->IsCompleted() && !item->IsCanceled()) {
            // A resumed attempt counts from where the picture stood, so its progress is the picture's.
            received = std::max<std::int64_t>(received, downloader->DownloadedLength);
            // The exchange is under way by then, so that the cancel reaches it rather than being undone by its start.
            if (spent + runFor(*downloader) > allowed() && !downloader->HasEnded()) {
                downloader->Cancel();
                isCut = true;
            }
            co_yield EndOfFrame{};
        }
        spent += runFor(*downloader);
        received = std::max<std::int64_t>(received, stream->Length());
        lastFailed = attempt->Failed || item->IsCanceled() || isCut;
        if (lastFailed)
            --retriesLeft;
        status = attempt->Status;
        if (!lastFailed || retriesLeft <= 0 || spent > allowed())
            stop = true;
        if (stream->Length() == attempt->TotalLength && attempt->TotalLength >= 1)
            break;
        if (status >= 300 && status <= 599) {
            Log::Warning("ContestService::LoadImageAsyncEnumerator::Path : {}", path);
            break;
        }
    }
    // Bytes that failed attempts left behind are no picture, and neither is a page of text.
    Bytes bytes;
    if (stream->Length() > 0 && status < 300 && !lastFailed) {
        stream->SetPosition(0);
        bytes = stream->ReadToEnd();
    }
    if (IsPicture(bytes)) {
        callback(recordId, true, std::move(bytes));
    } else {
        Log::Warning("ContestService::Failed Loading Image:{}:{}:{}:{}", path, stream->Length(), status, retriesLeft);
        callback(recordId, false, {});
    }
}

Json ContestService::VoteArguments(const Ptr<DB::Contest>& contest, int winner, int loser, bool isCheat,
                                   bool isFirstVote)
{
    Json arguments = Arguments(contest);
    arguments.Set("device_unqiue_id", Vessa::SystemInfo::DeviceUniqueIdentifier());
    arguments.Set("record_id", RecordIdOf(contest->ContestId));
    arguments.Set("winner", winner);
    arguments.Set("loser", loser);
    arguments.Set("is_beta", isFirstVote ? 1 : 0);
    arguments.Set("is_cheat", isCheat ? 1 : 0);
    return arguments;
}

void ContestService::Vote(const Ptr<DB::Contest>& contest, int winner, int loser,
                          std::function<void(const Json&, const Json&, bool)> success, std::function<void(int)> failure,
                          bool isCheat, bool isFirstVote)
{
    if (!ContestNetwork::IsUsable())
        return failure(-1);
    const Json arguments = VoteArguments(contest, winner, loser, isCheat, isFirstVote);
    const auto request =
        ContestSystemWebService().ActionVote(arguments, ContestNetwork::NextPass([success, failure](const Json& reply) {
                                                 if (!ContestSystemWebService::IsSuccess(reply)) {
                                                     if (failure)
                                                         failure(ContestSystemWebService::IntOf(reply["error_code"]));
                                                     return;
                                                 }
                                                 if (!success)
                                                     return;
                                                 const Json& won = reply["winner"];
                                                 const Json& lost = reply["loser"];
                                                 success(won.IsTable() ? won : Json(), lost.IsTable() ? lost : Json(),
                                                         ContestSystemWebService::IntOf(reply["vote_finished"]) > 0);
                                             }));
    request->ErrorHandler = ContestNetwork::Failed("Contest vote: ", [failure] {
        if (failure)
            failure(-1);
    });
    request->Commit(RequestPriority::High);
}

void ContestService::SkipVote(const Ptr<DB::Contest>& contest, int winner, int loser,
                              std::function<void(int, int, int, bool)> success, std::function<void(int)> failure,
                              bool isCheat, bool isFirstVote)
{
    if (!ContestNetwork::IsUsable())
        return failure(-1);
    const Json arguments = VoteArguments(contest, winner, loser, isCheat, isFirstVote);
    const auto request = ContestSystemWebService().ActionSkipVote(
        arguments, ContestNetwork::NextPass([success, failure](const Json& reply) {
            const Json& won = reply["winner"];
            const Json& lost = reply["loser"];
            if (!ContestSystemWebService::IsSuccess(reply) || !won.IsTable()) {
                if (failure)
                    failure(ContestSystemWebService::IntOf(reply["error_code"]));
                return;
            }
            if (success)
                success(ContestSystemWebService::IntOf(won["record_id"]), ContestSystemWebService::IntOf(won["ratio"]),
                        ContestSystemWebService::IntOf(lost["ratio"]),
                        ContestSystemWebService::IntOf(reply["vote_finished"]) > 0);
        }));
    request->ErrorHandler = ContestNetwork::Failed("Contest skip: ", [failure] {
        if (failure)
            failure(-1);
    });
    request->Commit(RequestPriority::High);
}

}
