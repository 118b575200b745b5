#include "backend/DataModel.h"
#include "runtime/formats/Encodings.h"

namespace LocalBackend {
namespace {
constexpr size_t MostArchiveBytes = 64 << 20;

/// Keeps an archive that a player sent with a support mail. It is stored in the database, never under the name it
/// came with, so no name can reach the file system.
Json UploadFile(const Call& call)
{
    const std::string fileName = call.Argument(1).ToString();
    const Bytes archive = Base64::Decode(call.Argument(0).ToString());
    if (fileName.empty() || archive.empty())
        throw ArgumentError("An upload needs a name and some bytes");
    if (archive.size() > MostArchiveBytes)
        throw ArgumentError("The archive is too large");
    const std::string size = std::to_string(archive.size());
    call.Database.Run("INSERT INTO support_upload (filename, size, data) VALUES (?, ?, ?)",
                      {fileName, size, Base64::Encode(archive)});
    return Json::Table({{"filename", fileName}, {"size", size}});
}

const DataModel support("Vessa_CustomerService_FileUploader",
                        {"CREATE TABLE IF NOT EXISTS support_upload (id INTEGER PRIMARY KEY, filename TEXT, size "
                         "TEXT, data TEXT)"},
                        {{"actionUploadFile", UploadFile}});
}
}
