/*
 * Turns toggles on a tester component into calls on a bundle update service, and follows the work
 * with coroutines on the main thread. The per-frame step lowers a raised toggle and runs its
 * operation; a check or a download by tags or type lowers the done flags and queues a routine that
 * polls the service's state once a frame until it can raise them. Downloads by tags or type start
 * inside the check's callback, so they begin only after a completed check. The parallel tester
 * runs no check of its own: it asks for its tags at once and starts the streams.
 */
#include "devtools/testers/bundles/BundleUpdateServiceTester.h"

#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/ExtendedBundleUpdateService.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "devtools/testers/bundles/BundleUpdateServiceDebugger.h"
#include "foundation/config/ApplicationDetails.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Vessa::WebService {

namespace {
/// Whether at least one of the incomplete tags is among those asked for.
bool AnyRequested(const std::vector<std::string>& incomplete, const std::vector<std::string>& requested)
{
    // With "a" and "b" incomplete and "b" and "z" requested this is true, since one match is
    // enough. An empty list on either side gives false, so the caller deals with an empty request
    // before asking.
    return std::ranges::any_of(
        incomplete, [&](const std::string& tag) { return std::ranges::find(requested, tag) != requested.end(); });
}

// Throws when there is no dispatcher, because a routine that is never run would leave its done
// flag down with no sign of why.
void Enqueue(Routine routine)
{
    if (const auto dispatcher = Threading::UIThreadDispatcher::Instance())
        dispatcher->EnqueueOnMainThread(std::move(routine));
    else
        throw StateError("The main thread's dispatcher is not running in this scene");
}
}

// The shared base

void AbstractBundleUpdateServiceTester::OnFirstFrame()
{
    // A version already in the field wins; the application's details are read only to fill an
    // empty one.
    if (!ApplicationVersion.empty())
        return;
    try {
        const auto details = ApplicationDetails::CurrentDetails();
        // Missing details, an empty version and an exception all end in "1.0.0", so the field is
        // never left empty.
        ApplicationVersion = details && !details->ApplicationVersion.empty() ? details->ApplicationVersion : "1.0.0";
    } catch (const std::exception& error) {
        Log::Warning("No application details: {}", error.what());
        ApplicationVersion = "1.0.0";
    }
}

void AbstractBundleUpdateServiceTester::OnFrame()
{
    const auto serve = [](bool& toggle, const std::function<void()>& operation) {
        if (!toggle)
            return;
        // Lowered before the call, so an operation that throws is not run again on the next frame.
        // The exception also leaves this step, and the toggles served after it stay raised.
        toggle = false;
        operation();
    };
    // The reset goes first, so that operations raised in the same frame act after it and are not
    // undone by it.
    serve(Reset, [&] { ResetBundleUpdateService(); });
    serve(Setup, [&] { SetupBundleUpdateService(); });
    serve(CheckForUpdate, [&] { StartCheckForUpdate(); });
    serve(DownloadUpdate, [&] { StartDownloadUpdate(); });
    serve(CheckTag, [&] { UpdateTagReadyState(); });
}

std::vector<std::string> AbstractBundleUpdateServiceTester::TagList() const
{
    return Tag.empty() ? std::vector<std::string>{} : Strings::Split(Tag, ',');
}

void AbstractBundleUpdateServiceTester::UpdateTagReadyState()
{
    // With Tag "hd" the field reads "hd is not ready"; with no tag it reads "all bundles are not
    // ready". An error's text takes the place of the whole sentence.
    const std::string prefix = Tag.empty() ? "all bundles are " : Tag + " is ";
    try {
        IsBundleReady = prefix + (GetBundleUpdateService()->IsBundleReady(TagList()) ? "ready" : "not ready");
    } catch (const std::exception& error) {
        IsBundleReady = error.what();
        Log::Exception(error);
    }
}

void AbstractBundleUpdateServiceTester::SetupBundleUpdateService()
{
    GetBundleUpdateService()->SetupAsync();
}

void AbstractBundleUpdateServiceTester::StartCheckForUpdate()
{
    // Must be lowered before the routine runs, because the wait ends at once while the flag is up.
    IsCheckDone = false;
    const auto service = GetBundleUpdateService();
    service->CheckForUpdate();
    Enqueue(WaitForCheckComplete(Weak(this, [this] {
        Results = GetBundleUpdateService()->GetIncompleteTags();
        UpdateTagReadyState();
    })));
}

