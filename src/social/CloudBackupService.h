#pragma once

#include "runtime/Ptr.h"
#include "runtime/formats/Json.h"
#include "runtime/time/DateTime.h"

#include <exception>
#include <vector>

namespace Vessa {
class ApplicationDetails;
}

namespace Vessa::UserService {

/// Makes one zip archive of the player's files, uploads it to the cloud-backup store and, once the store has
/// confirmed it, records the stored archive's path for this device, the player's level and the social login. One
/// object serves one backup; its requests hold it until their answers are in.
class CloudBackupService : public Object {
public:
    /// Takes this device's id.
    explicit CloudBackupService(Ptr<ApplicationDetails> details);
    CloudBackupService(Ptr<ApplicationDetails> details, std::string deviceUniqueId);
    ~CloudBackupService() override = default;

    Ptr<ApplicationDetails> AppDetails;
    std::string DeviceUniqueId;

    /// 32 upper-case hexadecimal digits, different at every moment.
    static std::string MakeRefCode(const Ptr<ApplicationDetails>& detail, const std::string& deviceUniqueId);

    /// The archive's path; empty when it could not be made, and when the player database could not be copied.
    /// SQLite files are copied with the database's own backup, so a game that keeps writing never tears them.
    std::string ZipFiles(const std::vector<std::string>& filePathes);

    /// Uploads `zipPath`, or an archive of the files made first when that is empty. For a pool worker.
    void UploadFiles(int level, const std::string& facebookId, std::string zipPath,
                     const std::vector<std::string>& filePathes);

    virtual void OnUploadComplete(const std::vector<std::string>& filePathes, int64_t uploadedSize,
                                  DateTime uploadedDateTime, const std::string& debugMessage);
    virtual void OnUploadFailure(const std::vector<std::exception_ptr>& exceptions);

protected:
    /// When the store has answered the registration of the archive's path, whatever it said.
    virtual void OnPathRegistered();
    /// When there was no network to upload over: nothing was sent, and nothing is reported.
    virtual void OnUploadSkipped();

private:
    void OnSaveProgressAnswer(const Json& data, int level, const std::string& facebookId,
                              const std::vector<std::string>& filePathes);
};

}
