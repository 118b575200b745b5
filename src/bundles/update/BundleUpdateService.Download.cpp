/*
 * Gathers the files whose recorded digest differs, then on one worker job fetches each into the
 * temporary folder, places or unpacks it, and records its digest before the next one starts.
 * DownloadBundle takes the _isDownloading flag and ProcessBundles gives it back at its end, so one
 * download runs at a time. Progress goes two ways: posted reports are applied later through
 * MainThreadPost, while the last download, extract and setup reports lie under _publishedMutex,
 * where another thread can read them at once. Steps that a locked file can block are repeated with
 * a pause, up to MaxPlaceAttempts. The digest helpers at the end also decide whether a file that
 * cannot be replaced is already the right one.
 */
#include "bundles/update/BundleUpdateService.h"
#include "bundles/MainThreadPost.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/ParallelBundleUpdateServiceThreadManager.h"
#include "foundation/threading/ThreadService.h"
#include "net/HttpRequest.h"
#include "net/download/FileDownloader.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "runtime/Log.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"

#include <chrono>
#include <thread>

// The older updater's own download: the files of some tags one after another, each downloaded into the temporary
// folder, then moved into place or unpacked into the content folder, and recorded in the history.

namespace Vessa::WebService {

using Net::FileDownloader::FileDownloader;
using Net::FileDownloader::States;

namespace {

void Sleep(int milliseconds)
{
    // The timeouts passed in may be zero, which means no pause at all.
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}

// Uses the main channel of the parallel updater's thread manager when that one exists, else a
// thread of lowest priority. The job runs apart from the caller, so it must own or keep alive
// whatever it uses.
void BundleUpdateService::QueueWorkerJob(std::function<void()> job)
{
    using Threads = ParallelBundleUpdateServiceThreadManager;
    if (Threads::IsInstantiated())
        Threads::StartThread(Threads::ThreadPoolChannel::Main, std::move(job));
    else
        Threading::ThreadService::StartThread(std::move(job), WorkItemPriority::Lowest);
}

// Tells whether a failed transfer is worth another attempt. The failure must not be null, since it
// is rethrown here to get at its message; DownloadEachBundle checks that first.
bool BundleUpdateService::IsPassingFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        // Among the others the server's refusal: asking again gets the same answer.
        return Strings::Contains(error.what(), "Special") || Net::FileDownloader::IsTransportFailure(failure);
    }
}

// Moves a finished file to its place. True means the target was replaced; false means an identical
// file was there already and the source was dropped. With a limit of 3 attempts, say, the first
// two failures each pause and try again, and the third throws a FileError.
bool BundleUpdateService::PlaceFile(const std::string& source, const std::string& target)
{
    Directory::Create(Path::DirectoryName(target));
    for (int attempt = 1;; ++attempt) {
        try {
            File::Replace(source, target);
            return true;
        } catch (const std::exception& error) {
            // What is there already may be the very file, left by an earlier attempt.
            bool isSame = false;
            // The comparison has its own try because the target may be locked against reading too.
            // If it fails, the files count as different and the replacing is simply tried again.
            try {
                isSame = File::Exists(target) && AreIdenticalFiles(source, target);
            } catch (const std::exception& error) {
                Log::Warning("The downloaded file could not be compared with the one in place, which is replaced: {}",
                             FullText(error));
            }
            if (isSame) {
                // The source is not needed any more, and left behind it would be found in the
                // temporary folder by the next download.
                File::Delete(source);
                return false;
            }
            if (attempt >= MaxPlaceAttempts)
                throw FileError("Cannot replace file '{}' after {} attempts: {}", target, attempt, error.what());
            Log::Warning("Cannot delete file '{0}', file possibly locked, will retry in {2} milliseconds:\n{1}", target,
                         error.what(), static_cast<int>(CopyAndMoveTimeout));
            Sleep(CopyAndMoveTimeout);
        }
    }
}

