#pragma once

#include "kits/widgets/drawing/Painter.h"

namespace Ui {

struct StageItem;
class Widget;

/// Draws the widgets of the input camera on its object, in as few batches as their order allows: quads join an
/// earlier batch of their texture when nothing in between overlaps them. It works only after a change.
class StageRenderer : public BatchRenderer {
public:
    Bounds WorldBounds() override;

protected:
    void Prepare(const ::Camera& camera) override;
    Matrix4 Placement() override;

private:
    struct Pile {
        Handle<Texture> Source;
        Handle<Material> CustomMaterial;
        std::vector<BatchVertex> Vertices;
        std::vector<Rect> Areas;
        std::vector<Widget*> Widgets;
        bool Closed = false;
    };

    bool IsCurrent() const;
    void PaintAll(const std::vector<StageItem>& items);
    void Paint(const StageItem& item);
    Pile& PileFor(const Painter::Run& run, const Rect& area);

    Painter _painter;
    std::vector<Pile> _piles;
    std::vector<Handle<Texture>> _textures;
    int _stageVersion = -1;
    int _sheetGeneration = -1;
};

} // namespace Ui
