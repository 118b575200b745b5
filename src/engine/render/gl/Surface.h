#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlName.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class RenderTexture;

/// A key for each square of a picture, of all that was drawn there, in the order it was drawn: while a square's key
/// stays the same, so do its pixels, given the same picture under them.
class TileKeys {
public:
    /// For a picture of that size, every key the same.
    void Reset(int width, int height);
    /// Mixes `key` into the key of every square.
    void AddEverywhere(std::uint64_t key);
    /// Mixes `key` into the key of each square that a draw within `pixels`, but for the rounding of its edges, may
    /// reach.
    void Add(const Rect& pixels, std::uint64_t key);

    const std::vector<std::uint64_t>& Keys() const { return _keys; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint64_t> _keys;
};

/// One draw, by a key that is the same whenever it would draw the same pixels, and the pixels of the target that it
/// may touch.
struct DrawnArea {
    std::uint64_t Key;
    Rect Pixels;
    /// For a draw of one flat quad, such as a shadow, its corners in pixels of the target, in their order round it:
    /// it touches only pixels within them, but for the rounding of its edges, where its box may hold twice as many.
    std::optional<std::array<Vector2, 4>> Corners = std::nullopt;
};

/// The buffers behind the screen or a render texture. A multisampled surface has two sets, so that widgets can be
/// drawn cheaply over a smooth world; the picture follows from one set to the other, the depths do not. On a software
/// driver the smooth set has one sample and shares the plain set's depths, and the picture's edges are softened on its
/// way to the plain set.
class Surface {
public:
    /// A draw lands within the box of its corners but for the rounding of its edges to pixels.
    static constexpr float RasterReach = 2;
    /// The side in pixels of the squares that TileKeys keys, and that ChangedSquares tells.
    static constexpr int SquareSide = 32;

    Surface(int width, int height, bool alpha, bool depth, int samples);

    /// That of the target, or the screen's for null.
    static Surface& ToDrawOn(RenderTexture* target);

    Rect Area() const { return {0, 0, float(_width), float(_height)}; }

    /// Directs drawing here. `keepPicture` is false when the caller is about to cover all of it; `base`, where the
    /// caller knows it, is what it will note as the base of what it draws (see NoteDrawn). With `clearsDepths` the
    /// caller clears all the depths before it draws, so that the surface clears none that it was to clear: over the
    /// picture, or as a camera that covers it with ClearForDraws.
    void BindForDrawing(bool multisampled, bool keepPicture, std::optional<std::uint64_t> base = std::nullopt,
                        bool clearsDepths = false);
    /// For a caller that bound with `clearsDepths` and then drew without depths, clearing none: they still hold what
    /// they held, and are cleared before anything uses them.
    void LeftDepthsUncleared();
    /// Brings the picture into ColorTexture. This changes what drawing is directed to.
    void Resolve();
    /// How often Resolve has brought a picture into ColorTexture.
    unsigned Resolves() const { return _resolves; }
    /// After the last Resolve that brought a picture: the squares of SquareSide pixels, by rows from the lowest,
    /// outside which the picture it brought is the one that the Resolve before it brought, pixel for pixel, as where
    /// its softening took the rest of the picture from the last one; none when it may have changed anywhere.
    std::optional<std::span<const unsigned char>> ChangedSquares() const
    {
        return _changedKnown ? std::optional(std::span<const unsigned char>(_changedTiles)) : std::nullopt;
    }
    /// The plain picture, to be read or written as a texture.
    unsigned ColorTexture();
    Image Read(int x, int y, int width, int height);
    /// Puts the picture into the window's buffer, unless it was drawn there, for the swap that follows at once.
    void CopyToWindow();

