#pragma once

#include <functional>
#include <string>
#include <vector>

/// In place of the outside poll service: the back end's polls, a poll a day at most. Offline there is never one.
namespace Polls {

enum class Status { NoPollFound };

/// A poll as the service hands it out: its question, its answers and what answering earns.
struct Poll {
    int Id = 0;
    std::string Question;
    std::vector<std::string> Answers;
    /// The answer that earns the reward; empty when any does.
    std::string RewardAnswer;
    std::string Currency;
    int Amount = 0;
};

/// Whom a poll is for.
struct Targeting {
    std::string AppVersion;
    int Level = 0;
    bool Pays = false;
    std::string Tags;
};

/// Counts a session.
void StartSession();
int SessionNumber();
/// Whole days since the first session.
int TimeSinceInstall();

/// Answers once, in a later frame, on the main thread: with the polls that are ready, or that none is.
void Request(const Targeting& targeting, std::function<void(std::vector<Poll>)> ready,
             std::function<void(Status)> notAvailable);
/// Tells the service the player's answer; `granted` is true for the first answer of a poll, which earns its reward,
/// and false when it was answered or skipped before or the service cannot be reached. The answer is kept on the
/// device under an id of its own, the claim, before it is sent, until `Booked` names the claim or the service
/// refuses it: one whose reply was lost is sent again by `AnswerUnheard`.
void Answer(const Poll& poll, const std::string& response,
            std::function<void(bool granted, const std::string& claim)> answered);
/// Sends again the answer whose reply never came, if one is kept. The service grants it again when it took it before
/// under the same claim; `granted` hears that, and whoever pays the reward checks the claim against its own record.
void AnswerUnheard(
    std::function<void(const Poll& poll, const std::string& response, const std::string& claim)> granted);
/// The reward of the answer under that claim is booked: the answer is no longer kept.
void Booked(const std::string& claim);
void Skip(const Poll& poll);

}
