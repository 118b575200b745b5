/*
 * Builds the requests to the contest server and reads the integer texts of its replies. A table of
 * action names and their arguments goes to the base class when an instance is made. Each call
 * method then hands its action's name, its values and the caller's handler to that base, either as
 * one ready-made Json or as a list in the table's order. The static helpers at the end turn the
 * fields of a reply into numbers and a success flag.
 */
#include "features/contests/ContestSystemWebService.h"

#include <charconv>

namespace Korrin::WebService {

namespace {

// Each action is a name, a colon and its argument names split by commas; a semicolon parts it from
// the next. Adjacent literals are joined into one text, so a comma or semicolon lost at the end of
// a piece fuses two names. The order gives the positional calls their meaning: for
// "actionSetName:deivce_unique_id,name" the first value is the id and the second the name. The id
// is spelled differently in other actions; these are names on the wire, so correcting one changes
// the request.
constexpr auto Actions =
    "actionAddContestInClient:title,detail,contestType,startTime,endTime,maxVoting,maxVotingPerPlayer,mbBGPath,"
    "fashionBgPath,rewardParticipantType,rewardParticipantValue,rewardGoodType,rewardGoodValue,rewardGreatType,"
    "rewardGreatValue,goodResultPercent,greatResultPercent,basePercent,reqKey,rewardKey;"
    "actionSetName:deivce_unique_id,name;"
    "actionSubmitContest:contest_id,device_unqiue_id,record_id,image_data,platform,brand,is_beta,meta;"
    "actionUploadShareImage:device_unqiue_id,record_id,image_data,platform,brand,is_beta,meta;"
    "actionFakeContestEntry:db,rm,contest_id,platform,brand,is_beta;"
    "actionGetReward:contest_id,record_id,platform,brand,is_beta;"
    "actionGetWinnerBonus:contest_id,device_unqiue_id,platform,brand,is_beta,claim_id;"
    "actionCheckWinnerBonus:contest_id,device_unqiue_id,platform,brand,is_beta;"
    "actionUpdateContest:device_unqiue_id,record_id,finishedContestlastUpdate,userRecordLatestUpdate,platform,brand,"
    "is_beta;"
    "actionGetFinishContestList:finishedContestLastUpdate;"
    "actionGetUpdateRecord:device_unqiue_id,record_id,userRecordLatestUpdate;"
    "actionVote:contest_id,device_unqiue_id,record_id,winner,loser,platform,brand,is_beta,is_cheat;"
    "actionSkipVote:contest_id,device_unqiue_id,record_id,winner,loser,platform,brand,is_beta,is_cheat;"
    "actionGetVotingList:contest_id,device_unqiue_id,record_id,platform,brand,is_beta,is_cheat;"
    "actionGetTopTen:contest_id,record_id,platform,brand,is_beta,is_cheat;"
    "actionCheckIsVotingTimeFinished:contest_id;"
    "actionCheatReloadAllLeaderboard:;"
    "actionCheatReloadLeaderboard:contest_id;"
    "actionCheatTryFinishContest:force_reload;"
    "actionCheatResetVotingKey:contest_id,device_unqiue_id,platform,brand,is_beta;"
    "actionCheatCheckVotingFinish:contest_id,device_unqiue_id,platform,brand,is_beta;"
    "actionCheatDeductUserScore:contest_id,record_id,value";

}

ContestSystemWebService::ContestSystemWebService() : DataModel("Qoxa_ContestSystem", "", Actions) {}

// Defines the overload that takes its conditions as one Json, where the caller names the arguments
// itself. It goes through GetModelRequest, while the positional overloads below go through
// Request. The wire text must match a name in the table above, which the compiler does not check.
#define QOXA_CONTEST_ACTION(Name, wire) \
    ContestSystemWebService::Call ContestSystemWebService::Name(const Json& conditions, Handler handler) \
    { \
        return GetModelRequest(wire, std::move(handler), conditions); \
    }
// The two winner bonus actions exist only in this form; the others listed here also have a
// positional overload.
QOXA_CONTEST_ACTION(ActionSubmitContest, "actionSubmitContest")
QOXA_CONTEST_ACTION(ActionUploadShareImage, "actionUploadShareImage")
QOXA_CONTEST_ACTION(ActionGetReward, "actionGetReward")
QOXA_CONTEST_ACTION(ActionGetWinnerBonus, "actionGetWinnerBonus")
QOXA_CONTEST_ACTION(ActionCheckWinnerBonus, "actionCheckWinnerBonus")
QOXA_CONTEST_ACTION(ActionUpdateContest, "actionUpdateContest")
QOXA_CONTEST_ACTION(ActionVote, "actionVote")
QOXA_CONTEST_ACTION(ActionSkipVote, "actionSkipVote")
QOXA_CONTEST_ACTION(ActionGetVotingList, "actionGetVotingList")
QOXA_CONTEST_ACTION(ActionGetTopTen, "actionGetTopTen")
QOXA_CONTEST_ACTION(ActionCheatResetVotingKey, "actionCheatResetVotingKey")
QOXA_CONTEST_ACTION(ActionAddContestInClient, "actionAddContestInClient")
QOXA_CONTEST_ACTION(ActionSetName, "actionSetName")
#undef QOXA_CONTEST_ACTION

using Call = ContestSystemWebService::Call;

// The values in the braces must stand in the order of the action's entry in the table. Every
// argument is a Json, so two that are swapped still compile and travel under each other's names.
// The same holds for all the positional overloads below.
Call ContestSystemWebService::ActionSubmitContest(Json contest_id, Json device_unqiue_id, Json record_id,
                                                  Json image_data, Json platform, Json brand, Json is_beta, Json meta,
                                                  Handler handler)
{
    return Request("actionSubmitContest",
                   {contest_id, device_unqiue_id, record_id, image_data, platform, brand, is_beta, meta},
                   std::move(handler));
}

Call ContestSystemWebService::ActionUploadShareImage(Json device_unqiue_id, Json record_id, Json image_data,
                                                     Json platform, Json brand, Json is_beta, Json meta,
                                                     Handler handler)
{
    return Request("actionUploadShareImage", {device_unqiue_id, record_id, image_data, platform, brand, is_beta, meta},
                   std::move(handler));
}

// The entry is named by its contest and record; unlike most actions here, this one sends no device
// id.
Call ContestSystemWebService::ActionGetReward(Json contest_id, Json record_id, Json platform, Json brand, Json is_beta,
                                              Handler handler)
{
    return Request("actionGetReward", {contest_id, record_id, platform, brand, is_beta}, std::move(handler));
}

// The two update stamps stand side by side: the one for finished contests goes first, then the one
// for the player's record.
Call ContestSystemWebService::ActionUpdateContest(Json device_unqiue_id, Json record_id, Json finishedContestlastUpdate,
                                                  Json userRecordLatestUpdate, Json platform, Json brand, Json is_beta,
                                                  Handler handler)
{
    return Request(
        "actionUpdateContest",
        {device_unqiue_id, record_id, finishedContestlastUpdate, userRecordLatestUpdate, platform, brand, is_beta},
        std::move(handler));
}

// The winner goes before the loser; swapping them would turn the vote around without any error.
Call ContestSystemWebService::ActionVote(Json contest_id, Json device_unqiue_id, Json record_id, Json winner,
                                         Json loser, Json platform, Json brand, Json is_beta, Json is_cheat,
                                         Handler handler)
{
    return Request("actionVote",
                   {contest_id, device_unqiue_id, record_id, winner, loser, platform, brand, is_beta, is_cheat},
                   std::move(handler));
}

// A skipped pair still sends both of its entries, in the same nine places as a vote.
Call ContestSystemWebService::ActionSkipVote(Json contest_id, Json device_unqiue_id, Json record_id, Json winner,
                                             Json loser, Json platform, Json brand, Json is_beta, Json is_cheat,
                                             Handler handler)
{
    return Request("actionSkipVote",
                   {contest_id, device_unqiue_id, record_id, winner, loser, platform, brand, is_beta, is_cheat},
                   std::move(handler));
}

Call ContestSystemWebService::ActionGetVotingList(Json contest_id, Json device_unqiue_id, Json record_id, Json platform,
                                                  Json brand, Json is_beta, Json is_cheat, Handler handler)
{
    return Request("actionGetVotingList", {contest_id, device_unqiue_id, record_id, platform, brand, is_beta, is_cheat},
                   std::move(handler));
}

// Takes the arguments of the voting list without the device id, so record_id is the second value
// here, not the third.
Call ContestSystemWebService::ActionGetTopTen(Json contest_id, Json record_id, Json platform, Json brand, Json is_beta,
                                              Json is_cheat, Handler handler)
{
    return Request("actionGetTopTen", {contest_id, record_id, platform, brand, is_beta, is_cheat}, std::move(handler));
}

Call ContestSystemWebService::ActionCheatResetVotingKey(Json contest_id, Json device_unqiue_id, Json platform,
                                                        Json brand, Json is_beta, Handler handler)
{
    return Request("actionCheatResetVotingKey", {contest_id, device_unqiue_id, platform, brand, is_beta},
                   std::move(handler));
}

// Twenty values, in the order of the table. Each reward is a type followed by its value, and the
// three percentages run good, great, base.
Call ContestSystemWebService::ActionAddContestInClient(
    Json title, Json detail, Json contestType, Json startTime, Json endTime, Json maxVoting, Json maxVotingPerPlayer,
    Json mbBGPath, Json fashionBgPath, Json rewardParticipantType, Json rewardParticipantValue, Json rewardGoodType,
    Json rewardGoodValue, Json rewardGreatType, Json rewardGreatValue, Json goodResultPercent, Json greatResultPercent,
    Json basePercent, Json reqKey, Json rewardKey, Handler handler)
{
    return Request("actionAddContestInClient",
                   {title,
                    detail,
                    contestType,
                    startTime,
                    endTime,
                    maxVoting,
                    maxVotingPerPlayer,
                    mbBGPath,
                    fashionBgPath,
                    rewardParticipantType,
                    rewardParticipantValue,
                    rewardGoodType,
                    rewardGoodValue,
                    rewardGreatType,
                    rewardGreatValue,
                    goodResultPercent,
                    greatResultPercent,
                    basePercent,
                    reqKey,
                    rewardKey},
                   std::move(handler));
}

Call ContestSystemWebService::ActionSetName(Json deivce_unique_id, Json name, Handler handler)
{
    return Request("actionSetName", {deivce_unique_id, name}, std::move(handler));
}

// The whole text must be one integer that fits an int: "12" gives 12 and "-2" gives -2, while
// "12a", "" and "3000000000" give 0. A caller cannot tell a real "0" from a text that failed.
int ContestSystemWebService::IntOf(const Json& value)
{
    if (!value.IsText())
        return 0;
    // A named copy, because from_chars works on pointers into it and the end pointer is compared
    // with them afterwards.
    const std::string text = value.ToString();
    int number = 0;
    // from_chars ignores the locale and accepts neither leading spaces nor a plus sign, so " 5"
    // and "+5" fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // No error alone is not enough: "12a" parses as 12 and stops at the "a", which the end test
    // turns into 0.
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// Follows the same rules as IntOf with a wider range: "2147483648" gives 0 there and its full
// value here.
int64_t ContestSystemWebService::Int64Of(const Json& value)
{
    if (!value.IsText())
        return 0;
    const std::string text = value.ToString();
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// The table test comes first, so a reply of another kind is never indexed. A "success" of "1"
// passes; "0", "-1" and any text that is not an integer fail.
bool ContestSystemWebService::IsSuccess(const Json& reply)
{
    return reply.IsTable() && IntOf(reply["success"]) > 0;
}

}
