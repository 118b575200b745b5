#include "engine/resources/Resources.h"
#include "support/Folders.h"
#include "support/game/ScreenTest.h"

#include <filesystem>

TEST_F(ScreenTest, EveryShippedViewLoads)
{
    const std::filesystem::path content = SourceFolder() + "/content";
    for (const char* folder : {"views", "prefabs"}) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(content / folder)) {
            if (file.path().extension() == ".xml")
                EXPECT_NO_THROW(Resources::Require<SceneObject>(relative(file.path(), content).string()));
        }
    }
}
