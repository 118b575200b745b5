#include "backend/DataModel.h"

namespace LocalBackend {
namespace {
Json Acknowledge(const Call&)
{
    return Json::Table({{"success", "1"}});
}

Json RefuseLogin(const Call&)
{
    throw NotSupportedError("The local back end has no accounts");
}

const DataModel session("protocol_session", {},
                        {{"keepalive", Acknowledge}, {"login", RefuseLogin}, {"logout", Acknowledge}});
}
}