// Moves the content of one folder into another, file by file and then folder by folder,
// overwriting what is there. The counter is passed by reference through the recursion, so it
// counts the files of the whole tree and the caller can read the final number from it.
void BundleUpdateService::CopyDirectoriesAndFiles(const std::string& sourceDirectory,
                                                  const std::string& targetDirectory, int& proceededFiles,
                                                  int totalFiles, const std::function<void(int, int)>& moveProgress)
{
    Directory::Create(targetDirectory);
    // Tries the step again after a pause while it fails, and gives up for good after the last attempt.
    const auto persist = [](const std::string& what, const std::string& path, const std::function<void()>& step) {
        // A step may run several times, so it must be able to start over after failing halfway.
        // With a limit of 3, the third failure ends in a FileError that carries the last message.
        for (int attempt = 1;; ++attempt) {
            try {
                return step();
            } catch (const std::exception& error) {
                if (attempt >= MaxPlaceAttempts)
                    throw FileError("Cannot {} file '{}' after {} attempts: {}", what, path, attempt, error.what());
                Log::Warning("Cannot {3} file '{0}', file possibly locked, will retry in {2} milliseconds:\n{1}", path,
                             error.what(), static_cast<int>(CopyAndMoveTimeout), what);
                Sleep(CopyAndMoveTimeout);
            }
        }
    };
    for (const auto& source : Directory::Files(sourceDirectory)) {
        const std::string target = Path::Join(targetDirectory, Path::FileName(source));
        const std::string staged = target + ".tmp";
        // A staged file from a run that was cut short would otherwise be in the way of the move
        // below.
        File::Delete(staged);
        // The new file is brought next to its target first. The old file is deleted only once the
        // new one lies in the same folder, which leaves just a rename to do.
        File::Move(source, staged);
        bool isSame = false;
        persist("delete", target, [&] {
            // Nothing to delete is a success; this is also the way out when the target has
            // vanished between two attempts.
            if (!File::Exists(target))
                return;
            try {
                File::Delete(target);
            } catch (const std::exception&) {
                // A copy that is the very file may stay where it is.
                if (!AreIdenticalFiles(target, staged))
                    throw;
                // Reached only when the delete failed and both files are the same. The step then
                // counts as done, and the staged copy is dropped instead of moved. For differing
                // files the rethrow above hands the failure to persist, which tries again.
                isSame = true;
            }
        });
        if (isSame)
            File::Delete(staged);
        else
            persist("move", target, [&] { File::Move(staged, target); });
        ++proceededFiles;
        // Reports only each time the count reaches a multiple of the skip. With a skip of 10 and
        // 25 files, that is at 10 and 20, so the caller has to report the end itself, as
        // ExtractBundle does.
        if (moveProgress && proceededFiles % CopyDirectoriesAndFilesSkip == 0)
            moveProgress(proceededFiles, totalFiles);
    }
    for (const auto& folder : Directory::Directories(sourceDirectory))
        CopyDirectoriesAndFiles(folder, Path::Join(targetDirectory, Path::FileName(folder)), proceededFiles, totalFiles,
                                moveProgress);
}

// The version hash is part of the path, so files of different versions do not mix: what
// DownloadEachBundle finds here was put there for the same version.
std::string BundleUpdateService::GetTempPath(const std::string& name)
{
    return Path::JoinInside(Path::Join(Folders.Temporary, "bundles", GetVersionHash()), name);
}

// The report is copied into the job and set later, so the current progress need not have changed
// yet when this returns. The job holds the service through self, not through a bare pointer.
void BundleUpdateService::PostCurrentProgress(BundleUpdateProgress report)
{
    MainThreadPost::Later([self = Self(this), report] { self->SetCurrentProgress(report); });
}

void BundleUpdateService::PostCurrentAndOverallProgress(BundleUpdateProgress report)
{
    // Both values are set in one job, so no other posted job can run between them and see one new
    // and one old.
    MainThreadPost::Later([self = Self(this), report] {
        self->SetCurrentProgress(report);
        self->_overallProgress = report;
    });
}

// Sets both reports under one lock, so a reader never meets one half written. The copy has to come
// before the move, which leaves the parameter without its content.
void BundleUpdateService::PublishExtractProgress(BundleUpdateProgress report)
{
    const std::lock_guard lock(_publishedMutex);
    _currentExtractProgress = report;
    _currentSetupProgress = std::move(report);
}

BundleUpdateProgress BundleUpdateService::CurrentExtractProgress() const
{
    // Returned by value: the copy is made while the lock is held, and the caller may keep it while
    // the worker publishes the next one.
    const std::lock_guard lock(_publishedMutex);
    return _currentExtractProgress;
}

BundleUpdateProgress BundleUpdateService::CurrentSetupProgress() const
{
    const std::lock_guard lock(_publishedMutex);
    return _currentSetupProgress;
}

BundleUpdateProgress BundleUpdateService::LastDownloadProgress() const
{
    const std::lock_guard lock(_publishedMutex);
    return _lastDownloadProgress;
}

