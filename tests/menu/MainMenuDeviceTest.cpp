/*
 * Checks the parts of the menu that reach outside the game: the identifier made from the device,
 * and the bundle list fetched over the network. The test sees the fetch's result through the log,
 * so it listens there while frames run, first with a local server answering and then without one.
 */
#include "backend/Server.h"
#include "device/Device.h"
#include "menu/MainMenuViewModel.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "support/Folders.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

namespace {

class MainMenuDevice : public FoundationTest {
protected:
    /// Whether the fetch logs a line holding the text: its answer, or why it failed.
    bool TheFetchLogs(const std::string& text)
    {
        bool logged = false;
        // Listening starts before the fetch is queued, so no early line is missed, and it ends
        // before the flag it writes goes out of scope.
        const auto listening = Log::Written().Subscribe(
            [&](const LogEntry& entry) { logged = logged || entry.Text.find(text) != std::string::npos; });
        Dispatcher()->EnqueueOnMainThread(MainMenuViewModel::DownloadModifiedAsset());
        return RunUntil([&] { return logged; }, 30);
    }
};

}

TEST_F(MainMenuDevice, TheDeviceIdIsTheDigestOfTheFirstIdTheDeviceHas)
{
    EXPECT_EQ(MainMenuViewModel::getMd5Hash(""), "");
    EXPECT_EQ(MainMenuViewModel::getMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MainMenuViewModel::generateDeviceUniqueIdentifier(false), MainMenuViewModel::getMd5Hash(Device::Id()));

    // The old way never takes the device's own id: the Wi-Fi card's address, or the zeros of a desktop without one.
    const std::string wifi = "/sys/class/net/wlan0/address";
    const std::string address = File::Exists(wifi) ? Strings::Replace(File::ReadAllLines(wifi).at(0), ":", "")
                                                   : "00000000000000000000000000000000";
    EXPECT_EQ(MainMenuViewModel::generateDeviceUniqueIdentifier(true), MainMenuViewModel::getMd5Hash(address));
}

TEST_F(MainMenuDevice, TheBundleListComesFromTheAssetServerOrItsFailureIsLogged)
{
    // The folders are declared before the server, so they outlive it.
    TemporaryFolder content, data;
    File::WriteAllText(content / "rooms.bun", "r");
    File::WriteAllText(content / "figures.bun", "f");
    File::WriteAllText(content / "app.db", "d");
    LocalBackend::Server server(0, data.Path(), content.Path());
    SetBackend(server.Url());
    // The list is in name order, so figures comes first though rooms was written first, and app.db
    // is left out.
    EXPECT_TRUE(TheFetchLogs("figures.bun\nrooms.bun\n"));
    SetBackend("");
    EXPECT_TRUE(TheFetchLogs("Cannot connect"));
}
