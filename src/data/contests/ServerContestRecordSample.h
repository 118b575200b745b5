#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A sample copy of the contest server's record of one entry. Nothing creates, fills or reads it.
class ServerContestRecordSample : public Vessa::Data::ActiveRecord<ServerContestRecordSample> {
public:
    static const SQLite::TableMapping& Schema();

    int RecordId = 0;
    std::string UserDeviceId;
    int SelfVotedCount = 0;
    int OtherVotedCount = 0;
    int WinCount = 0;
    std::string SubmittedImagePath;
    std::string SubmittedCount;
    int Rewarded = 0;
    int LastUpdate = 0;
    std::string Platform;
    std::string Brand;
};

}