    /// For the screen's surface in a window, for the cameras of one frame: while on, a picture that is to be left
    /// sharp, as while the camera is dragged, is drawn straight into the window's buffer, with the window's depths,
    /// and needs no copy there; what is drawn after it goes there too. Only a frame whose first camera starts the
    /// picture, and whose cameras with multisampling all come before those without, may be drawn so: a picture in the
    /// window is brought back without its depths.
    void AllowWindow(bool on) { _windowAllowed = on; }
    /// For the screen's surface in a window, for the cameras of one frame: `held` while the player holds the camera in
    /// its motion, as in a drag. A frame of it in which the camera stands still, as when the hand pauses with the
    /// button down, is then one of the motion while the camera moved in the frame before or last moved within
    /// HeldStill: left sharp, and drawn straight into the window as the frames that move. The first frame that stands
    /// still once the hold has ended, or beyond that, is softened whole. The frame straight after a move counts as held
    /// however long the move's frame took, so that a slow frame does not end the motion by itself.
    void HoldMotion(bool held);
    /// A pause of the hand shorter than this is no rest to the eye, which takes a picture's change over about a tenth
    /// of a second: under load, when the frames come 30 to 40 a second, that is three or four frames without a move.
    static constexpr std::chrono::milliseconds HeldStill{100};
    /// Whether the last frame was drawn into the window and shown there, so that the plain picture lacks it and the
    /// window's buffer no longer holds it: a reader must have it drawn again. Drawing into the plain set makes it the
    /// last frame again.
    bool IsBehindWindow() const { return _plainIsBehind && !_pictureIsInWindow; }
    /// Whether the picture drawn last is in the window's buffer, not yet shown.
    bool IsInWindow() const { return _pictureIsInWindow; }

    /// Whether the set that drawing is directed to can be kept and brought back: it has depths and one sample, and
    /// the driver is one that pays more for drawing pixels again than for copying them.
    bool CanKeep() const;
    /// For every surface; on at first.
    static void SetKeeping(bool on);
    static bool IsKeeping();
    /// Brings back the picture and depths that Keep kept under this key; false, changing nothing, when there are none.
    /// Where the picture is drawn with its edges softened, and nothing but DrewOverKept's draws has changed it since it
    /// was last brought back, only their pixels are.
    bool Restore(std::uint64_t key);
    /// Offers the picture and depths that drawing has left as those that `key` stands for. They are kept when the
    /// same key was offered or brought back last, or when that key had been before it: a picture that changes every
    /// frame costs no memory and no copy, but for the first once a picture that held.
    void Keep(std::uint64_t key);
    /// Whether Keep(key) would keep the picture, were it offered now.
    bool WillKeep(std::uint64_t key) const;
    /// For a kept picture drawn in two parts, before the second: keeps the picture that drawing has left, without its
    /// depths, as what lies under the second part of the picture that `key` stands for, then offered to Keep.
    void KeepUnder(std::uint64_t key);
    /// Whether KeepUnder kept what lies under the second part of the picture that `key` stands for.
    bool HoldsUnder(std::uint64_t key) const { return _keptUnder.Exists() && _keptUnderKey == key; }
    /// Once that picture is brought back, or kept: brings back what lies under its second part within `pixels`.
    void RestoreUnder(std::span<const Rect> pixels);
    /// For the camera that restored or kept the picture, once it has drawn over it: all that it drew since, and the
    /// pixels of RestoreUnder.
    void DrewOverKept(std::span<const DrawnArea> draws, std::span<const Rect> under = {});
    /// Joins the squares that DrewOverKept takes draws within `pixels` to reach, on a surface of `width` x `height`,
    /// into a few rectangles; `squares` is room for the work.
    static void JoinReached(std::span<const Rect> pixels, int width, int height, std::vector<unsigned char>& squares,
                            std::vector<Rect>& into);

