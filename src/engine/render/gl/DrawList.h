#pragma once

#include "engine/render/BatchRenderer.h"
#include "engine/render/gl/Appearance.h"
#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/MeshBuffers.h"
#include "engine/render/gl/Program.h"
#include "engine/render/gl/Surface.h"
#include "engine/scene/Layers.h"

class Mesh;

/// What one camera draws: gathered from the renderers, sorted, and sent to the driver. It keeps its memory from one
/// use to the next.
class DrawList {
public:
    void Gather(const Camera& camera);
    bool IsEmpty() const { return _items.empty(); }
    /// Into the target that drawing is directed to. `scissor` is none when the camera covers all of it.
    void Draw(const std::optional<Rect>& scissor);
    /// What is drawn first: the opaque things that no draw before them depends on. They come out the same however
    /// they are ordered among the other opaque things, so a picture of them can stand in for drawing them again
    /// while the key stays the same.
    void DrawStill(const std::optional<Rect>& scissor);
    /// Whether a part of what stands still depends on order, and can be drawn after DrawStill to be kept with it: the
    /// blob shadows that stand still, which a draw that moves comes before.
    bool HasStillOver() const { return _stillShadowItem.has_value(); }
    /// That part, after DrawStill.
    void DrawStillOver(const std::optional<Rect>& scissor);
    /// The pixels of the target, in a few rectangles, that a shadow which moves, or a draw which moves and comes before
    /// the shadows, may reach: there the picture must be that of DrawStill alone, for DrawMoving to draw every shadow
    /// there again in its order.
    std::span<const Rect> UnderStillOver() const { return _underStillOver; }
    /// The rest, in the order of the queues; `overStillOver` when DrawStillOver has drawn its part, and the picture
    /// under UnderStillOver is that of DrawStill.
    void DrawMoving(const std::optional<Rect>& scissor, bool overStillOver = false);
    /// Whether any draw writes depths. A camera whose draws write none, over depths that it clears, would see every
    /// draw pass the depths' test: it may draw without depths, and leave them uncleared.
    bool WritesDepths() const;
    /// Whether every draw lays its colour over what lies under it by its alpha (Appearance::LaysOver).
    bool LaysOver() const;
    /// Into `into`, the pixels of the target that each draw may reach but for the rounding of its edges: each quad's,
    /// of a batch or of the shadows, or the draw's.
    void AddReaches(std::vector<Rect>& into) const;
    /// While off, the draws neither test nor write depths, whatever their materials say.
    void UseDepths(bool on) { _usesDepths = on; }
    /// Both, only within these pixels of the target.
    void DrawWithin(const Rect& pixels);
    /// The same whenever DrawStill would draw the same pixels and depths, but for one chance in 2^64.
    std::uint64_t StillKey() const { return _stillKey; }
    /// The same for DrawStill and then DrawStillOver.
    std::uint64_t StillOverKey() const { return _stillOverKey; }

    /// The draws that DrawMoving makes, or with `still` those of Draw.
    std::span<const DrawnArea> Draws(bool still);
    /// Those of Draws(false) that DrawMoving makes over DrawStillOver's part: all but the shadows that it drew.
    std::span<const DrawnArea> DrawsOverStill();
    /// Into the key of each square of the target that a draw may reach, in the order of drawing, a key of that draw,
    /// or of each quad of a batch: the same whenever it would leave the same pixels there, given the same ones under
    /// it.
    void AddKeys(TileKeys& keys);
    /// The layers of the renderers that the last Gather asked for their draws.
    LayerMask GatheredLayers() const { return _layers; }
    /// See Camera::LeaveOutWhatFloorsHide.
    static void LeaveOutHidden(bool on);
    /// The part of `area`, in pixels of the target, that the floors among the still draws may leave bare: the rows
    /// above those that one of them covers from side to side. Whatever a draw before the floors left under such rows,
    /// the floor or a nearer draw that hides what lies under it takes each of their pixels.
    Rect LeftBare(const Rect& area) const;

    /// The rest is for Renderer::Submit.
    const Camera& Viewer() const { return *_camera; }
    bool Sees(const Bounds& bounds) const { return _frustum.Touches(bounds); }
    /// `bones` must stay as they are until the list is drawn; with them, `model` plays no part.
    void AddMesh(const Renderer& renderer, Mesh& mesh, const Matrix4& model, const Bounds& bounds,
                 std::span<const Vector4> bones = {});
    /// `vertices` are all that `buffers` hold.
    void AddBatch(const Renderer& renderer, const Batch& batch, MeshBuffers& buffers,
                  std::span<const BatchVertex> vertices, const Matrix4& model);
    /// All blob shadows are drawn in one call; but for DrawStillOver, which draws those that stand still.
    void AddShadow(std::span<const BatchVertex, 4> corners, bool moves);

private:
    enum class DrawsOf { All, Moving, OverStill };

