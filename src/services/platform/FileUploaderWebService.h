#pragma once

#include "net/datamodel/DataModel.h"

namespace Vessa::CustomService {

/// The back end's store of support archives. A builder gives the model's one request for the action, for the caller
/// to commit before it builds the next.
class FileUploaderWebService : public Net::Datamodel::DataModel {
public:
    using Call = Ptr<Net::Datamodel::DataModelRequest>;
    using Handler = Net::Datamodel::JsonResponseHandler;

    static constexpr auto ModelName = "Vessa_CustomerService_FileUploader";

    FileUploaderWebService() : DataModel(ModelName, "", "actionUploadFile:base64_data,filename") {}

    /// `base64_data` is the file's bytes in standard Base64.
    Call ActionUploadFile(std::string base64_data, std::string filename, Handler handler)
    {
        return ActionUploadFile(
            Json::Table({{"base64_data", std::move(base64_data)}, {"filename", std::move(filename)}}),
            std::move(handler));
    }
    Call ActionUploadFile(const Json& conditions, Handler handler)
    {
        return GetModelRequest("actionUploadFile", std::move(handler), conditions);
    }
};

}
