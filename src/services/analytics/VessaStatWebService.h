#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::Diagnostics::WebService {

/// The statistics server. Each action has two builders: one by its arguments in their declared order, one by a ready
/// table of them. A builder gives the model's request for the action, for the caller to commit; the collector uses
/// the session, event, launch, level and purchase actions.
class VessaStatWebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;
    using MatrixHandler = Net::Datamodel::DataMatrixHandler;
    using Value = const Json&;

    /// The arguments of an action as a table, by their names.
    struct Conditions {
        Json Values;
    };

    /// A row of "findAll".
    struct Row : Net::Datamodel::DataMatrix::Row {
        int EventId() const { return GetValueAsInt("event_id"); }
        int DeviceId() const { return GetValueAsInt("device_id"); }
        OptionalText EventTime() const { return GetValueAsString("event_time"); }
        OptionalText EventDate() const { return GetValueAsString("event_date"); }
        int ParameterValue() const { return GetValueAsInt("parameter_value"); }
        OptionalText JsonParameter() const { return GetValueAsString("json_parameter"); }
        /// The model that the row belongs to, new.
        static VessaStatWebService DataModel();
    };

    VessaStatWebService();

    Call FindAll(Value event_id, Value device_id, Value event_time, Value event_date, Value parameter_value,
                 Value json_parameter, MatrixHandler handler)
    {
        return Request("findAll", {event_id, device_id, event_time, event_date, parameter_value, json_parameter},
                       std::move(handler));
    }
    Call FindAll(const Conditions& conditions, MatrixHandler handler)
    {
        return GetModelRequest("findAll", std::move(handler), conditions.Values);
    }

    Call ActionGetPlatform(Value device_model, Value operating_system, Handler handler)
    {
        return Request("actionGetPlatform", {device_model, operating_system}, std::move(handler));
    }
    Call ActionGetPlatform(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetPlatform", std::move(handler), conditions.Values);
    }

    Call ActionRegisterDevice(Value app, Value device_unique_id, Value device_model, Value device_name,
                              Value graphics_device_name, Value graphics_memory_size, Value operating_system,
                              Value processor_count, Value processor_type, Value system_memory_size, Value screen_width,
                              Value screen_height, Value version_name, Value openudid, Value macaddress,
                              Handler handler)
    {
        return Request("actionRegisterDevice",
                       {app, device_unique_id, device_model, device_name, graphics_device_name, graphics_memory_size,
                        operating_system, processor_count, processor_type, system_memory_size, screen_width,
                        screen_height, version_name, openudid, macaddress},
                       std::move(handler));
    }
    Call ActionRegisterDevice(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionRegisterDevice", std::move(handler), conditions.Values);
    }

    Call ActionGetSession(Handler handler) { return Request("actionGetSession", {}, std::move(handler)); }
    Call ActionGetSession(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionGetSession", std::move(handler), conditions.Values);
    }

    Call ActionMakeSession(Value app, Value platform, Value device_unique_id, Value openudid, Value version_name,
                           Value version_numbers, Handler handler)
    {
        return Request("actionMakeSession", {app, platform, device_unique_id, openudid, version_name, version_numbers},
                       std::move(handler));
    }
    Call ActionMakeSession(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionMakeSession", std::move(handler), conditions.Values);
    }

    Call ActionAddEvent(Value app, Value platform, Value session_id, Value event_type, Value device_unique_id,
                        Value openudid, Value parm_string, Handler handler)
    {
        return Request("actionAddEvent",
                       {app, platform, session_id, event_type, device_unique_id, openudid, parm_string},
                       std::move(handler));
    }
    Call ActionAddEvent(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionAddEvent", std::move(handler), conditions.Values);
    }

    Call ActionTesting(Value app, Value platform, Value category, Value date, Handler handler)
    {
        return Request("actionTesting", {app, platform, category, date}, std::move(handler));
    }
    Call ActionTesting(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionTesting", std::move(handler), conditions.Values);
    }

    Call ActionLogin(Value app, Value platform, Value session_id, Value device_unique_id, Value device_model,
                     Value device_name, Value graphics_device_name, Value graphics_memory_size, Value operating_system,
                     Value processor_count, Value processor_type, Value system_memory_size, Value screen_width,
                     Value screen_height, Value version, Value openudid, Value macaddress, Value parm_string,
                     Handler handler)
    {
        return Request("actionLogin",
                       {app, platform, session_id, device_unique_id, device_model, device_name, graphics_device_name,
                        graphics_memory_size, operating_system, processor_count, processor_type, system_memory_size,
                        screen_width, screen_height, version, openudid, macaddress, parm_string},
                       std::move(handler));
    }
    Call ActionLogin(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionLogin", std::move(handler), conditions.Values);
    }

    Call ActionLevelUp(Value app, Value platform, Value session_id, Value device_unique_id, Value openudid, Value level,
                       Value parm_string, Handler handler)
    {
        return Request("actionLevelUp", {app, platform, session_id, device_unique_id, openudid, level, parm_string},
                       std::move(handler));
    }
    Call ActionLevelUp(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionLevelUp", std::move(handler), conditions.Values);
    }

    Call ActionIAP(Value app, Value platform, Value session_id, Value device_unique_id, Value openudid, Value sku,
                   Value iapStatus, Value receipt, Value iapType, Value parm_string, Handler handler)
    {
        return Request(
            "actionIAP",
            {app, platform, session_id, device_unique_id, openudid, sku, iapStatus, receipt, iapType, parm_string},
            std::move(handler));
    }
    Call ActionIAP(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionIAP", std::move(handler), conditions.Values);
    }

    Call ActionAdd(Value device_id, Value event_time, Value event_date, Value parameter_value, Value json_parameter,
                   Handler handler)
    {
        return Request("actionAdd", {device_id, event_time, event_date, parameter_value, json_parameter},
                       std::move(handler));
    }
    Call ActionAdd(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionAdd", std::move(handler), conditions.Values);
    }

    Call ActionUpdate(Value event_id, Value device_id, Value event_time, Value event_date, Value parameter_value,
                      Value json_parameter, Handler handler)
    {
        return Request("actionUpdate", {event_id, device_id, event_time, event_date, parameter_value, json_parameter},
                       std::move(handler));
    }
    Call ActionUpdate(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionUpdate", std::move(handler), conditions.Values);
    }

    Call ActionDelete(Value event_id, Handler handler)
    {
        return Request("actionDelete", {event_id}, std::move(handler));
    }
    Call ActionDelete(const Conditions& conditions, Handler handler)
    {
        return GetModelRequest("actionDelete", std::move(handler), conditions.Values);
    }
};

}