void BundleUpdateService::OnDownloadingEachBundle(const BundleFileInfo& bundleInfo, int64_t totalSize,
                                                  int64_t currentSize)
{
    // A total below 1 means that the length is not known yet, and the size from the package list
    // stands in. With a total of 0 and a listed size of 500, the report says 500.
    PostCurrentProgress({.State = BundleUpdateProgressState::Downloading,
                         .FileName = bundleInfo.Name,
                         .CurrentCount = 1,
                         .TotalCount = 1,
                         .CurrentSize = currentSize,
                         .TotalSize = totalSize < 1 ? bundleInfo.Size.Get() : totalSize});
}

void BundleUpdateService::SetLastDownloadProgress(BundleUpdateProgress report)
{
    const std::lock_guard lock(_publishedMutex);
    _lastDownloadProgress = std::move(report);
}

/// The whole download so far, with this many bytes of the file under way, is the overall progress.
void BundleUpdateService::ReportDownloadedBytes(const BundleFileInfo& file, int64_t bytes)
{
    // The last report moves on only when a file is finished, so it is a fixed base while one is
    // under way. With 1000 bytes done before and 250 of this file, the report says 1250; the next
    // call with 400 says 1400, not 1650.
    const BundleUpdateProgress last = LastDownloadProgress();
    PostCurrentProgress({.State = BundleUpdateProgressState::Processing,
                         .FileName = file.Name,
                         .CurrentCount = last.CurrentCount,
                         .TotalCount = last.TotalCount,
                         .CurrentSize = last.CurrentSize + bytes,
                         .TotalSize = last.TotalSize});
}

void BundleUpdateService::OnExtractingBundle(const BundleFileInfo& bundleInfo, int totalCount, int64_t totalSize,
                                             int currentCount, int64_t currentSize)
{
    // Here too a total below 1 is replaced by the listed size, which is what the first report of
    // an extraction shows before the archive has been opened.
    OnExtractingBundle(bundleInfo.Name, totalCount, totalSize < 1 ? bundleInfo.Size.Get() : totalSize, currentCount,
                       currentSize);
}

void BundleUpdateService::OnExtractingBundle(const std::string& fileName, int totalCount, int64_t totalSize,
                                             int currentCount, int64_t currentSize)
{
    const BundleUpdateProgress report{.State = BundleUpdateProgressState::Extracting,
                                      .FileName = fileName,
                                      .CurrentCount = currentCount,
                                      .TotalCount = totalCount,
                                      .CurrentSize = currentSize,
                                      .TotalSize = totalSize};
    PostCurrentProgress(report);
}

void BundleUpdateService::DownloadBundle(const Tags& tags)
{
    DownloadBundle([this, tags] { return GetDownloadListAndBundleHistory(tags); });
}

// Runs gather on the calling thread, then leaves the transfers to a worker job and returns.
// Without a connection it only reports an error, before the flag is taken. Once the job is queued
// the flag stays set, and ProcessBundles clears it.
void BundleUpdateService::DownloadBundle(const std::function<Files()>& gather)
{
    if (!Net::HttpRequest::IsInternetConnectionAvailable()) {
        SetCheckForUpdateProgress(
            {.State = BundleUpdateProgressState::Error, .Message = "Internet connection not available"});
        return;
    }
    // Tests and sets in one step, so of two threads that come at the same time just one goes on
    // and the other gets the exception.
    if (_isDownloading.exchange(true))
        throw BundleUpdateServiceException("Cannot start another download!");
    Files files;
    try {
        files = gather();
    } catch (...) {
        // No job will run that could clear the flag, so it is given back here. Otherwise each
        // later call would be refused.
        _isDownloading = false;
        throw;
    }
    if (files.empty()) {
        UpdateCompleteWithNoDownloadNeeded();
        _isDownloading = false;
        return;
    }
    // Computed before the job is queued; the job gets its own copies of the list and the totals.
    const BundleUpdateProgress totals = ComputeCompletedSizeAndCount(files);
    ProgressDelegate.Raise({.TotalCount = static_cast<int>(files.size())});
    QueueWorkerJob([self = Self(this), files, totals] { self->ProcessBundles(files, totals); });
}

// Everything in the package that is not in the list counts as done. With 10 files of 1000 bytes
// together and 3 files of 300 bytes to fetch, the result starts at 7 of 10 files and 700 of 1000
// bytes. The list must come from the same package, or the differences are meaningless.
BundleUpdateProgress BundleUpdateService::ComputeCompletedSizeAndCount(const Files& files)
{
    const auto& package = Package();
    int64_t toDownload = 0;
    for (const auto& file : files)
        toDownload += file->Size;
    return {.CurrentCount = package->Count() - static_cast<int>(files.size()),
            .TotalCount = package->Count(),
            .CurrentSize = package->Size() - toDownload,
            .TotalSize = package->Size()};
}

