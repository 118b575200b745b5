#include "services/analytics/VessaStatWebService.h"

namespace Vessa::Diagnostics::WebService {

constexpr auto Columns = "event_id,device_id,event_time,event_date,parameter_value,json_parameter";
constexpr auto Actions =
    "findAll:event_id,device_id,event_time,event_date,parameter_value,json_parameter;"
    "actionGetPlatform:device_model,operating_system;"
    "actionRegisterDevice:app,device_unique_id,device_model,device_name,graphics_device_name,"
    "graphics_memory_size,operating_system,processor_count,processor_type,system_memory_size,screen_width,"
    "screen_height,version_name,openudid,macaddress;"
    "actionGetSession:;"
    "actionMakeSession:app,platform,device_unique_id,openudid,version_name,version_numbers;"
    "actionAddEvent:app,platform,session_id,event_type,device_unique_id,openudid,parm_string;"
    "actionTesting:app,platform,category,date;"
    "actionLogin:app,platform,session_id,device_unique_id,device_model,device_name,graphics_device_name,"
    "graphics_memory_size,operating_system,processor_count,processor_type,system_memory_size,screen_width,"
    "screen_height,version,openudid,macaddress,parm_string;"
    "actionLevelUp:app,platform,session_id,device_unique_id,openudid,level,parm_string;"
    "actionIAP:app,platform,session_id,device_unique_id,openudid,sku,iapStatus,receipt,iapType,"
    "parm_string;"
    "actionAdd:device_id,event_time,event_date,parameter_value,json_parameter;"
    "actionUpdate:event_id,device_id,event_time,event_date,parameter_value,json_parameter;"
    "actionDelete:event_id";

VessaStatWebService::VessaStatWebService() : DataModel("Vessa_Orbly_OrblyStatistics", Columns, Actions) {}

}

namespace Vessa::Diagnostics::WebService {

VessaStatWebService VessaStatWebService::Row::DataModel()
{
    return {};
}

}
