/*
 * Maps the table server_user_sample to the members of ServerUserSample, again through a single
 * mapping made on the first call.
 */
#include "data/contests/ServerUserSample.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ServerUserSample::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"table_id", &ServerUserSample::TableId, AutoKey},
        {"device_unique_id", &ServerUserSample::DeviceUniqueId},
        {"device_md5_id", &ServerUserSample::DeviceMd5Id},
        {"platform_id", &ServerUserSample::PlatformId},
        {"name", &ServerUserSample::Name},
        {"extra_data", &ServerUserSample::ExtraData},
    };
    // A function-local static is initialised once even when several threads make the first call
    // together.
    static const SQLite::TableMapping Table("server_user_sample", Columns);
    return Table;
}

}
