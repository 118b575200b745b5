/*
 * Answers whether the bundles behind a tag or a single file are on the device. The package list
 * and the history are loaded on first use under one mutex, while decoding packing_list.json fills
 * the maps between tags, bundles and files. Readiness is judged from those maps once the packing
 * list is ready for queries, and otherwise by comparing the package list with the history. A
 * file's answer goes from its name to its bundles, to their first numbered tag, to that tag's
 * readiness.
 */
#include "bundles/update/BundleUpdateService.h"

#include "bundles/update/BundleUpdateInfo.h"
#include "foundation/threading/TimedLock.h"
#include "net/ServerSettings.h"

#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Stopwatch.h"

#include <algorithm>

// The older updater's package list, history and tags. While the newer updater carries the content they stay empty.

namespace Vessa::WebService {
namespace {

// Keeps the order of first arrival, which matters later: HaveFile goes by the first numbered tag
// it meets.
void AddOnce(std::vector<std::string>& list, const std::string& value)
{
    if (std::ranges::find(list, value) == list.end())
        list.push_back(value);
}

/// "level-4" and "contest-item-3" end in a number; "seasonal" does not.
bool IsNumbered(const std::string& tag)
{
    const auto dash = tag.rfind('-');
    // Without a dash the whole tag is parsed, so "12" counts as numbered too.
    return TryParseInt(dash == std::string::npos ? tag : tag.substr(dash + 1)).has_value();
}

}

const Ptr<BundleUpdateInfo>& BundleUpdateService::Package()
{
    const std::lock_guard lock(_stateFilesMutex);
    if (!_package) {
        // The path is worked out once and kept until Dispose, so the folders and settings must be
        // in place before the first call.
        _package = New<BundleUpdateInfo>(GetPackagePath(), DefaultTag);
        if (UseNewBundleUpdateService)
            _package->FixedBaseUrl =
                "http://" + Net::ServerSettings::Current().BundleUpdateHost + "/content/qoxa/sources/";
        // Loaded while the mutex is held, so a second caller waits here and does not get a list
        // that is still loading.
        _package->Load();
    }
    return _package;
}

const Ptr<BundleHistoryInfo>& BundleUpdateService::History()
{
    const std::lock_guard lock(_stateFilesMutex);
    if (!_history)
        _history = BundleHistoryInfo::Get(GetHistoryPath());
    return _history;
}

BundleUpdateService::Files BundleUpdateService::GetAllBundleFiles(const std::string& tag)
{
    return tag.empty() ? Package()->GetAllBundles() : Package()->GetBundlesByTags({tag});
}

const BundleUpdateService::Tags& BundleUpdateService::AllBundleTags()
{
    // Kept until AcceptOlderPackage stores a new list and resets it, so the returned reference
    // must not be held across a check for update. Under the newer updater the list is empty, and
    // CheckTag then fails for any tag.
    if (!_allBundleTags)
        _allBundleTags = UseNewBundleUpdateService ? Tags{} : Package()->GetAllTags();
    return *_allBundleTags;
}

BundleUpdateService::Tags BundleUpdateService::GetIncompleteTags()
{
    Tags incomplete;
    for (const auto& tag : AllBundleTags())
        if (!IsBundleReady({tag}))
            incomplete.push_back(tag);
    return incomplete;
}

bool BundleUpdateService::IsBundleReady(const Tags& tags)
{
    if (PLState == PackingListState::STATE_QUERYREADY && _tagMaps) {
        const auto& history = *History();
        for (const auto& tag : tags) {
            const auto found = _tagMaps->TagBunMapping.find(tag);
            // A tag the maps do not know holds nothing up: for {"level-4", "other"} with "other"
            // unmapped, "level-4" alone decides.
            if (found == _tagMaps->TagBunMapping.end())
                continue;
            for (const auto& file : found->second)
                if (!history.IsDownloaded(file)) {
                    if (tag == "level-4")
                        Log::Info("{}:File not downloaded:{}", tag, file);
                    return false;
                }
        }
        return true;
    }
    // Without a valid list and a history file there is nothing to compare, so even an empty
    // request is not ready.
    if (!Package()->IsValid() || !File::Exists(GetHistoryPath()))
        return false;
    try {
        // Asked separately, because all_of over no tags would be true without looking at the
        // history.
        if (tags.empty())
            return Package()->GetDownloadList(*History(), {}).empty();
        return std::ranges::all_of(
            tags, [&](const std::string& tag) { return Package()->GetDownloadList(*History(), {tag}).empty(); });
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
        return false;
    }
}

bool BundleUpdateService::CheckTag(const std::string& tag)
{
    const auto& tags = AllBundleTags();
    // The tag must be listed first, since IsBundleReady lets an unmapped tag pass.
    return std::ranges::find(tags, tag) != tags.end() && IsBundleReady({tag});
}

// False means only that packing_list.json is absent. A file that does not parse, or has no
// "bundles" table, gives true and leaves the tag and file mappings as they were.
bool BundleUpdateService::DecodePackingList()
{
    if (!_tagMaps)
        _tagMaps = New<BundleTagMaps>();
    auto& maps = *_tagMaps;
    if (File::Exists(GetPackagePath())) {
        // Workers may be loading the list meanwhile: the first use waits for them.
        const auto waited = Stopwatch::StartNew();
        Log::Info("Start waiting!!!!:{}", Clock::Now().ToString());
        const auto& package = Package();
        Log::Info("Done waiting!!!!:{}:{}", Clock::Now().ToString(), waited.ElapsedMilliseconds());
        Log::Info("{}", package->IsValid() ? "Have bundle update info!!!" : "No bundleUpdateinfo!!!!");
        // Must come before the bundles are decoded: DecodeBunKVP lists a bundle under its tags
        // only if its name is found here.
        for (const auto& file : package->GetAllBundles())
            maps.PlatformFiles[file->Name] = file->Name;
    }
    const std::string path = Path::Join(Folders.SecureDocuments, "packing_list.json");
    if (!File::Exists(path)) {
        Log::Error("Unable to decode the packing list!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
        return false;
    }
    const auto list = Json::TryParse(File::ReadAllText(path));
    if (!list || !(*list)["bundles"].IsTable())
        return true;
    maps.ReverseMapping.clear();
    maps.BunTagMapping.clear();
    const auto lock = TimedLock::Lock(maps.ReverseMappingLock);
    try {
        for (const auto& member : (*list)["bundles"].Members())
            DecodeBunKVP(member.Key, member.Value);
    } catch (const std::exception& error) {
        Log::Warning("Exception decoding: {}", error.what());
    }
    return true;
}

// A bundle "a" with the tag "level-4" and the file "x/y.png" gives BunTagMapping["a"] =
// {"level-4"} and ReverseMapping["y.png"] = {"a"}; TagBunMapping["level-4"] gains "a" only if
// PlatformFiles has it.
void BundleUpdateService::DecodeBunKVP(const std::string& /*key*/, const Json& value)
{
    if (!_tagMaps)
        _tagMaps = New<BundleTagMaps>();
    auto& maps = *_tagMaps;
    const Json bundle = value.IsTable() ? value : Json::Table({});
    const std::string name = bundle["filename"].ToString();
    if (bundle["tags"].IsList())
        try {
            for (const auto& tag : bundle["tags"].Items()) {
                AddOnce(maps.BunTagMapping[name], tag.ToString());
                // Creates the tag's entry even when no bundle is added to it; IsBundleReady then
                // finds no file to miss and passes the tag.
                auto& files = maps.TagBunMapping[tag.ToString()];
                if (maps.PlatformFiles.contains(name)) {
                    if (name.find("-hd_pvr-4") != std::string::npos)
                        Log::Info("Adding!!!:{}", name);
                    AddOnce(files, name);
                }
            }
        } catch (const std::exception& error) {
            Log::Warning("The tags of {} are not read: {}", name, error.what());
        }
    // Read apart from the tags, so that a tag list that throws does not cost the bundle its file
    // entries.
    if (bundle["files"].IsList())
        try {
            for (const auto& file : bundle["files"].Items())
                AddOnce(maps.ReverseMapping[Path::FileName(file["file"].ToString())], name);
        } catch (const std::exception& error) {
            Log::Warning("The files of {} are not read: {}", name, error.what());
        }
}

// Takes no lock itself, as HaveFile calls it with ReverseMappingLock held. A tag shared by two of
// the file's bundles comes back twice.
BundleUpdateService::Tags BundleUpdateService::GetTags(const std::string& fileName) const
{
    Tags tags;
    if (!_tagMaps)
        return tags;
    const auto bundles = _tagMaps->ReverseMapping.find(fileName);
    if (bundles == _tagMaps->ReverseMapping.end())
        return tags;
    for (const auto& bundle : bundles->second)
        if (const auto found = _tagMaps->BunTagMapping.find(bundle); found != _tagMaps->BunTagMapping.end())
            for (const auto& tag : found->second)
                if (IsNumbered(tag))
                    tags.push_back(tag);
    return tags;
}

/// True while nothing is known of the bundles' files.
bool BundleUpdateService::HaveFile(const std::string& fileName)
{
    if (!_tagMaps)
        return true;
    // Copied out of the locked block, so that the lock is released before CheckTag, which may load
    // the package list and the history from disk.
    std::string deciding;
    {
        const auto lock = TimedLock::Lock(_tagMaps->ReverseMappingLock);
        const auto bundles = _tagMaps->ReverseMapping.find(fileName);
        if (bundles == _tagMaps->ReverseMapping.end()) {
            // An empty map means nothing has been decoded, which is no evidence against the file;
            // only a filled map can rule it out.
            if (_tagMaps->ReverseMapping.empty())
                return true;
            Log::Error("{} does not exists in any bundle!!!!!:{}", fileName, _tagMaps->ReverseMapping.size());
            return false;
        }
        for (const auto& tag : GetTags(fileName))
            if (deciding.empty())
                deciding = tag;
    }
    // With the tags "seasonal", "level-4" and "level-5", "level-4" alone decides. A file whose
    // bundles carry only "seasonal" has no deciding tag and counts as present.
    return deciding.empty() || CheckTag(deciding);
}

}
