#include "features/contests/ContestSystemWebService.h"

#include <charconv>

namespace Korrin::WebService {

namespace {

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

#define QOXA_CONTEST_ACTION(Name, wire) \
    ContestSystemWebService::Call ContestSystemWebService::Name(const Json& conditions, Handler handler) \
    { \
        return GetModelRequest(wire, std::move(handler), conditions); \
    }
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
#undef QOXA_CONTEST_ACTION

int ContestSystemWebService::IntOf(const Json& value)
{
    if (!value.IsText())
        return 0;
    const std::string text = value.ToString();
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

bool ContestSystemWebService::IsSuccess(const Json& reply)
{
    return reply.IsTable() && IntOf(reply["success"]) > 0;
}

}