    /// Whether drawing directed here with `multisampled` lands in a picture whose edges the resolve softens.
    bool SoftensEdges(bool multisampled) const { return multisampled && _filteredColor.Exists(); }
    /// For a camera that covers the picture with a clear of `color` and then makes `draws` into it, its drawing
    /// directed here by BindForDrawing with multisampling: clears the picture and its depths. Where the set drawn on
    /// still holds the last such clear everywhere but in the squares that the draws after it and the softening's
    /// marks in the depths may have reached, as when the same camera drew into it last and nothing else has since,
    /// only those squares are cleared: the rest is clear already. Else, as for a picture whose edges the resolve does
    /// not soften, the whole picture is. The caller, which so clears the depths, binds with `clearsDepths`.
    void ClearForDraws(Color color, std::span<const DrawnArea> draws);
    /// Clears every such picture whole, as a picture to compare the clear in squares with.
    void ClearAlwaysWhole() { _clearsInSquares = false; }
    /// For a picture drawn aside to be compared with `drawn` (see RenderTexture::DrawAside): takes up the motion that
    /// `drawn` had before the picture it holds was begun, so that the same drawing is left sharp, or softened, in both.
    void FollowMotion(const Surface& drawn);
    /// For a camera that drew into such a picture: `base` stands for all that its draws rest on (the picture it
    /// started from, its clearing, where it stands), and `draws` are the rest. While the bases stay as they were at the
    /// last resolve, the next one softens only around the draws that differ, and takes the rest of the picture from the
    /// last one it softened.
    void NoteDrawn(std::uint64_t base, std::span<const DrawnArea> draws);
    /// For a camera that drew into such a picture, after NoteDrawn: `clear` when it started by clearing all of the
    /// picture to that colour, `filled` what else it covered whole (its own clearing, or the picture it brought back),
    /// and `draws` all that it drew. While everything drawn into the picture since such a clear is noted so, the next
    /// resolve that softens the whole picture clears what no draw reached and softens only the rest: the same pixels,
    /// for less where the picture has gaps.
    void NoteReached(std::optional<Color> clear, std::optional<Rect> filled, std::span<const DrawnArea> draws);
    /// Whether the picture drawn since the last resolve rests on a clear noted by NoteReached, so that every camera
    /// that draws into it next must note what it reached too.
    bool RestsOnClear() const { return _clearedTo.has_value(); }
    /// Whether the last resolve left the picture's edges sharp, as while the camera moves: a frame that would draw the
    /// same again is still to be drawn, and softened.
    bool LeftSharp() const { return _leftSharp; }
    /// For a frame that was not drawn, since it would have looked as the last: the next change is no second one
    /// running, and its frame is softened.
    void StoodStill() { _lastNoted = _baseMoved = false; }
    /// Softens every frame at rest whole, as a picture to compare the softening in parts with: it leaves out none of
    /// the squares that a frame in parts would find unchanged.
    void SoftenAlwaysWhole() { _softensInParts = false; }

    /// For the screen, before the cameras that draw last, over the softened picture and without multisampling (the
    /// widgets): the keys that they are to note, square by square, all that they draw (see Camera::AddKeysOver).
    TileKeys& StartOver();
    /// Once they have noted it, `keyed` when all of them could; then drawing whole or in parts (the switch is for a
    /// test). Between this and EndOver, the plain picture is drawn on by those cameras alone. Where the last frame was
    /// planned so, and the plain picture still holds it, the resolve that precedes them brings back from the softened
    /// picture only the squares in which it or their keys changed, for them to draw in alone (PartsOver). With
    /// `onClear` no camera draws before them on the picture, which rests on a clear that the caller makes where they
    /// are to draw, and the squares are those in which their keys changed since the last frame planned so, found at
    /// once.
    void PlanOver(bool keyed, bool inParts = true, bool onClear = false);
    /// While they draw: where they are to draw, a few rectangles; none for everywhere.
    std::optional<std::span<const Rect>> PartsOver() const;
    /// After them, or after the cameras of a frame not planned so; `drawn` when each drew all that it was to.
    void EndOver(bool drawn);
    /// How many squares the last frame planned so drew in; none for the whole picture.
    std::optional<int> SquaresDrawnOver() const { return _squaresOver; }