void BundleUpdateService::UpdateCompleteWithNoDownloadNeeded()
{
    const auto& package = Package();
    PostCurrentProgress({.State = BundleUpdateProgressState::UpdateComplete,
                         .TotalCount = package->Count(),
                         .TotalSize = package->Size()});
}

BundleUpdateService::Files BundleUpdateService::GetDownloadListAndBundleHistory(const Tags& tags)
{
    const auto& package = Package();
    // Throws when no file has one of the tags. DownloadBundle lets that through to its caller
    // after clearing its flag.
    Files files = package->GetDownloadList(*History(), tags);
    PostCurrentAndOverallProgress({.State = BundleUpdateProgressState::Verifying,
                                   .TotalCount = package->Count(),
                                   .TotalSize = package->Size(),
                                   .FilesToProcess = static_cast<int>(files.size())});
    return files;
}

/// The first file that fails stops the download.
void BundleUpdateService::ProcessBundles(Files files, BundleUpdateProgress totals)
{
    // The totals begin with what was complete before and grow with each file. They must be stored
    // as the last report before the first transfer, because ReportDownloadedBytes adds to that.
    totals.State = BundleUpdateProgressState::Processing;
    PostCurrentProgress(totals);
    SetLastDownloadProgress(totals);
    const int count = static_cast<int>(files.size());
    ProgressDelegate.Raise({.TotalCount = count});
    int done = 0;
    for (const auto& file : files) {
        try {
            DownloadEachBundle(*file);
            if (file->DirectMode)
                CopyFileDirectly(*file, {});
            else
                ExtractBundle(*file);
        } catch (const std::exception& error) {
            // The counts in the error report still stand at the files finished before this one.
            // Those stay recorded in the history, so a later download does not list them again.
            totals.State = BundleUpdateProgressState::Error;
            totals.FileName = file->Name;
            totals.Message = error.what();
            PostCurrentProgress(totals);
            _isDownloading = false;
            return;
        }
        ++totals.CurrentCount;
        totals.CurrentSize += file->Size;
        // Recorded only after the placing or unpacking has returned. If the process ends earlier,
        // the history still holds the old digest and the file is listed again next time.
        History()->SetOrRemoveMd5(file->Name, file->Md5);
        totals.FileName = file->Name;
        PostCurrentProgress(totals);
        // Makes the finished file part of the base for the next one. Without this, the overall
        // bytes would fall back at the start of each file.
        SetLastDownloadProgress(totals);
        ProgressDelegate.Raise({.TotalCount = count, .CurrentCount = ++done});
    }
    ProgressDelegate.Raise({});
    totals.State = BundleUpdateProgressState::UpdateComplete;
    PostCurrentProgress(totals);
    _isDownloading = false;
}

