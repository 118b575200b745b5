#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A sample copy of the contest server's record of one player. Nothing creates, fills or reads it.
class ServerUserSample : public Vessa::Data::ActiveRecord<ServerUserSample> {
public:
    static const SQLite::TableMapping& Schema();

    int TableId = 0;
    std::string DeviceUniqueId;
    std::string DeviceMd5Id;
    std::string PlatformId;
    std::string Name;
    std::string ExtraData;
};

}
