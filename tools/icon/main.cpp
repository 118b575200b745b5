// Writes the game's icon as PNG files, one for each size asked, into the hicolor layout of an icon theme.
#include "app/GameIcon.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: qoxa-icon FOLDER SIZE...\n";
        return 2;
    }
    try {
        for (int index = 2; index < argc; ++index) {
            const int side = ParseInt(argv[index]);
            const std::string folder = Path::Join(argv[1], fmt::format("{0}x{0}/apps", side));
            Directory::Create(folder);
            const std::vector<std::uint8_t> png = DrawGameIcon(side).EncodePng();
            File::WriteAllBytes(Path::Join(folder, "qoxa.png"), png);
        }
    } catch (const std::exception& error) {
        std::cerr << "qoxa-icon: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