void AbstractBundleUpdateServiceTester::StartDownloadUpdate()
{
    // These are static members of the service class, so the values hold for every service and not
    // just for this tester's.
    BundleUpdateService::CheckForUpdateTimeout = CheckForUpdateTimeout;
    BundleUpdateService::DownloadTimeout = DownloadTimeout;
    BundleUpdateService::ExtractTimeout = ExtractTimeout;
}

Routine AbstractBundleUpdateServiceTester::WaitForCheckComplete(std::function<void()> completeCallback)
{
    return WaitForCheck(Handle<AbstractBundleUpdateServiceTester>(this), std::move(completeCallback));
}

Routine AbstractBundleUpdateServiceTester::WaitForDownloadComplete()
{
    return WaitForDownload(Handle<AbstractBundleUpdateServiceTester>(this));
}

// Static, and given a handle in place of `this`, because the tester may be destroyed while the
// routine is suspended. The parameters are taken by value, so the coroutine's own frame keeps them
// between frames.
Routine AbstractBundleUpdateServiceTester::WaitForCheck(Handle<AbstractBundleUpdateServiceTester> self,
                                                        std::function<void()> completeCallback)
{
    // The handle is tested again after each yield, before the tester is touched.
    while (self && !self->IsCheckDone) {
        if (const auto service = self->GetBundleUpdateService()) {
            const BundleUpdateProgressState state = service->CheckForUpdateProgress().State;
            if (state == BundleUpdateProgressState::CheckComplete) {
                // Raised before the callback, so the check counts as done even when the callback
                // throws.
                self->IsCheckDone = true;
                if (completeCallback)
                    completeCallback();
            } else if (state == BundleUpdateProgressState::Error) {
                // A failed check ends the wait without the callback: Results keeps its earlier
                // content and no download is started from it.
                self->IsCheckDone = true;
            }
        }
        // Yields even when there is no service yet; otherwise the loop would spin inside one frame
        // and block the main thread.
        co_yield EndOfFrame{};
    }
}

Routine AbstractBundleUpdateServiceTester::WaitForDownload(Handle<AbstractBundleUpdateServiceTester> self)
{
    while (self && !self->IsDownloadDone) {
        if (const auto service = self->GetBundleUpdateService()) {
            // Asked again on each pass, so the readiness text follows the download while it runs.
            self->UpdateTagReadyState();
            const BundleUpdateProgressState state = service->CurrentProgress().State;
            // An error raises the flag too, so it means that the download has ended, not that it
            // succeeded.
            if (state == BundleUpdateProgressState::Error || state == BundleUpdateProgressState::UpdateComplete)
                self->IsDownloadDone = true;
        }
        co_yield EndOfFrame{};
    }
}

// The plain service

Ptr<BundleUpdateService> BundleUpdateServiceTester::CreateBundleUpdateService(const std::string& name,
                                                                              const CheckForUpdateSettings& settings,
                                                                              const std::string& bundleName,
                                                                              bool autoSetup)
{
    const auto service = BundleUpdateService::GetOrCreate<BundleUpdateService>(name, settings, bundleName, autoSetup);
    Feed<BundleUpdateServiceDebugger>(service);
    return service;
}

Handle<Component> BundleUpdateServiceTester::GetDebugger()
{
    return GetComponent<BundleUpdateServiceDebugger>();
}

void BundleUpdateServiceTester::StartDownloadUpdate()
{
    StartDownloadByTags();
}

// Runs as a chain: check, wait for the check, compare the tags, download, wait for the download.
// The steps after the first wait are in the callback and run frames later.
void BundleUpdateServiceTester::StartDownloadByTags()
{
    IsCheckDone = false;
    IsDownloadDone = false;
    BundleUpdateService::ExtractTimeout = 10;
    BundleUpdateService::DownloadTimeout = 10;
    GetBundleUpdateService()->CheckForUpdate();
    Enqueue(WaitForCheckComplete(Weak(this, [this] {
        const auto service = GetBundleUpdateService();
        Results = service->GetIncompleteTags();
        // Tag is read when the check completes, so an edit made during the check counts.
        const std::vector<std::string> tags = TagList();
        // One incomplete tag is enough: with only "a" incomplete, "a,b" passes and the whole list
        // is sent, while "b" throws. An empty list skips the test and is passed on as it is.
        if (!tags.empty() && !AnyRequested(Results, tags))
            throw BundleUpdateServiceException("Tag is not in IncompleteTags");
        service->DownloadBundle(tags);
        Enqueue(WaitForDownloadComplete());
        UpdateTagReadyState();
    })));
}

// The developer tools' service

