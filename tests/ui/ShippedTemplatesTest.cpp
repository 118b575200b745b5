#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "runtime/io/File.h"
#include "support/Folders.h"
#include "support/game/ScreenTest.h"

#include <filesystem>
#include <regex>
#include <sstream>

// A view may be made only under the scene that names its layer, as a picture of the dress-up rig is: the layers of
// every shipped scene are named first, as the game names them before it makes such a view.
TEST_F(ScreenTest, EveryShippedViewLoads)
{
    const std::filesystem::path content = SourceFolder() + "/content";
    const std::regex layers(R"x(<Scene[^>]*\blayers="([^"]*)")x");
    for (const auto& file : std::filesystem::recursive_directory_iterator(content / "scenes")) {
        const std::string text = file.path().extension() == ".xml" ? File::ReadAllText(file.path().string()) : "";
        for (std::sregex_iterator found(text.begin(), text.end(), layers), end; found != end; ++found) {
            std::stringstream names((*found)[1].str());
            for (std::string name; std::getline(names, name, ',');)
                Layers::Define(name.substr(name.find_first_not_of(' ')));
        }
    }
    for (const char* folder : {"views", "prefabs"}) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(content / folder)) {
            if (file.path().extension() == ".xml")
                EXPECT_NO_THROW(Resources::Require<SceneObject>(relative(file.path(), content).string()));
        }
    }
}
