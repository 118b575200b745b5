/*
 * Copies the state of a bundle update service into a panel's own fields and draws those fields in
 * an ImGui window. UpdateProgressState takes the copy and HandleDebugGUI draws what the last copy
 * left, so a window shows nothing newer than that update. The parallel panel runs the base copy
 * first, then adds pool figures, phase progress, streams, extraction and the request for its tags,
 * which DrawMore puts below the base lines. Track switches decide which lists and details are
 * refreshed. The DESCRIBE blocks at the end expose the results through reflection.
 */
#include "devtools/testers/bundles/BundleUpdateServiceDebugger.h"

#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/progress/LaunchProgress.h"
#include "bundles/update/BundleDownloadRequest.h"
#include "bundles/update/BundleDownloadStream.h"
#include "bundles/update/BundleFileExtractionManager.h"
#include "bundles/update/BundleFileQueue.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/GeneralBundleUpdateServiceWebService.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "net/datamodel/DataModelRequest.h"
#include "runtime/Enum.h"
#include "runtime/Error.h"
#include "runtime/reflection/ClassInfo.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/ThreadPool.h"

#include <algorithm>
#include <imgui.h>

namespace Vessa::WebService {

namespace {
// A null value becomes empty text here, so a parameter without a value leaves a blank in the
// request line.
std::string Parameter(const Net::Datamodel::DataModelRequest& request, std::string_view key)
{
    const Json& value = request.GetParamValue(key);
    return value.IsNull() ? std::string() : value.ToString();
}

/// The plain check's server by its name; a server of any other kind by the name of its class.
std::string DomainModelOf(const BundleUpdateService& service)
{
    const auto& webService = service.CheckWebService();
    // Without a web service there is no name to give, and the reference taken next needs a real
    // object.
    if (!webService)
        return {};
    // Through a reference, typeid gives the class of the object itself, not that of the pointer
    // that holds it.
    const GeneralBundleUpdateServiceWebService& asking = *webService;
    // This is an exact match: a class derived from the general one fails it and is named by its
    // class below.
    if (typeid(asking) == typeid(GeneralBundleUpdateServiceWebService))
        return asking.UpdateServiceDmName;
    const std::string name = TypeName(typeid(asking));
    const auto scope = name.rfind("::");
    // Keeps what follows the last "::", so "A::B::C" gives "C"; a name without a scope is returned
    // whole.
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

// Progress() is a fraction, so 0.256 prints as "25.6%". It can't be called on a const object,
// hence the cast, and calling it may therefore touch the record.
std::string FileLine(const std::string& name, const BundleFileDownloadProgress& progress)
{
    return fmt::format("{} {} {:.1f}%", name, EnumName(progress.State()),
                       static_cast<double>(const_cast<BundleFileDownloadProgress&>(progress).Progress()) * 100);
}

// Counts and sizes are printed as they stand, with no division, so totals of zero give "0/0" and
// need no guard.
std::string ProgressLine(const BundleUpdateProgress& progress)
{
    return fmt::format("{} {} {}/{} files {}/{} bytes", EnumName(progress.State), progress.Message,
                       progress.CurrentCount, progress.TotalCount, progress.CurrentSize, progress.TotalSize);
}

void Text(const std::string& line)
{
    // Unformatted output takes the line literally; the percent signs in the progress lines would
    // be read as format codes by ImGui::Text.
    ImGui::TextUnformatted(line.c_str());
}

// The header shows the count even while it is folded; the lines themselves are drawn only when it
// is open.
void Lines(const char* label, const std::vector<std::string>& lines)
{
    if (ImGui::CollapsingHeader(fmt::format("{} ({})", label, lines.size()).c_str()))
        for (const std::string& line : lines)
            Text(line);
}

std::vector<std::string> Names(const BundleUpdateServiceDebuggerBase::Files& files)
{
    std::vector<std::string> names;
    // An empty pointer still adds an entry, a blank one, so the count in the header equals the
    // number of files.
    for (const auto& file : files)
        names.push_back(file ? file->Name : std::string());
    return names;
}
}

// Tag holds a comma-separated list: "a,b" gives two tags. Empty text gives an empty list here
// without relying on how Split treats it.
std::vector<std::string> BundleUpdateServiceDebuggerBase::TagList() const
{
    return Tag.empty() ? std::vector<std::string>{} : Strings::Split(Tag, ',');
}

void BundleUpdateServiceDebuggerBase::UpdateProgressState()
{
    const Ptr<BundleUpdateService> service = Watched();
    // With no service the copied values are emptied, so that those of an earlier service don't
    // stay on screen as if they were current.
    if (!service) {
        RequestInformation = {};
        IsTagReady.clear();
        OverallProgress = {};
        CurrentProgress = {};
        VersionHash.clear();
        TagsAvailable.clear();
        Bundles.clear();
        return;
    }
    // Filled as a local and moved in afterwards, so without a current request the field ends up
    // blank and not with the previous request's values. The namespace is needed because the member
    // of the same name hides the type.
    WebService::RequestInformation request;
    if (const auto current = service->CurrentRequest) {
        request.ApplicationVersion = Parameter(*current, "app_version");
        request.Platform = Parameter(*current, "platform");
        request.TextureQuality = Parameter(*current, "texture_quality");
        request.ImageQuality = Parameter(*current, "image_quality");
        request.Tag = Parameter(*current, "tag");
        request.VersionHash = Parameter(*current, "version_hash");
        request.DomainModel = DomainModelOf(*service);
    }
    RequestInformation = std::move(request);
    // Readiness is asked only after setup. The field therefore has four outcomes: "Yes", "No", the
    // text of an exception, or empty while setup is still running.
    if (service->IsSetupComplete()) {
        // An exception from the readiness question ends here as text, so the remaining fields are
        // still updated.
        try {
            IsTagReady = service->IsBundleReady(TagList()) ? "Yes" : "No";
        } catch (const std::exception& error) {
            IsTagReady = error.what();
        }
    } else {
        IsTagReady.clear();
    }
    OverallProgress = service->OverallProgress();
    CurrentProgress = service->CurrentProgress();
    CheckForUpdateProgress = service->CheckForUpdateProgress();
    VersionHash = service->GetVersionHash();
    // With its switch off, a list isn't emptied but keeps what was last copied; the same goes for
    // the bundles below.
    if (TrackTagList)
        TagsAvailable = service->AllBundleTags();
    // The package may be absent, in which case the list becomes empty.
    if (TrackBundleList)
        Bundles = service->Package() ? service->Package()->GetAllBundles() : Files{};
}

std::vector<DevGuiMethod> BundleUpdateServiceDebuggerBase::DevGuiMethods()
{
    // One window for each panel: the same panel may watch another service on another object.
    const std::string label = fmt::format("{} on {}", ClassInfo::Get(typeid(*this)).Name(), GetObject()->Name());
    // Each further panel opens a little further in, so that none hides another whole.
    static int opened = 0;
    // The counter is shared by all panels and grows with each call. Offsets run 0, 48, 96, 144 and
    // then start again at 0, so a fifth window opens where the first did.
    const float step = static_cast<float>(opened++ % 4) * 48;
    // The callback captures this panel by plain pointer, so it must not be called after the panel
    // is gone.
    return {{"HandleDebugGUI",
             {.Label = label, .width = 560, .height = 420, .top = step, .left = step, .visible = true},
             [this] { HandleDebugGUI(); }}};
}

// Apart from the two switches, drawing changes nothing here. A switch flipped now has its effect
// at the next UpdateProgressState.
void BundleUpdateServiceDebuggerBase::HandleDebugGUI()
{
    ImGui::Checkbox("TrackBundleList", &TrackBundleList);
    ImGui::SameLine();
    ImGui::Checkbox("TrackTagList", &TrackTagList);
    // This asks for the service at the moment of drawing, while the lines below come from the last
    // update. Drawing goes on either way.
    if (!Watched())
        Text("No bundle update service is watched");
    Text("Tag: " + Tag + "   IsTagReady: " + IsTagReady);
    const WebService::RequestInformation& request = RequestInformation;
    Text(fmt::format("Request: {} {} {} {} tag \"{}\" hash \"{}\" {}", request.ApplicationVersion, request.Platform,
                     request.TextureQuality, request.ImageQuality, request.Tag, request.VersionHash,
                     request.DomainModel));
    Text("CheckForUpdateProgress: " + ProgressLine(CheckForUpdateProgress));
    Text("OverallProgress: " + ProgressLine(OverallProgress));
    Text("CurrentProgress: " + ProgressLine(CurrentProgress));
    Text("VersionHash: " + VersionHash);
    Lines("TagsAvailable", TagsAvailable);
    Lines("Bundles", Names(Bundles));
    // Called last, so a derived panel's lines follow the common ones in the same window.
    DrawMore();
}

// The parallel panel

void ParallelBundleUpdateServiceDebugger::UpdateProgressState()
{
    // Pool figures belong to the manager, not to the watched service, so they are read before the
    // check for a service. Until the manager exists they keep their previous values.
    if (ParallelBundleUpdateServiceThreadManager::IsInstantiated()) {
        const ThreadPool& pool = ParallelBundleUpdateServiceThreadManager::GetWorkerPool(ThreadChannel);
        MaxThreads = pool.MaxThreads();
        MinThreads = pool.MinThreads();
        ActiveThreads = pool.ActiveThreads();
        InUseThreads = pool.BusyThreads();
    }
    // The base copy has to run before the early return below, since it is what empties the common
    // fields when no service is there.
    BundleUpdateServiceDebuggerBase::UpdateProgressState();
    const Ptr<ParallelBundleUpdateService> service = BundleUpdateService();
    if (!service) {
        Clear();
        return;
    }
    IsSetupComplete = service->IsSetupComplete();
    IsCheckComplete = service->IsCheckForUpdateComplete();
    IsStarted = service->IsStarted();
    ActivatedBundleTypes = service->ActivatedBundleTypes();
    // The queue is copied only on request; otherwise the panel keeps the last copy.
    if (TrackBundleQueue)
        BundlesQueue = service->Queue->GetQueuedBundleFiles();

    // Pairs each phase's record with the two fields that receive its values, so that one loop
    // serves all five. A further phase needs a row here, a reset in Clear and a row in DrawMore.
    const std::pair<DownloadProgress*, std::pair<float*, ProgressState*>> records[] = {
        {service->NewSetupProgress.get(), {&SetupProgress, &SetupState}},
        {service->NewCheckForUpdateProgress.get(), {&NewCheckForUpdateProgress, &CheckForUpdateState}},
        {service->InitialDownloadDownloadProgress.get(), {&InitialDownloadProgress, &InitialDownloadState}},
        {service->InitialBundleDownloadProgress.get(), {&InitialBundleProgress, &InitialBundleState}},
        {service->UpdatedBundleDownloadProgress.get(), {&UpdatedBundleProgress, &UpdatedBundleState}}};
    // A phase without a record reads as 0 and Idle, which also wipes what an earlier record had
    // left in the fields.
    for (const auto& [record, fields] : records) {
        *fields.first = record ? record->Progress() : 0;
        *fields.second = record ? record->State() : ProgressState::Idle;
    }
    // Gives one line for each file name of a phase, and an empty list when the phase has no
    // record. The qualified type name is needed because a member is called BundleDownloadProgress
    // too.
    const auto filesOf = [&](const Ptr<WebService::BundleDownloadProgress>& record) {
        std::vector<std::string> lines;
        if (record)
            for (const std::string& name : record->GetBundleFileNames())
                lines.push_back(FileLine(name, *service->FileProgresses->GetOrCreate(name, nullptr)));
        return lines;
    };
    InitialDownloadFilesProgress = filesOf(service->InitialDownloadDownloadProgress);
    InitialBundleFilesProgress = filesOf(service->InitialBundleDownloadProgress);
    UpdatedBundleFilesProgress = filesOf(service->UpdatedBundleDownloadProgress);
    if (TrackDownloadStreams)
        ReadStreams(*service);
    if (TrackExtractionManager)
        ReadExtraction(*service);
    // ReadTags fills the three tag fields itself when it returns true. An empty Tag, or tags the
    // service doesn't know, falls through to the reset below. Because of this return, a step added
    // after it would be skipped whenever tags are shown.
    if (!Tag.empty() && ReadTags(*service))
        return;
    BundleTagsProgress = 0;
    BundleDownloadProgress = nullptr;
    BundleTagsDownloadProgresses.clear();
}

void ParallelBundleUpdateServiceDebugger::ReadStreams(const ParallelBundleUpdateService& service)
{
    // The fields are reset first, so a missing stream, or one without a current file, shows
    // defaults and not the previous file's progress.
    const auto read = [&](const Ptr<BundleDownloadStream>& stream, Stream& fields) {
        fields = {};
        if (!stream)
            return;
        fields.State = stream->State();
        fields.Active = stream->IsActivated();
        // The stream swaps its current file under its own lock; the copy is one moment of it.
        fields.File = stream->CurrentBundleFile();
        if (fields.File) {
            // Only looked up: the stream's worker owns the record, and the panel makes none.
            fields.FileDownloadProgress = service.FileProgresses->Find(fields.File->Name);
            // A file may be current before it has a record; its progress is then 0.
            fields.Progress = fields.FileDownloadProgress ? fields.FileDownloadProgress->Progress() : 0;
        }
    };
    read(service.PrimaryDownloadStream, Primary);
    read(service.SecondaryDownloadStream, Secondary);
}

// Everything is reset before the manager is looked at, so a queue or file from an earlier update
// can't linger once extraction has stopped.
void ParallelBundleUpdateServiceDebugger::ReadExtraction(const ParallelBundleUpdateService& service)
{
    ExtractionManagerActive = static_cast<bool>(service.ExtractionManager);
    ExtractionQueue.clear();
    ExtractionState = ProgressState::Idle;
    ExtractingFileDownloadProgress = nullptr;
    ExtractingProgress = 0;
    if (!service.ExtractionManager) {
        ExtractionQueueSize = 0;
        return;
    }
    for (const auto& task : service.ExtractionManager->BundleFileExtractionTasks())
        ExtractionQueue.push_back(task->BundleFileInfo);
    // The size is kept in a field of its own, which is the one reflection lists; the queue itself
    // isn't listed.
    ExtractionQueueSize = static_cast<int>(ExtractionQueue.size());
    const auto processing = service.ExtractionManager->ProcessingBundleProgress();
    // Several files may be in progress, but the panel follows the first. An empty list or an empty
    // first entry leaves Idle and 0.
    if (!processing.empty() && processing.front()) {
        ExtractingFileDownloadProgress = processing.front();
        ExtractionState = ExtractingFileDownloadProgress->State();
        ExtractingProgress = ExtractingFileDownloadProgress->Progress();
    }
}

// Returns whether the tag fields were filled; on false they are untouched and the caller resets
// them.
bool ParallelBundleUpdateServiceDebugger::ReadTags(ParallelBundleUpdateService& service)
{
    const std::vector<std::string> tags = TagList();
    const auto& known = service.AllBundleTags();
    // One known tag is enough: with "a,b" and only "b" known, the request is still looked up for
    // both. When none is known, the function leaves before GetOrCreate, so a mistyped Tag
    // registers no request.
    const bool anyKnown =
        std::ranges::any_of(tags, [&](const std::string& tag) { return std::ranges::find(known, tag) != known.end(); });
    if (tags.empty() || !anyKnown)
        return false;
    // As a download by these tags would, this registers the request when there is none yet.
    const auto request = service.RequestManager->GetOrCreate(tags);
    // A request may have no progress yet. The fields then show 0 and no files, and the result is
    // still true because the request exists.
    BundleDownloadProgress = request->GetProgress();
    BundleTagsProgress = BundleDownloadProgress ? BundleDownloadProgress->Progress() : 0;
    BundleTagsDownloadProgresses =
        BundleDownloadProgress ? BundleDownloadProgress->GetBundleFileDownloadProgress() : std::vector<FileProgress>{};
    return true;
}

// Called when no parallel service is found. The pool figures are left alone, as
// UpdateProgressState has just read them from the thread manager.
void ParallelBundleUpdateServiceDebugger::Clear()
{
    IsSetupComplete = IsCheckComplete = IsStarted = false;
    ActivatedBundleTypes.clear();
    BundlesQueue.clear();
    // Resetting the streams also lets go of the file and progress record each one held.
    Primary = Secondary = {};
    SetupProgress = NewCheckForUpdateProgress = InitialDownloadProgress = InitialBundleProgress =
        UpdatedBundleProgress = 0;
    SetupState = CheckForUpdateState = InitialDownloadState = InitialBundleState = UpdatedBundleState =
        ProgressState::Idle;
    BundleTagsProgress = 0;
    BundleDownloadProgress = nullptr;
    BundleTagsDownloadProgresses.clear();
}

void ParallelBundleUpdateServiceDebugger::DrawMore()
{
    ImGui::Separator();
    ImGui::Checkbox("TrackDownloadStreams", &TrackDownloadStreams);
    ImGui::SameLine();
    ImGui::Checkbox("TrackExtractionManager", &TrackExtractionManager);
    ImGui::SameLine();
    ImGui::Checkbox("TrackBundleQueue", &TrackBundleQueue);
    Text(fmt::format("Pool {}: max {} min {} active {} in use {}", EnumName(ThreadChannel), MaxThreads, MinThreads,
                     ActiveThreads, InUseThreads));
    Text(
        fmt::format("IsStarted {} IsSetupComplete {} IsCheckComplete {}", IsStarted, IsSetupComplete, IsCheckComplete));
    Lines("ActivatedBundleTypes", ActivatedBundleTypes);
    Lines("BundlesQueue", Names(BundlesQueue));
    // The fields hold fractions and are multiplied by 100 when printed, so 0.5 reads "50.0%".
    const std::pair<const char*, std::pair<float, ProgressState>> records[] = {
        {"Setup", {SetupProgress, SetupState}},
        {"CheckForUpdate", {NewCheckForUpdateProgress, CheckForUpdateState}},
        {"InitialDownload", {InitialDownloadProgress, InitialDownloadState}},
        {"InitialBundle", {InitialBundleProgress, InitialBundleState}},
        {"UpdatedBundle", {UpdatedBundleProgress, UpdatedBundleState}}};
    for (const auto& [label, value] : records)
        Text(fmt::format("{}: {} {:.1f}%", label, EnumName(value.second), value.first * 100));
    Lines("InitialDownloadFilesProgress", InitialDownloadFilesProgress);
    Lines("InitialBundleFilesProgress", InitialBundleFilesProgress);
    Lines("UpdatedBundleFilesProgress", UpdatedBundleFilesProgress);
    // The first pair spells out its type, from which the list's element type is deduced; the
    // second can then be bare braces.
    for (const auto& [label, stream] :
         {std::pair<const char*, const Stream*>{"Primary", &Primary}, {"Secondary", &Secondary}})
        Text(fmt::format("{} stream: {} {} {} {:.1f}%", label, EnumName(stream->State),
                         stream->Active ? "active" : "idle", stream->File ? stream->File->Name : "no file",
                         stream->Progress * 100));
    Text(fmt::format("Extraction: {} {} queued {} {:.1f}%", ExtractionManagerActive ? "on" : "off",
                     EnumName(ExtractionState), ExtractionQueueSize, ExtractingProgress * 100));
    // When no tag is known this reads "0.0% of 0 files", from the reset in UpdateProgressState.
    Text(fmt::format("Tags \"{}\": {:.1f}% of {} files", Tag, BundleTagsProgress * 100,
                     BundleTagsDownloadProgresses.size()));
}

}

DESCRIBE(Vessa::WebService::BundleUpdateServiceDebuggerBase)
{
    Base<DevScriptlet>();
    FIELDS(TrackBundleList, TrackTagList, Tag, IsTagReady, VersionHash, TagsAvailable);
    // Accessors reach values inside nested structures, which aren't fields of the panel itself.
    // They read the last copy and don't ask the service.
    Accessor("RequestTag", [](const Type& debugger) { return debugger.RequestInformation.Tag; });
    Accessor("RequestDomainModel", [](const Type& debugger) { return debugger.RequestInformation.DomainModel; });
    Accessor("CheckState",
             [](const Type& debugger) { return std::string(EnumName(debugger.CheckForUpdateProgress.State)); });
    // Gives the size of the copied list, so it stands still while TrackBundleList is off.
    Accessor("BundleCount", [](const Type& debugger) { return static_cast<int>(debugger.Bundles.size()); });
}

DESCRIBE(Vessa::WebService::BundleUpdateServiceDebugger)
{
    Base<Vessa::WebService::BundleUpdateServiceDebuggerBase>();
}

DESCRIBE(Vessa::WebService::ParallelBundleUpdateServiceDebugger)
{
    Base<Vessa::WebService::BundleUpdateServiceDebuggerBase>();
    // Streams and queued files are drawn in the window but not listed here; the extraction queue
    // is represented by its size.
    FIELDS(TrackDownloadStreams, TrackExtractionManager, TrackBundleQueue, ThreadChannel, MaxThreads, MinThreads,
           ActiveThreads, InUseThreads, IsStarted, IsSetupComplete, IsCheckComplete, ActivatedBundleTypes,
           SetupProgress, NewCheckForUpdateProgress, InitialDownloadProgress, InitialBundleProgress,
           UpdatedBundleProgress, SetupState, CheckForUpdateState, InitialDownloadState, InitialBundleState,
           UpdatedBundleState, InitialDownloadFilesProgress, InitialBundleFilesProgress, UpdatedBundleFilesProgress,
           ExtractionManagerActive, ExtractionQueueSize, ExtractingProgress, BundleTagsProgress);
}
