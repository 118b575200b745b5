#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::Diagnostics::WebService {

/// The statistics server. Its actions are reached through `GetModelRequest` and `Request`.
class VessaStatWebService : public Net::Datamodel::DataModel {
public:
    /// A row of "findAll".
    struct Row : Net::Datamodel::DataMatrix::Row {
        int EventId() const { return GetValueAsInt("event_id"); }
        int DeviceId() const { return GetValueAsInt("device_id"); }
        OptionalText EventTime() const { return GetValueAsString("event_time"); }
        OptionalText EventDate() const { return GetValueAsString("event_date"); }
        int ParameterValue() const { return GetValueAsInt("parameter_value"); }
        OptionalText JsonParameter() const { return GetValueAsString("json_parameter"); }
    };

    VessaStatWebService();
};

}