    /// For a camera drawn last over a picture left sharp, as while the camera is dragged, whose draws lay their colours
    /// over what lies under them by their alpha (see DrawList::LaysOver) and write nothing else: its draws are drawn
    /// into a clear picture of their own, where alpha adds up as coverage, once they stay as they were from one frame
    /// to the next, and that picture is laid over the frames that follow with one blend, in the squares of a few
    /// pixels that the draws reach. Where the key of a square (see TileKeys) differs from the picture's, the draws are
    /// made straight in it. A laid pixel differs from one drawn straight by a rounding of the blends, as only a frame
    /// in motion may. `owner` tells the cameras apart, each with a picture of its own. Starts a camera's frame: the
    /// keys that it is to note, square by square, all that it draws.
    TileKeys& StartLaying(int owner);
    /// Once it has noted them, with `reach` the pixels of the target that its draws may reach but for the rounding of
    /// their edges: whether the camera is to draw them into its picture now, the keys having held since the last
    /// frame where they no longer hold the picture's; drawing is then directed there until EndKeepingLaid.
    bool KeepsLaid(std::span<const Rect> reach);
    /// Once it has drawn there: directs drawing back to where it was.
    void EndKeepingLaid();
    /// Lays the camera's picture over what drawing is directed to where the keys still hold it, and gives the few
    /// rectangles where the camera is to draw straight; none, laying nothing, when it holds no picture for them, and
    /// the camera draws straight everywhere.
    std::optional<std::span<const Rect>> LayKept();
    /// Lays a clear picture over a few pixels of the window, which leaves them as they are, so that the driver has the
    /// laying compiled before the first frame in motion, whose widgets would otherwise wait for it: for a screen with
    /// time to spare, as a start-up's fades. Drawing then goes to the window.
    void PrepareLaying();

private:
    struct Buffers {
        GlFramebuffer Frame;
        GlRenderbuffer Depth;
    };

    void Attach(GlRenderbuffer& buffer, unsigned attachment, unsigned format, int samples);
    void Copy(unsigned from, unsigned to, unsigned buffers);
    void Copy(unsigned from, unsigned to, unsigned buffers, const Rect& pixels);
    /// Gives the smooth set depths of its own, so that softening, which uses the plain set's, leaves them as drawn.
    void SeparateSmoothDepths();
    /// The picture drawn on is now the kept one.
    void StartOverKept();
    /// With `sharp`, the picture was drawn straight into the plain set.
    void SoftenEdges(bool sharp);
    /// Into the plain set: the picture softened, where it rests on `clearedTo` only where its draws reached.
    void SoftenWhole(std::optional<Color> clearedTo);
    /// Gives the plain picture `color` everywhere but in the squares of `_reachedTiles`, clearing only what it does not
    /// hold already.
    void ClearPlainAround(Color color);
    /// Clears the plain set's depths if the last softening left them to be cleared.
    void ClearPlainDepths();
    /// Before anything is drawn over the plain picture: brings the last softened picture up to the squares that were
    /// softened again straight into the plain one.
    void CatchUpSoftened();
    /// Where the draws noted since the last resolve differ from those noted before it, in a few rectangles.
    void FindChanges();
    /// Of the squares that FindChanges found, keeps only those within the softening's reach of a pixel of the picture
    /// as drawn that differs from the last frame's, read back from the driver; the first frame that softens in parts
    /// reads the whole picture, and keeps them all.
    void KeepChangedPixels();
    /// Whether a picture that starts with a camera's draws on `base` will be left sharp: what it rests on moved at
    /// the last resolve, and that camera's part of it moves again.
    bool StaysSharp(std::uint64_t base) const;
    /// Directs drawing to the window's buffer, with the picture there.
    void BindWindow();
    /// The plain picture changed otherwise than planned over the last frame: the next frame's widgets draw whole, and
    /// the window takes the whole picture.
    void ForgetOver();
    /// In the resolve before the widgets of a planned frame: whether they may draw in parts, and if so the squares to
    /// draw in, brought back from the softened picture.
    void FindPartsOver();
    /// Takes the picture drawn into the window's buffer, not yet shown, into the plain set.
    void BringFromWindow();