    struct Item {
        Appearance Look;
        MeshBuffers* Buffers;
        MeshBuffers::Range Range;
        Matrix4 Model;
        std::span<const Vector4> Bones = {};
        std::optional<Rect> Clip = {};
        bool Moves = false;
        /// In the world; none for what may lie anywhere in the view.
        std::optional<Bounds> Extent = {};
        /// The pixels of the target that it may reach, where they are known more closely than by its extent: a
        /// skinned mesh's, from where its bones place its vertices.
        std::optional<Rect> Pixels = {};
        /// Quads in the world, each with a place of its own among the draws, such as the blob shadows.
        std::span<const BatchVertex> Quads = {};
        /// A batch's quads, in the space of its model.
        std::span<const BatchVertex> Vertices = {};
        /// What the draw covers whole wherever it is seen from above, in the space of its model.
        std::optional<CoveredFloor> Floor = {};
        /// A rigid mesh's triangles in runs, each with its box in the space of its model (MeshBuffers::Runs).
        std::span<const TriangleRun> Runs = {};
    };

    struct PlacedFloor {
        Matrix4 Model;
        CoveredFloor Area;
    };

    /// A floor's rectangle at one height as seen, in pixels of the target, cut by the near and far planes: a convex
    /// outline running clockwise.
    struct Outline {
        std::array<Vector2, 8> Corners{};
        /// Of the side from each corner to the next.
        std::array<double, 8> Lengths{};
        int Count = 0;

        /// Whether the point lies within it by `margin` pixels and more.
        bool HoldsWell(Vector2 point, double margin) const;
    };

    /// A floor as FindHidden looks through it.
    struct SeenFloor {
        /// From the world to the space of the floor's model.
        Matrix4 FromWorld;
        const CoveredFloor* Area;
        /// The eye, in that space, and how far it lies above the floor's lowest height.
        Vector3 Eye;
        float EyeAbove;
        Outline AtLow;
        Outline AtHigh;
    };

    /// A floor that some of an item may lie below, and the way from the item's model into the floor's.
    struct UnderFloor {
        const SeenFloor* Floor;
        Matrix4 ToFloor;
    };

    /// Of a still item whose runs are drawn in part, where its ranges start in _shown and how many there are;
    /// `Whole` for an item drawn whole.
    struct Shown {
        unsigned First = 0;
        unsigned Count = Whole;
    };
    static constexpr unsigned Whole = ~0u;

    struct Place {
        int Queue;
        unsigned Order;
        unsigned Index;
        bool Still = false;

        auto operator<=>(const Place&) const = default;
    };