// Fetches one file into the temporary folder and blocks until the transfer has ended, so it
// belongs on a worker thread. Returns null when a file of the listed size is there already, else
// the downloader of the last attempt. The base address must be known, which takes an earlier check
// for updates.
Ptr<FileDownloader> BundleUpdateService::DownloadEachBundle(const BundleFileInfo& file, bool allowWWW)
{
    const std::string baseUrl = GetBaseUrl();
    if (baseUrl.empty())
        throw BundleUpdateServiceException("BaseUrl is empty, probably CheckForUpdate was never done before!");
    const std::string path = GetTempPath(file.Name);
    OnDownloadingEachBundle(file, 0, 0);
    if (File::Exists(path)) {
        const int64_t length = File::Length(path);
        CustomLog(fmt::format("BUS:WTF:File already exists(Why am I downloading it?!!!!:{}:{}:{}", file.Name, file.Size,
                              length));
        if (length == file.Size) {
            // Reports the file as fully loaded, so that progress looks the same as after a real
            // transfer.
            ReportDownloadedBytes(file, file.Size);
            OnDownloadingEachBundle(file, file.Size, file.Size);
            return nullptr;
        }
        // Another file of that name, a transfer cut short: it goes, though it may be held open for a moment.
        for (int attempt = 1;; ++attempt)
            try {
                File::Delete(path);
                break;
            } catch (const std::exception& error) {
                if (attempt >= MaxPlaceAttempts)
                    throw;
                Log::Warning("failed to delete file but will retry again: {} {}", path, error.what());
                Sleep(10);
            }
    }
    CustomLog("BUS(Downloading Start):" + file.Name);
    try {
        Ptr<FileDownloader> downloader;
        // Each attempt makes a new downloader with its own handlers and failure slot, so an
        // earlier failure cannot be taken for one of this attempt.
        for (int attempt = 0; attempt < MaxDownloadAttempts; ++attempt) {
            Directory::Create(Path::DirectoryName(path));
            downloader = Net::FileDownloader::FileDownloaderFactory::Create(fmt::format("{0}{1}", baseUrl, file.Name),
                                                                            path, allowWWW);
            downloader->ExpectedLength = file.Size;
            // The downloader is handed back and outlives this call, and so do its handlers.
            const auto failure = std::make_shared<std::exception_ptr>();
            downloader->OnError.Add([failure](FileDownloader&, std::exception_ptr error) { *failure = error; });
            downloader->OnProgressChanged.Add(this, [this, file](FileDownloader& download) {
                ReportDownloadedBytes(file, download.DownloadedLength);
                OnDownloadingEachBundle(file, download.TotalLength, download.DownloadedLength);
            });
            downloader->Download();
            // The added 1 keeps the wait above zero when the timeout is 0; Sleep would then return
            // at once and the loop would spin.
            while (!downloader->HasEnded())
                Sleep(DownloadTimeout + 1);
            // A failure that would only repeat itself ends the attempts here. A passing one falls
            // through, and the loop goes on unless the state is Complete.
            if (*failure && !IsPassingFailure(*failure))
                std::rethrow_exception(*failure);
            if (downloader->State() == States::Complete)
                break;
        }
        CustomLog("BUS(Done Downloading)):" + file.Name);
        return downloader;
    } catch (const std::exception& error) {
        CustomLog("BUS(Deleting(Due to Exception)):" + file.Name);
        // The partial file is removed, so the next call does not find it.
        File::Delete(path);
        Log::Warning("{}", error.what());
        throw;
    }
}

// Unpacks the downloaded archive into a folder beside it and moves the result into the content
// folder. Nothing reaches the content folder before the whole archive has been unpacked, so a
// damaged archive leaves the content as it was.
void BundleUpdateService::ExtractBundle(const BundleFileInfo& file)
{
    // fetch_add returns the count from before. With a limit of 1, the first caller gets 0 and goes
    // on, while a second gets 1 and has to take its own increment back before it leaves.
    if (_extractProcesses.fetch_add(1) >= MaxExtractProcesses) {
        --_extractProcesses;
        Log::Warning("Previous extract process is not complete");
        return;
    }
    // The count is given back once the archive is unpacked, before its files are moved, or on the way out of a failure.
    struct Release {
        std::atomic<int>& Count;
        bool IsHeld = true;
        void Now()
        {
            // The exchange lets the count go down once only, though Now runs both explicitly and
            // from the destructor.
            if (std::exchange(IsHeld, false))
                --Count;
        }
        ~Release() { Now(); }
    } release{_extractProcesses};
    const std::string path = GetTempPath(file.Name);
    const std::string unpacked = fmt::format("{0}.tmp", path);
    OnExtractingBundle(file, 0, 0, 0, 0);
    // What an unpacking cut short left there would be moved in with this archive.
    Directory::Delete(unpacked, true);
    Directory::Create(unpacked);
    std::unique_ptr<ZipReader> archive;
    try {
        archive = std::make_unique<ZipReader>(path);
    } catch (const std::exception& error) {
        release.Now();
        Log::Warning("{}", error.what());
        const int64_t length = File::Exists(path) ? File::Length(path) : 0;
        Log::Warning("File length: {0}", length);
        // Only a very short file is written to the log as text; a real archive would flood it.
        if (length < 256)
            Log::Warning("File contents: {0}", File::Exists(path) ? File::ReadAllText(path) : std::string());
        throw;
    }
    const int entries = static_cast<int>(archive->Entries().size());
    int64_t totalBytes = 0, doneBytes = 0;
    // Summed up front, since each progress report needs the total from the first entry on.
    for (const auto& entry : archive->Entries())
        totalBytes += entry.UncompressedSize;
    int done = 0;
    for (const auto& entry : archive->Entries()) {
        // A folder entry creates nothing itself: folders come into being with the files in them,
        // so an empty folder of the archive is not made here. It still counts below, so that the
        // count ends at the number of entries.
        if (!entry.IsDirectory()) {
            Directory::Create(Path::DirectoryName(entry.PathInside(unpacked)));
            const auto content = archive->Open(entry);
            ZipReader::ExtractWith(entry, unpacked, [&](Stream& target) {
                Bytes buffer(ZipBufferSize);
                // Read returns 0 at the end of the entry. Only the bytes just read are written, as
                // the last piece is mostly shorter than the buffer.
                while (const size_t count = content->Read(buffer))
                    target.Write({buffer.data(), count});
            });
        }
        doneBytes += entry.UncompressedSize;
        ExtractProgress(++done, entries, doneBytes, totalBytes, file);
    }
    // The archive is closed before its file is deleted, because an open file cannot be deleted on
    // some systems, Windows among them.
    archive.reset();
    release.Now();
    // The archive goes before the move starts. If moving then fails, the next attempt finds no
    // file here and downloads it again.
    File::Delete(path);
    const std::string content = Folders.Content;
    int moved = 0;
    CopyDirectoriesAndFiles(unpacked, content, moved, entries,
                            [this, &file](int done, int total) { MoveProgress(done, total, file); });
    // Covers the files after the last multiple of the skip, and archives so small that no report
    // came at all.
    MoveProgress(moved, entries, file);
    Directory::Delete(unpacked, true);
    Log::Info("Extracted {} entries of {}", entries, file.Name);
}

