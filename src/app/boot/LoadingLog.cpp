/*
 * Appends boot messages to a log file that is kept from one run to the next and started afresh
 * once it has grown too large.
 */
#include "app/boot/LoadingLog.h"

#include "foundation/io/StoragePath.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"

constexpr int64_t LargestSize = 32768;

void LoadingLog::InitFileLogger()
{
    if (_isOpened)
        return;
    try {
        const std::string path = Vessa::IO::StoragePath::Instance()->LogFile("Loading.dbg");
        // Checked only on opening: 32768 bytes are kept, 32769 are deleted, and one run may write
        // past the limit.
        if (File::Exists(path) && File::Length(path) > LargestSize)
            File::Delete(path);
        File::AppendAllText(path, "Date Start:" + Clock::Now().ToString() + "\n");
        // Set only after the first line is written, so a failed opening can be tried again.
        _path = path;
        _isOpened = true;
    } catch (const FileError& error) {
        Log::Info("Something happened:{}", error.what());
    }
}

void LoadingLog::Write(const std::string& message)
{
    if (_path.empty() || message.empty())
        return;
    try {
        File::AppendAllText(_path, "message:" + message + "\n");
    } catch (const FileError& error) {
        // The line is lost; the next is tried again.
        Log::Info("The loading log missed a line: {}", error.what());
    }
}