    std::span<const DrawnArea> Draws(DrawsOf which);
    /// The pixels that the item may reach but for the rounding of its edges: those of its extent, or of its quads.
    Rect Reach(const Item& item) const;
    void DrawPlaces(std::span<const Place> places, const std::optional<Rect>& scissor,
                    const std::optional<Rect>& within = std::nullopt, bool overStillOver = false);
    /// `range`, where given, is the part of the item's to draw.
    void DrawItem(const Item& item, const std::optional<Rect>& clip, const Appearance*& applied, Program*& program,
                  std::optional<MeshBuffers::Range> range = std::nullopt);
    void FindStill();
    /// Fills _shownAt and _shown: the runs of the still rigid meshes that no still floor hides from the eye.
    void FindHidden();
    /// Whether the run of that item lies wholly below the floor and within its outline as the eye sees it, with its
    /// depths beyond the floor's by more than the driver's rounding, so that the floor takes each pixel it would draw.
    bool Hides(const SeenFloor& floor, const Matrix4& toFloor, const Matrix4& toClip, const TriangleRun& run) const;
    /// The item as DrawPlaces draws it: its runs that no floor hides, or all of it.
    void DrawShown(const Place& place, const Item& item, const std::optional<Rect>& clip, const Appearance*& applied,
                   Program*& program);
    /// Sets aside the shadows that DrawStillOver draws, and finds where DrawMoving draws them all again, given in
    /// _reachedBefore the pixels that the draws which move before them may reach.
    void SplitShadows();
    const Shader* Choose(const Shader* own) const;
    unsigned FarToNear(Vector3 point) const;
    void Add(const Item& item, int queue, unsigned order);
    void AddShadows();
    /// The picture that a draw of quads with that look shows, where its squares are keyed apart
    /// (RenderTexture::SquareSerials), sampled where each pixel's uv falls, and nowhere else; else none.
    static const RenderTexture* KeyedBySquares(const Appearance& look);
    /// Mixes the serial of each square of `picture` into the squares of the target where the quad of those corners,
    /// of `item` and reaching `reach`, shows it.
    void AddPictureKeys(const RenderTexture& picture, const Item& item, std::span<const BatchVertex> corners,
                        const Rect& reach, TileKeys& keys) const;
    Rect ToPixels(Rect clip, const Matrix4& model) const;
    Rect ToPixels(const std::optional<Bounds>& extent, const std::optional<Rect>& clip) const;
    /// Its Pixels, or those of its extent, within its clip.
    Rect ToPixels(const Item& item) const;
    /// The pixels that a mesh placed by `bones` may reach, but for the rounding of its edges; none when a vertex may
    /// lie behind the eye.
    std::optional<Rect> ToPixels(const Mesh& mesh, std::span<const Vector4> bones) const;
    /// Where the view places the point on the target, whose pixels the camera's are (`Camera::PixelRect`, asked once
    /// for all the points of a box); none behind the eye, where it projects nowhere sensible.
    std::optional<Vector2> ToPixel(Vector3 point, const Rect& pixels) const;
    /// The same of a point as the view has placed it.
    static std::optional<Vector2> ToPixel(Vector4 seen, const Rect& pixels);
    /// The top of the rows from the bottom of `area` whose every pixel lies well within the floor as seen; its
    /// bottom when the floor does not reach across them, or is seen from below.
    float CoveredUpTo(const PlacedFloor& floor, const Rect& area) const;
    /// The same, of the floor's rectangle laid at that height.
    float CoveredUpTo(const PlacedFloor& floor, float height, const Rect& area) const;
    /// The floor's rectangle laid at that height, as seen; none when it is seen from below or edge on, or not at all.
    std::optional<Outline> SeenOutline(const PlacedFloor& floor, float height) const;

    const Camera* _camera = nullptr;
    ViewConstants _view;
    Frustum _frustum;
    Vector4 _depthRow;
    std::vector<Item> _items;
    std::vector<Place> _places;
    /// The places that move, set aside while the still ones go first; kept, so that a frame allocates nothing.
    std::vector<Place> _moving;
    std::size_t _stillCount = 0;
    std::uint64_t _stillKey = 0;
    std::uint64_t _stillOverKey = 0;
    std::vector<DrawnArea> _draws;
    /// Which of them _draws holds, of this gathering.
    std::optional<DrawsOf> _drawsOf;
    LayerMask _layers;
    bool _usesDepths = true;
    std::vector<PlacedFloor> _floors;
    /// For FindHidden, once the first still item with runs is drawn after a gathering.
    bool _hiddenFound = false;
    Vector3 _eye;
    /// How far apart two depths lie in the window's range, for each unit of 1 / w between them.
    float _depthScale = 0;
    std::vector<SeenFloor> _seenFloors;
    std::vector<UnderFloor> _underFloors;
    std::vector<Shown> _shownAt;
    std::vector<MeshBuffers::Range> _shown;
    std::vector<BatchVertex> _shadowVertices;
    /// For each shadow, whether it moves.
    std::vector<bool> _shadowMoves;
    MeshBuffers _shadows;
    std::optional<unsigned> _shadowItem;
    /// See HasStillOver: the shadows that stand still, and where all of them are drawn again over what moves.
    std::optional<unsigned> _stillShadowItem;
    std::vector<BatchVertex> _stillShadowVertices;
    MeshBuffers _stillShadows;
    std::vector<Rect> _underStillOver;
    /// The shadows that reach each of those pixels' rectangles, in their order.
    std::vector<BatchVertex> _shadowsAgainVertices;
    std::vector<MeshBuffers::Range> _shadowsAgainRanges;
    MeshBuffers _shadowsAgain;
    /// For DrawWithin, once it is first called after a gathering: the pixels that each item may reach but for the
    /// rounding of its edges, by its index.
    std::vector<Rect> _reaches;
    /// The same of each quad of a batch or of the shadows, from the place in it that each item's first quad takes;
    /// NoQuads for an item of no quads.
    static constexpr std::size_t NoQuads = ~std::size_t(0);
    std::vector<Rect> _quadReaches;
    std::vector<std::size_t> _quadReachesAt;
    bool _reachesFound = false;
    /// For FindStill and SplitShadows, kept so that a frame allocates nothing.
    std::vector<Rect> _reachedBefore;
    std::vector<Rect> _shadowPixels;
    std::vector<unsigned char> _squares;
};
