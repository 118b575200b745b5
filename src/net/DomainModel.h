#pragma once

#include <string>
#include <vector>

namespace newframework {

struct DomainModelParams {
    int requestId = 1;
    std::string dataModel;
    std::string funcName;
    /// Empty when the call takes none.
    std::vector<std::string> args;
};

struct DomainModelData {
    std::string module = "protocol_domain_model";
    DomainModelParams Params;
};

/// One call of a back end's data model as the light framework posts it: in a list of one, in the form field "{}".
struct DomainModel {
    DomainModel() = default;
    DomainModel(std::string dataModel, std::string funcName, std::vector<std::string> args = {});

    int id = 1;
    std::string type = "protocol";
    DomainModelData data;

    void Init(std::string dataModel, std::string funcName, std::vector<std::string> args);
};

}
