#include "menu/MainMenuViewModel.h"
#include "controller/GameController.h"
#include "device/Device.h"
#include "engine/web/WebRequest.h"
#include "foundation/sound/SoundService.h"
#include "net/ServerSettings.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "services/platform/SystemInfo.h"

namespace {

constexpr auto WifiAddressFile = "/sys/class/net/wlan0/address";
constexpr auto NoAddress = "00000000000000000000000000000000";

}

void MainMenuViewModel::ResumMuicsHackOnEnterGame()
{
    const auto game = GameController::Instance();
    if (!game || !game->SoundService || !game->SoundService->MusicOn())
        return;
    game->SoundService->SetMusicOn(false);
    game->SoundService->SetMusicOn(true);
}

std::string MainMenuViewModel::getMd5Hash(std::string_view input)
{
    return Vessa::SystemInfo::GetMd5Hash(input);
}

int MainMenuViewModel::GetSDKLevel() const
{
    return Vessa::SystemInfo::GetSDKLevel();
}

std::string MainMenuViewModel::generateDeviceUniqueIdentifier(bool oldBehavior)
{
    // A desktop has no telephony service to ask, as a phone without the permission.
    Log::Info("noPermission");
    std::string id;
    if (!oldBehavior)
        id = Device::Id();
    if (id.empty()) {
        std::string line = NoAddress;
        try {
            if (File::Exists(WifiAddressFile))
                line = File::ReadAllLines(WifiAddressFile).at(0);
        } catch (const std::exception& error) {
            // An unreadable address counts as none, as the zeros stand for.
            Log::Warning("The Wi-Fi address cannot be read: {}", error.what());
        }
        id = Strings::Replace(line, ":", "");
    }
    return getMd5Hash(id);
}

Routine MainMenuViewModel::DownloadModifiedAsset()
{
    // The test server's file list, asked of the back end's own port: the game opens no other.
    const auto request = WebRequest::Get("http://" + Vessa::Net::ServerSettings::Current().TestHost +
                                         "/Download/qoxa/bundles/0.0" + "/filelist.txt");
    co_yield request->Send();
    if (const std::string error = request->ErrorText(); !error.empty())
        Log::Info("{}", error);
    else
        Log::Info("{}", request->Text());
}
