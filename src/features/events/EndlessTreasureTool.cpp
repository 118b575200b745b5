#include "features/events/EndlessTreasureTool.h"

#include "controller/GameController.h"
#include "foundation/io/StoragePath.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "services/platform/FirebaseStorageService.h"

namespace Taliko::EndlessTreasureEvent {

EndlessTreasureTool& EndlessTreasureTool::Instance()
{
    static const auto instance = New<EndlessTreasureTool>();
    return *instance;
}

std::string EndlessTreasureTool::LocalPath(const std::string& path)
{
    return Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath(path);
}

void EndlessTreasureTool::DownloadFromFirebase(std::string path, std::function<void()> onFinish) const
{
    path = Strings::Replace(path, "\\", "/");
    const std::string local = LocalPath(path);
    const auto game = GameController::Instance();
    const auto storage = game ? game->FirebaseStorageService : nullptr;
    if (File::Exists(local) || !storage) {
        if (onFinish)
            onFinish();
        return;
    }
    // The store writes the file whole or not at all, so a fetch cut short leaves nothing to be taken for it later.
    storage->Download(storage->CreateReference(path), local, {},
                      [path, onFinish = std::move(onFinish)](const std::string& failure) {
                          if (onFinish)
                              onFinish();
                          // An offline start, the common case, fails all three fetches; it is no fault of the game,
                          // so it is an info line and not a warning on every such start.
                          if (!failure.empty())
                              Log::Info("The endless treasure file {} did not arrive: {}", path, failure);
                      });
}

}