Ptr<BundleUpdateService> ExtendedBundleUpdateServiceTester::CreateBundleUpdateService(
    const std::string& name, const CheckForUpdateSettings& settings, const std::string& bundleName, bool autoSetup)
{
    const Ptr<BundleUpdateService> service =
        BundleUpdateService::GetOrCreate<ExtendedBundleUpdateService>(name, settings, bundleName, autoSetup);
    Feed<BundleUpdateServiceDebugger>(service);
    return service;
}

void ExtendedBundleUpdateServiceTester::StartDownloadUpdate()
{
    if (DownloadByType)
        StartDownloadByType();
    else
        StartDownloadByTags();
}

void ExtendedBundleUpdateServiceTester::StartDownloadByType()
{
    const auto extended = GetBundleUpdateService().As<ExtendedBundleUpdateService>();
    // Tested before the flags are lowered, so a service of another type leaves them as they were.
    if (!extended)
        throw StateError("this is not ExtendedBundleUpdateService");
    IsCheckDone = false;
    IsDownloadDone = false;
    extended->CheckForUpdate();
    // The callback holds the service that ran the check, so the download goes to that same one.
    // Type is read only then, and an empty one throws after the check, not before.
    Enqueue(WaitForCheckComplete(Weak(this, [this, extended] {
        if (Type.empty())
            throw ArgumentError("No bundle type to download");
        extended->DownloadBundleByType(Type);
        Enqueue(WaitForDownloadComplete());
        UpdateTagReadyState();
    })));
}

// The service that the game runs

Ptr<BundleUpdateService> ParallelBundleUpdateServiceTester::CreateBundleUpdateService(
    const std::string& name, const CheckForUpdateSettings& settings, const std::string& bundleName, bool autoSetup)
{
    // The namespace is needed: inside this class the bare name finds the member function that is
    // called the same.
    const auto service = BundleUpdateService::GetOrCreate<WebService::ParallelBundleUpdateService>(
        name, settings, bundleName, autoSetup);
    Feed<ParallelBundleUpdateServiceDebugger>(service);
    return service;
}

Ptr<ParallelBundleUpdateService> ParallelBundleUpdateServiceTester::ParallelBundleUpdateService()
{
    return GetBundleUpdateService().As<WebService::ParallelBundleUpdateService>();
}

Handle<Component> ParallelBundleUpdateServiceTester::GetDebugger()
{
    return GetComponent<ParallelBundleUpdateServiceDebugger>();
}

void ParallelBundleUpdateServiceTester::StartDownloadUpdate()
{
    AbstractBundleUpdateServiceTester::StartDownloadUpdate();
    const auto service = ParallelBundleUpdateService();
    if (!service)
        throw StateError("this is not ParallelBundleUpdateService");
    // With no tag nothing is requested by name, but the streams are still activated below.
    if (!Tag.empty())
        service->DownloadBundle(TagList());
    service->ActivateDownloadStreams();
}

void ParallelBundleUpdateServiceTester::OnFrame()
{
    AbstractBundleUpdateServiceTester::OnFrame();
    OnUpdate();
}

void ParallelBundleUpdateServiceTester::OnUpdate()
{
    if (ActivateInitialDownload) {
        ActivateInitialDownload = false;
        ParallelBundleUpdateService()->ActivateInitialDownload();
    }
    if (ActivateAllDownload) {
        ActivateAllDownload = false;
        ParallelBundleUpdateService()->ActivateBackgroundDownload();
    }
    // Set last, so an activation that throws on the first pass leaves the tester not ready.
    _isReady = true;
}

}

DESCRIBE(Vessa::WebService::AbstractBundleUpdateServiceTester)
{
    Base<Component>();
    FIELDS(ApplicationVersion, BundleName, ExtractTimeout, DownloadTimeout, CheckForUpdateTimeout, TargetProject,
           BundleUpdateServiceDmName, Tag, Setup, CheckForUpdate, DownloadUpdate, CheckTag, Reset, Results,
           IsBundleReady, IsCheckDone, IsDownloadDone);
}

DESCRIBE(Vessa::WebService::BundleUpdateServiceTester)
{
    Base<Vessa::WebService::AbstractBundleUpdateServiceTester>();
}

DESCRIBE(Vessa::WebService::ExtendedBundleUpdateServiceTester)
{
    Base<Vessa::WebService::BundleUpdateServiceTester>();
    FIELDS(Type, DownloadByType);
}

DESCRIBE(Vessa::WebService::ParallelBundleUpdateServiceTester)
{
    Base<Vessa::WebService::AbstractBundleUpdateServiceTester>();
    FIELDS(Type, ActivateInitialDownload, ActivateAllDownload);
    Accessor("IsReady", &Type::IsReady);
}