    int _width;
    int _height;
    GlTexture _color;
    Buffers _plain;
    GlRenderbuffer _smoothColor;
    GlTexture _filteredColor;
    Buffers _smooth;
    bool _pictureIsInSmooth = false;
    /// Whether the picture drawn since the last resolve went straight into the plain set, for the smooth one, while its
    /// base was moving.
    bool _pictureIsSharp = false;
    bool _hasDepth;
    unsigned _colorFormat = 0;
    /// See AllowWindow. Whether the picture drawn since the last resolve, or resolved and not yet shown, is in the
    /// window's buffer; whether the window's depths are to be cleared before anything uses them there; whether the
    /// last frame shown was drawn in the window.
    bool _windowAllowed = false;
    bool _pictureIsInWindow = false;
    bool _windowDepthsToClear = false;
    bool _plainIsBehind = false;
    GlRenderbuffer _keptColor;
    Buffers _kept;
    std::uint64_t _keptKey = 0;
    /// See KeepUnder.
    GlRenderbuffer _keptUnderColor;
    GlFramebuffer _keptUnder;
    std::uint64_t _keptUnderKey = 0;
    std::uint64_t _offeredKey = 0;
    /// Whether the last offer was of the key offered before it.
    bool _offeredAgain = false;
    /// How often drawing has been directed to the smooth set, and how often it had been when that set last held the
    /// kept picture; then the squares of it that were drawn over since, once noted.
    unsigned _smoothBinds = 0;
    std::optional<unsigned> _keptInSmoothAt;
    bool _overKeptNoted = false;
    std::vector<unsigned char> _overKeptTiles;
    std::vector<Rect> _overKept;

