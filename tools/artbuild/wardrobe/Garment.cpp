/*
 * Turns one cut and a fabric into a garment, and packs the result. Make decides by the first part:
 * MakeUp gives a painted layer for the face, while with other kinds each part goes through its
 * cutter and the patches are joined in one atlas. Package then writes either that piece or that
 * layer.
 */
#include "artbuild/wardrobe/Garment.h"

#include "artbuild/figures/Head.h"
#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Art {
namespace {

const std::map<std::string, Patches (*)(const CutPart&, const Fabric&)> Cutters = {
    {"Bodice", CutBodice},     {"Sleeves", CutSleeves},   {"Skirt", CutSkirt},
    {"Trousers", CutTrousers}, {"Shoes", CutShoes},       {"Bag", CutBag},
    {"Glasses", CutGlasses},   {"Necklace", CutNecklace}, {"Hair", CutHair},
};

} // namespace

float CutPart::Number(std::string_view name, float fallback) const
{
    return _element.HasAttribute(name) ? ParseFloat(Word(name)) : fallback;
}

bool CutPart::Has(std::string_view detail) const
{
    return Contains(Strings::Split(Word("details"), ' '), detail);
}

Garment Garment::Make(const XmlElement& cut, const Fabric& fabric)
{
    // A cut must have at least one part, as at(0) throws on an empty list.
    const CutPart whole(cut), first(cut.Children.at(0));
    if (first.Kind() == "MakeUp")
        return {.MakeUp = Head::Get().PaintLayer(MakeUpPainter(first, fabric.Ground), fabric.Ground.WithAlpha(0))};

    Patches patches;
    for (const XmlElement& part : cut.Children) {
        if (!Cutters.contains(part.Name))
            throw FormatError("Line {} of the cuts: no garment has a part {}", part.Line, part.Name);
        Append(patches, Cutters.at(part.Name)(CutPart(part), fabric));
    }
    const std::string material = first.Kind() == "Hair" ? "hair" : "cloth";
    const Atlas atlas(std::move(patches), int(whole.Number("texture", 512)));
    // Heel and sole are read from the first part alone, so in a cut of several parts the shoes
    // must come first for their height to count.
    return {.Worn = Piece::From(atlas, whole.Word("name"), material, material),
            .Heel = first.Number("heel"),
            .Sole = first.Number("sole")};
}

Bytes Garment::Package() const
{
    PackageWriter package = Worn ? PackageOf(*Worn) : PackageWriter();
    if (!Worn) {
        package.AddImage("make-up", MakeUp);
        package.AddBlendLayer(Head::Get().Face.Material, "make-up");
    }
    // The heel is written only together with a sole above 0.
    if (Sole > 0)
        package.Definition.SetAttribute("heel", fmt::to_string(Heel)).SetAttribute("shoe", fmt::to_string(Sole));
    return package.Finish();
}

} // namespace Art