void BundleUpdateService::ExtractProgress(int count, int total, int64_t currentBytes, int64_t totalBytes,
                                          const BundleFileInfo& file)
{
    // Published at once for readers on other threads, whereas the report posted below waits for
    // its turn on the main thread.
    PublishExtractProgress({.State = BundleUpdateProgressState::Extracting,
                            .FileName = file.Name,
                            .CurrentCount = count,
                            .TotalCount = total,
                            .CurrentSize = currentBytes,
                            .TotalSize = totalBytes});
    OnExtractingBundle(file.Name, total, totalBytes, count, currentBytes);
    // A pause after each entry slows the unpacking down: 200 entries with a timeout of 5 add at
    // least a second.
    Sleep(ExtractTimeout);
}

void BundleUpdateService::MoveProgress(int moved, int total, const BundleFileInfo& file)
{
    OnMovingBundle(file.Name, moved, total);
    Sleep(CopyAndMoveTimeout);
}

void BundleUpdateService::CopyFileDirectly(const BundleFileInfo& file, const std::string& downloadedPath)
{
    // The file's progress is not told that it is being placed: complete with its last byte, it stays complete.
    const std::string source = !downloadedPath.empty() ? downloadedPath : GetTempPath(file.Name);
    PlaceFile(source, Path::JoinInside(Folders.Content, file.ContentPath()));
}

// Two upper-case digits per byte: 0A FF becomes "0AFF", and the 16 bytes of an MD5 digest give 32
// characters.
std::string BundleUpdateService::ConvertMd5BytesToString(ByteSpan digest)
{
    return Hex::Encode(digest, Hex::Case::Upper);
}

std::string BundleUpdateService::GetFileMd5(ByteSpan bytes)
{
    return ConvertMd5BytesToString(Digest::Md5(bytes));
}

// Closes the stream when the digest is done, so the caller must not read on from it.
std::string BundleUpdateService::GetFileMd5(Stream& stream)
{
    std::string md5 = ConvertMd5BytesToString(Digest::Md5(stream, Md5BufferSize));
    stream.Close();
    return md5;
}

std::string BundleUpdateService::GetFileMd5(const std::string& fileName)
{
    FileStream stream(fileName, FileMode::Read);
    return GetFileMd5(stream);
}

std::string BundleUpdateService::Md5Encode(std::string_view text)
{
    std::string ascii;
    // A character outside ASCII is one "?", however many bytes it takes in UTF-8.
    for (size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 the bytes after the first of a character have the form 10xxxxxx and are
        // skipped. For "é", C3 A9, the C3 gives the "?" and the A9 nothing, so "aé" is hashed as
        // "a?". Texts that differ only in such characters therefore get the same digest.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
            ascii += static_cast<char>(byte);
        else if ((byte & 0xC0) != 0x80)
            ascii += '?';
    }
    return GetFileMd5(AsBytes(ascii));
}

bool BundleUpdateService::AreIdenticalFiles(const std::string& file1, const std::string& file2)
{
    // The lengths are compared first, so files of different size are never read. Both files have
    // to exist; the callers here make sure of the target.
    return File::Length(file1) == File::Length(file2) && GetFileMd5(file1) == GetFileMd5(file2);
}

}