    /// The last softened picture, while it is that of the last resolve.
    GlRenderbuffer _softenedColor;
    GlFramebuffer _softened;
    bool _softenedIsLast = false;
    bool _softensInParts = true;
    /// Whether the plain picture is still the last softened one, nothing having been drawn on it since.
    bool _plainIsSoftened = false;
    /// While it is, squares softened again go straight into it, and the last softened picture lags behind in these.
    bool _softenedLags = false;
    /// The plain picture and the last softened one without depths, for the squares softened again in one pass.
    GlFramebuffer _plainPicture;
    GlFramebuffer _softenedPicture;
    std::vector<unsigned char> _laggingTiles;
    /// For the copy into the window: the plain picture as read, turned over into the window's order of rows and
    /// channels, and the texture that takes it back to the driver.
    std::vector<std::uint32_t> _turnedRows;
    GlTexture _turnedColor;
    GlFramebuffer _turned;
    /// Whether the texture holds the picture as last copied into the window; the squares in which the plain picture
    /// may have changed since, or all of them, and the rectangles made of them.
    bool _turnedHeld = false;
    bool _changedSinceShownWhole = true;
    std::vector<unsigned char> _changedSinceShown;
    std::vector<Rect> _toTurn;
    std::vector<std::uint32_t> _readRows;
    /// See PlanOver: the keys of this frame's widgets and of the last frame's; whether a plan is under way, and
    /// whether all its cameras noted their keys; whether the plain picture holds the last planned frame, softened
    /// picture and widgets, as the last softened picture and `_lastOverKeys` make it; the squares and rectangles that
    /// this frame's widgets draw in, once found.
    TileKeys _overKeys;
    TileKeys _lastOverKeys;
    bool _overPlanned = false;
    bool _overKeyed = false;
    bool _overInParts = true;
    bool _overHeld = false;
    /// Whether the plan under way rests on a clear, and whether the one that the plain picture holds did.
    bool _overOnClear = false;
    bool _overHeldOnClear = false;
    bool _overFound = false;
    bool _overParts = false;
    std::optional<int> _squaresOver;
    std::vector<unsigned char> _overTiles;
    std::vector<Rect> _overRects;
    std::vector<Rect> _lagging;
    /// See StartLaying: for each camera that draws so, when it last did, its picture, whether it holds one and the keys
    /// of its squares, the small squares where it is laid; the keys of this frame and the last. The camera whose frame
    /// it is, and where drawing goes back once its picture is drawn.
    struct Laid {
        int Owner = 0;
        unsigned Used = 0;
        GlTexture Color;
        GlFramebuffer Frame;
        bool Held = false;
        TileKeys Keys;
        std::vector<unsigned char> Squares;
        TileKeys Now;
        TileKeys Last;
    };
    std::vector<Laid> _laid;
    unsigned _laidUses = 0;
    Laid* _laying = nullptr;
    int _laidBack = 0;
    std::vector<unsigned char> _laidTiles;
    std::vector<unsigned char> _laidSquares;
    std::vector<Rect> _laidAreas;
    std::vector<Rect> _laidStraight;
    /// Whether the plain set's depths are to be cleared before anything uses them. The softening leaves them so, and
    /// most frames nothing reads them before the next softening.
    bool _plainDepthsToClear = false;
    /// While nothing but the softening of a picture that rests on a clear has drawn on the plain picture: the colour
    /// of that clear, which the plain picture holds everywhere but in the squares that the softening drew.
    std::optional<Color> _plainRestsOn;
    std::vector<unsigned char> _plainDrawnTiles;
    std::vector<unsigned char> _tilesToClear;
    std::vector<Rect> _toClear;
    /// What was drawn since the last resolve, and before it; the base that the first camera noted, of each.
    std::uint64_t _base = 0;
    std::uint64_t _lastBase = 0;
    std::uint64_t _firstBase = 0;
    std::uint64_t _lastFirstBase = 0;
    /// Whether the last resolve's base was that of the one before it; whether it was noted at all, and whether it
    /// differed from a noted one before it.
    bool _baseHeld = false;
    bool _lastNoted = false;
    bool _baseMoved = false;
    bool _leftSharp = false;
    /// See HoldMotion: whether this frame's picture is left sharp should its base stand still; when a base last moved,
    /// and whether it was in the last frame noted.
    bool _stillHeld = false;
    std::chrono::steady_clock::time_point _movedAt;
    bool _movedLast = false;
    bool _noted = false;
    std::vector<DrawnArea> _drawn;
    std::vector<DrawnArea> _lastDrawn;
    /// The colour that the picture drawn since the last resolve rests on, while all drawing into it has been noted;
    /// how often drawing had been directed to the smooth set when it last was; the squares that the draws reached,
    /// widened by the softening's reach, and the rectangles made of them.
    std::optional<Color> _clearedTo;
    unsigned _reachedAt = 0;
    std::vector<unsigned char> _reachedTiles;
    std::vector<Rect> _reached;
    /// Squares of the picture where the softened picture changed; the smaller squares that must be softened again,
    /// and the rectangles made of them.
    std::vector<unsigned char> _changedTiles;
    std::vector<unsigned char> _changedPixels;
    /// See Resolves and ChangedSquares.
    unsigned _resolves = 0;
    bool _changedKnown = false;
    std::vector<Rect> _changes;
    /// The picture as drawn, before its edges were softened, as last read back: while held, it is the last frame's
    /// wherever the draws noted since could change it (see FindChanges). What was read, and the smaller squares within
    /// the softening's reach of a pixel that changed.
    std::vector<std::uint32_t> _sharpSeen;
    bool _sharpSeenHeld = false;
    std::vector<std::uint32_t> _sharpRead;
    std::vector<unsigned char> _sharpChanged;
    /// See ClearForDraws: the colour that the smooth set holds, its depths cleared, but in the squares of
    /// `_smoothDrawnTiles`, while that is known; how often drawing had been directed here when it was cleared so, of
    /// which `_binds` keeps the count, with any other drawing into either set.
    std::optional<Color> _smoothRestsOn;
    std::vector<unsigned char> _smoothDrawnTiles;
    unsigned _smoothClearedAt = 0;
    unsigned _binds = 0;
    bool _clearsInSquares = true;
    std::vector<Rect> _smoothToClear;
    /// See FollowMotion: what decides whether the next picture is left sharp, as it stood before the last was begun.
    struct Motion {
        std::uint64_t LastBase = 0;
        std::uint64_t LastFirstBase = 0;
        bool BaseHeld = false;
        bool LastNoted = false;
        bool BaseMoved = false;
        bool MovedLast = false;
        std::chrono::steady_clock::time_point MovedAt;
    };
    Motion _motionAtStart;
};
