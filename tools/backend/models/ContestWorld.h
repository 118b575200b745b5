#pragma once

#include "backend/DataModel.h"
#include "runtime/Bytes.h"

#include <optional>

/// The contest server's world: the contests of the game data on the server's clock, the entries, the votes and the
/// other players, a seeded population that enters each contest and votes on it as the clock runs. Every action first
/// brings the world up to the clock, so the same seed and the same calls give the same standings.
namespace LocalBackend::Contests {

/// The error code of a refused vote or pair when the player's votes on the contest are used up.
constexpr int VotesUsedUp = 2;
/// The refusal of a bonus that the player collected before, on this device or on another of an account.
constexpr int CollectedBefore = 10;

/// The seed of the population; the same seed gives the same contests.
inline std::int64_t Seed = 1;

/// What the server reads of a contest row of the game data.
struct Definition {
    int ContestId = 0;
    std::string Type;
    std::string Brand;
    std::int64_t StartTimestamp = 0;
    std::int64_t EndTimestamp = 0;
    int MaxVotingPerPlayer = 0;
    /// The score of the last place.
    int BasePercent = 0;
    /// What the contest asks for, as words between semicolons ("denim;casual").
    std::string Keywords;
    /// The days after which the row comes back, each run under an id of its own (RunId); 0 for one that runs once.
    int RepeatDays = 0;
};

std::vector<std::string> Schema();

/// The decimal integer of a text; anything else throws ArgumentError.
int Number(const std::string& text);
std::int64_t Now();

/// The contests of the game data, with the runs of those that come back from three weeks before the clock to a week
/// after, as the game lays them out: a run's id and dates are its row's by the rule of RunsMeeting.
std::vector<Definition> All(const Call& call);
/// A row of the game data, or any run of one that comes back.
std::optional<Definition> Find(const Call& call, int contestId);
bool IsVoting(const Definition& contest);
bool IsFinalRound(const Definition& contest);
bool IsFinished(const Call& call, int contestId);

/// Seeds the population of every contest that has started, casts its votes up to now and finishes the contests whose
/// voting has ended.
void Refresh(const Call& call);

/// Only a whole JPEG decodes.
std::optional<Bytes> DecodeJpeg(const std::string& base64);
/// Keeps a picture; gives its path on this server, which `AddressOf` makes an address.
std::string StorePicture(const Call& call, const Bytes& jpeg);
/// The address of a kept path at the server as it listens now. The server may start again on another port, so the
/// rows keep paths; what the wire carries is always a whole address.
std::string AddressOf(const Call& call, const std::string& path);
/// The bytes of a kept picture; none for an unknown id.
std::optional<Bytes> Picture(Store& database, int pictureId);

/// The device's entry, new or sent again; gives its record id. A new entry's owner knows it by a key of its own,
/// which the calls that name no device take as the sign that the owner asks: the record id is shown to everyone.
int Enter(const Call& call, const Definition& contest, const std::string& device, const Bytes& jpeg,
          const std::string& meta);
/// The record id of the entry whose owner's key that is, or of an entry of a player made before the keys, by its
/// record id; nothing for any other id.
std::optional<int> OwnedEntry(const Call& call, int sentId);
/// The entry record of the wire, as its owner gets it: every value a text, and its id the owner's key.
Json RecordOf(const Call& call, int recordId);
/// The address of the entry's picture; empty for an unknown entry or one without a picture.
std::string PicturePath(const Call& call, int recordId);
/// A later stamp than any record has, and not before the clock.
std::int64_t NextStamp(const Call& call);

int VotesLeft(const Call& call, const Definition& contest, const std::string& device);
std::optional<std::pair<int, int>> PairFor(const Call& call, const Definition& contest, const std::string& device);
bool IsVotable(const Call& call, int contestId, int recordId, const std::string& device);
void CountVote(const Call& call, const Definition& contest, const std::string& device, int winner, int loser,
               bool isSkip);
int Ratio(const Call& call, int recordId);
/// Record ids, best first.
std::vector<int> Standings(const Call& call, int contestId);
/// From 1; 0 for a record that is not in the contest.
int RankOf(const Call& call, int contestId, int recordId);
int EntrantCount(const Call& call, int contestId);
std::string AverageVotes(const Call& call, int contestId);

/// The display names of the population's social ids.
std::optional<std::string> PlayerName(const Call& call, const std::string& userId);

/// What the social server knows of one of the population.
struct PlayerFacts {
    std::string Name;
    int Level = 0;
    int Vip = 0;
};
std::optional<PlayerFacts> Player(const Call& call, const std::string& userId);
/// The best place, from 1, that one of the population took in a finished contest of that type; 0 for none.
int BestFinishedRank(const Call& call, const std::string& userId, const std::string& type);
/// The score of a place in a contest of so many entries, as the game shows it beside a result: 100 for the first, and
/// from 99 down to the contest's base percent for the last.
int PlaceScore(int rank, int entrants, int basePercent);
/// The mean score, whole, of one of the population's places in the finished contests, as the game works out its own
/// player's; 0 for none.
int ChallengesScore(const Call& call, const std::string& userId);

}
