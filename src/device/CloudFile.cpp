/*
 * Fetches a file of the back end and writes it to disk. Download sends the request; Save judges
 * the answer and turns an error status or a disk error into the text that the completion receives.
 */
#include "device/CloudFile.h"

#include "device/Backend.h"
#include "engine/web/WebRequest.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

namespace {

/// Gives the failure, if any.
std::string Save(const WebRequest& answer, const std::string& path)
{
    // An answer that succeeded without being a 200, such as a 206, fails by its status; otherwise
    // the request's own error is told.
    if (answer.StatusCode() != 200 || !answer.Succeeded())
        return answer.Succeeded() ? fmt::format("HTTP status {}", answer.StatusCode()) : answer.ErrorText();
    try {
        Directory::Create(Path::DirectoryName(Path::Full(path)));
        File::WriteAllBytes(path, answer.Data());
        return {};
    } catch (const Error& error) {
        return error.Message();
    }
}

}

void CloudFile::Download(std::string savePath, Progress progress, Completion completion) const
{
    const auto request = WebRequest::Get(Backend::Address("files/" + _path));
    request->Progressed.Add(std::move(progress));
    request->Completed.Add([savePath = std::move(savePath), completion = std::move(completion)](WebRequest& answer) {
        const std::string failure = Save(answer, savePath);
        if (completion)
            completion(failure);
    });
    request->Send();
}
