#pragma once

#include "artbuild/figures/Piece.h"
#include "artbuild/wardrobe/Fabric.h"
#include "runtime/formats/Xml.h"

namespace Art {

/// One element of a cut in content/art/cuts.xml.
class CutPart {
public:
    explicit CutPart(XmlElement element) : _element(std::move(element)) {}

    const std::string& Kind() const { return _element.Name; }
    float Number(std::string_view name, float fallback = 0) const;
    std::string Word(std::string_view name) const { return _element.AttributeOr(name); }
    /// Whether the word is among the part's "details".
    bool Has(std::string_view detail) const;

private:
    XmlElement _element;
};

using Patches = std::vector<Patch>;

// One function for each kind of part.
Patches CutBodice(const CutPart& part, const Fabric& fabric);
Patches CutSleeves(const CutPart& part, const Fabric& fabric);
Patches CutSkirt(const CutPart& part, const Fabric& fabric);
Patches CutTrousers(const CutPart& part, const Fabric& fabric);
Patches CutShoes(const CutPart& part, const Fabric& fabric);
Patches CutBag(const CutPart& part, const Fabric& fabric);
Patches CutGlasses(const CutPart& part, const Fabric& fabric);
Patches CutNecklace(const CutPart& part, const Fabric& fabric);
Patches CutHair(const CutPart& part, const Fabric& fabric);
Painter MakeUpPainter(const CutPart& part, Color color);

/// A cut in a fabric: a piece to wear, or a layer of make-up for the face.
struct Garment {
    std::optional<Piece> Worn;
    Image MakeUp;
    float Heel = 0; ///< How far it lifts the heels above the toes.
    float Sole = 0;

    static Garment Make(const XmlElement& cut, const Fabric& fabric);
    Bytes Package() const;
};

} // namespace Art
