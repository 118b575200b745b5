#pragma once

#include "net/datamodel/DataModel.h"

namespace Korrin::WebService {

/// The contest server. Every number of its replies is a text: "success" above 0 means success, and "error_code",
/// counts, ids and time stamps are integer texts. A new instance is made for each call.
class ContestSystemWebService : public Vessa::Net::Datamodel::DataModel {
public:
    using Call = Ptr<Vessa::Net::Datamodel::DataModelRequest>;
    using Handler = Vessa::Net::Datamodel::JsonResponseHandler;

    ContestSystemWebService();

    Call ActionSubmitContest(const Json& conditions, Handler handler);
    Call ActionUploadShareImage(const Json& conditions, Handler handler);
    Call ActionGetReward(const Json& conditions, Handler handler);
    Call ActionGetWinnerBonus(const Json& conditions, Handler handler);
    Call ActionCheckWinnerBonus(const Json& conditions, Handler handler);
    Call ActionUpdateContest(const Json& conditions, Handler handler);
    Call ActionVote(const Json& conditions, Handler handler);
    Call ActionSkipVote(const Json& conditions, Handler handler);
    Call ActionGetVotingList(const Json& conditions, Handler handler);
    Call ActionGetTopTen(const Json& conditions, Handler handler);
    Call ActionCheatResetVotingKey(const Json& conditions, Handler handler);
    Call ActionAddContestInClient(const Json& conditions, Handler handler);
    Call ActionSetName(const Json& conditions, Handler handler);

    // The same with the declared arguments in their order, each put under its name.

    Call ActionSubmitContest(Json contest_id, Json device_unqiue_id, Json record_id, Json image_data, Json platform,
                             Json brand, Json is_beta, Json meta, Handler handler);
    Call ActionUploadShareImage(Json device_unqiue_id, Json record_id, Json image_data, Json platform, Json brand,
                                Json is_beta, Json meta, Handler handler);
    Call ActionGetReward(Json contest_id, Json record_id, Json platform, Json brand, Json is_beta, Handler handler);
    Call ActionUpdateContest(Json device_unqiue_id, Json record_id, Json finishedContestlastUpdate,
                             Json userRecordLatestUpdate, Json platform, Json brand, Json is_beta, Handler handler);
    Call ActionVote(Json contest_id, Json device_unqiue_id, Json record_id, Json winner, Json loser, Json platform,
                    Json brand, Json is_beta, Json is_cheat, Handler handler);
    Call ActionSkipVote(Json contest_id, Json device_unqiue_id, Json record_id, Json winner, Json loser, Json platform,
                        Json brand, Json is_beta, Json is_cheat, Handler handler);
    Call ActionGetVotingList(Json contest_id, Json device_unqiue_id, Json record_id, Json platform, Json brand,
                             Json is_beta, Json is_cheat, Handler handler);
    Call ActionGetTopTen(Json contest_id, Json record_id, Json platform, Json brand, Json is_beta, Json is_cheat,
                         Handler handler);
    Call ActionCheatResetVotingKey(Json contest_id, Json device_unqiue_id, Json platform, Json brand, Json is_beta,
                                   Handler handler);
    Call ActionAddContestInClient(Json title, Json detail, Json contestType, Json startTime, Json endTime,
                                  Json maxVoting, Json maxVotingPerPlayer, Json mbBGPath, Json fashionBgPath,
                                  Json rewardParticipantType, Json rewardParticipantValue, Json rewardGoodType,
                                  Json rewardGoodValue, Json rewardGreatType, Json rewardGreatValue,
                                  Json goodResultPercent, Json greatResultPercent, Json basePercent, Json reqKey,
                                  Json rewardKey, Handler handler);
    /// The device's argument is named "deivce_unique_id" here, as the server has it.
    Call ActionSetName(Json deivce_unique_id, Json name, Handler handler);

    /// An integer text above 0; the number 1 is not one.
    static bool IsSuccess(const Json& reply);
    /// The integer of a text, 0 for anything else.
    static int IntOf(const Json& value);
    /// As IntOf, for a number that may pass the largest int, as seconds since 1970 do from 2038.
    static int64_t Int64Of(const Json& value);
};

}
