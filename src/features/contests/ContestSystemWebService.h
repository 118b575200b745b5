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

    /// An integer text above 0; the number 1 is not one.
    static bool IsSuccess(const Json& reply);
    /// The integer of a text, 0 for anything else.
    static int IntOf(const Json& value);
};

}
