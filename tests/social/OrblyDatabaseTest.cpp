/*
 * Tests the social database through the row helpers, which write to whatever connection GlobalData
 * holds and so work only between InitOrblyDB and DetachOrblyDB. It also checks that a row's action
 * is handed to the main thread. The last test covers the resume list, which is kept as a JSON list
 * in the preferences and not in the database.
 */
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "runtime/MainThread.h"
#include "runtime/io/File.h"
#include "social/orbly/CrossPromoRecords.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/IDataAccessObjectExtensionMethods.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>
#include <thread>

using namespace Vessa::Orbly;
using Orbly::Models::DB::IDataAccessObjectExtensionMethods;
using Orbly::Models::DB::NewAppsPriority;

namespace {
using OrblyDatabase = FoundationTest;
}

TEST_F(OrblyDatabase, RowsWriteThroughTheSocialDatabaseOnlyWhileItIsConnected)
{
    NewAppsPriority app;
    app.AppId = 7;
    app.AppName = "Atelier";
    // Without a connection the helpers answer false and do not throw, so a caller has to look at
    // the result.
    EXPECT_FALSE(IDataAccessObjectExtensionMethods::Create(app)) << "no database yet";

    GlobalData::InitOrblyDB();
    EXPECT_TRUE(File::Exists(Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath(GlobalData::DatabaseName)));
    ASSERT_EQ(IDataAccessObjectExtensionMethods::Connection(), GlobalData::GetDB());
    EXPECT_TRUE(IDataAccessObjectExtensionMethods::Create(app));
    app.Priority = 3;
    EXPECT_TRUE(IDataAccessObjectExtensionMethods::Save(app));
    // Reads the table with plain SQL, so the check does not depend on the helpers under test.
    EXPECT_EQ(GlobalData::GetDB()->ExecuteScalar<int>("SELECT priority FROM new_apps_priority WHERE app_id = 7"), 3);

    GlobalData::DetachOrblyDB();
    EXPECT_FALSE(GlobalData::GetDB());
    EXPECT_FALSE(IDataAccessObjectExtensionMethods::Save(app));
    EXPECT_FALSE(IDataAccessObjectExtensionMethods::Remove(app));

    // Connected again, the row is still in the file.
    GlobalData::InitOrblyDB();
    // Succeeds only if the row outlived the detaching, which closes the connection but leaves the
    // data. The second removal finds no row and so answers false.
    EXPECT_TRUE(IDataAccessObjectExtensionMethods::Remove(app));
    EXPECT_FALSE(IDataAccessObjectExtensionMethods::Remove(app)) << "nothing left to delete";
    // The fixture is a mere alias with no teardown for this database, so the test detaches it
    // itself.
    GlobalData::DetachOrblyDB();
}

TEST_F(OrblyDatabase, ARowsActionRunsOnTheMainThread)
{
    NewAppsPriority app;
    std::vector<std::string> ran;
    // A caller already on the main thread gets its action run inside the call, before any frame
    // passes.
    IDataAccessObjectExtensionMethods::InvokeOnMainThread(app, [&] { ran.push_back("main"); });
    EXPECT_THAT(ran, testing::ElementsAre("main")) << "at once";
    // Joining at once means the worker has finished before the list is read, so the size check
    // below does not race with it. The action itself waits until frames run on the main thread.
    std::jthread([&] {
        IDataAccessObjectExtensionMethods::InvokeOnMainThread(
            app, [&] { ran.push_back(MainThread::IsCurrent() ? "main" : "worker"); });
    }).join();
    EXPECT_EQ(ran.size(), 1u) << "not on the worker";
    RunFrames(2);
    EXPECT_THAT(ran, testing::ElementsAre("main", "main"));
}

TEST_F(OrblyDatabase, ResumeEntriesAreAlikeByTheTextsUnderTheirKeys)
{
    const Json entry = GlobalData::MakeResumeString("token", 12, 1);
    const auto keys = std::vector<std::string>{"token", "qsid"};
    // Keys limits which keys are compared; when it is null, those of the first entry count. The
    // test is therefore one-sided: a second entry without "state" is not alike, but one with an
    // additional key is.
    const struct {
        Json Other;
        const std::vector<std::string>* Keys;
        bool Alike;
    } cases[] = {
        {GlobalData::MakeResumeString("token", 12, 1), nullptr, true},
        {GlobalData::MakeResumeString("token", 12, 2), nullptr, false},
        {GlobalData::MakeResumeString("token", 12, 2), &keys, true},
        {Json::Table({{"token", "token"}, {"qsid", "12"}}), nullptr, false},
        {Json::Table({{"token", "token"}, {"qsid", "12"}, {"state", "1"}, {"more", "x"}}), nullptr, true},
        // A value that is no text counts as none.
        {Json::Table({{"token", "token"}, {"qsid", 12}, {"state", "1"}}), nullptr, false},
    };
    for (const auto& [other, list, alike] : cases)
        EXPECT_EQ(GlobalData::IsHashtableValueEqual(entry, other, list), alike) << other.Serialize();
    // Neither value is a text, so both count as none and match, though 1 and true differ.
    EXPECT_TRUE(GlobalData::IsHashtableValueEqual(Json::Table({{"a", 1}}), Json::Table({{"a", true}})));
    EXPECT_TRUE(GlobalData::IsHashtableValueEqual(entry, entry));

    GlobalData::AddToResumeList(entry);
    // A stored entry with more keys than the new one holds it already.
    GlobalData::AddToResumeList(Json::Table({{"token", "token"}, {"qsid", "12"}}));
    EXPECT_EQ(GlobalData::GetQuestStateResumeList().size(), 1u);
    GlobalData::AddToResumeList(GlobalData::MakeResumeString("token", 13, 1));
    // An entry with fewer keys serves as a pattern: it removes every stored entry that agrees on
    // the keys it has, here those for 12 and 13.
    GlobalData::DeleteFromResumeList(Json::Table({{"token", "token"}}));
    EXPECT_TRUE(GlobalData::GetQuestStateResumeList().empty()) << "both entries hold that token";

    // What the list holds besides entries is no entry, and stays as it was stored.
    const auto preferences = Vessa::IO::Preferences::Instance();
    preferences->SetString("resume", R"([5,"text"])");
    GlobalData::AddToResumeList(entry);
    // No stored entry has 99, so this removes nothing, and the entry just added stays behind the
    // two foreign values.
    GlobalData::DeleteFromResumeList(GlobalData::MakeResumeString("token", 99, 1));
    EXPECT_EQ(Json::Parse(preferences->GetString("resume")),
              Json::List({Json(5), Json("text"), GlobalData::MakeResumeString("token", 12, 1)}));
    GlobalData::DeleteFromResumeList(entry);
    EXPECT_EQ(Json::Parse(preferences->GetString("resume")), Json::List({Json(5), Json("text")}));
}
