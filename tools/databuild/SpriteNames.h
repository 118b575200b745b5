#pragma once

#include <set>
#include <string>

namespace Korrin::CSVImporters {

/// The sprites that the screens find by name: those that ui/sprites.xml names (a name that ends in * stands for every
/// name that starts so) and the pictures of ui/sprites.
class SpriteNames {
public:
    /// Those of the content folder that holds the sheets' folder; none when it has no ui/sprites.xml, as a folder of
    /// sheets alone has not.
    static const SpriteNames* Beside(const std::string& sheetPath);

    bool Knows(const std::string& name) const;

private:
    explicit SpriteNames(const std::string& uiFolder);

    std::set<std::string, std::less<>> _names;
    std::set<std::string, std::less<>> _prefixes;
};

}
