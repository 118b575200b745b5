/*
 * Keeps a count per square on several layers and a priority queue of characters for each square.
 * SetUpLayers fills the map of matrices that GetOccupiedMatrix reads, and counting and blocking go
 * through that lookup. RequestSquare and LeaveSquare keep two records in step: the square a
 * character holds, and the ordered requests of that square. NoteStanding passes the change between
 * an empty and a taken queue on to the path finder. Callbacks run inside these calls and may call
 * back into the grid, so the records are written before a newcomer is called.
 */
#include "world/grid/BaseGridSystem.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "kits/grids/TileMatrix.h"
#include "kits/paths/PathFinder.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"
#include "world/grid/CharacterAIException.h"
#include "world/grid/OccupiedBrushSettings.h"

namespace {

// The name is that of the child object searched for the layer's matrix. OccupiedLayer is not
// listed because it uses `OccupiedMatrix` itself.
constexpr std::pair<int, const char*> ExtraLayers[] = {
    {BaseGridSystem::RugLayer, "RugMatrix"},
    {BaseGridSystem::DecorationLayer, "DecorationMatrix"},
    {BaseGridSystem::WallDecorationLayer, "WallDecorationMatrix"},
    {BaseGridSystem::ContainerLayer, "ContainerMatrix"},
    {BaseGridSystem::PersonLayer, "PersonMatrix"},
};

}

Handle<BaseGridSystem> BaseGridSystem::Instance()
{
    return GridSystem::Instance().As<BaseGridSystem>();
}

bool BaseGridSystem::IsSolidCount(int layer, int count)
{
    // 1 is a piece being edited, alone. On the layers that pieces stand on, 4 is a free podium top and 5 the edited
    // piece on one; a podium-type piece holds 6 there, so nothing else goes into it.
    if (layer == DecorationLayer || layer == ContainerLayer)
        return count == 2 || count == 3 || count >= 6;
    // On the other layers a podium's weight blocks like any other: a count of 4 is solid here, but
    // free on the two layers above.
    return count >= 2;
}

void BaseGridSystem::SetUpLayers(const OccupiedBrushSettings& brushes)
{
    if (!OccupiedMatrix)
        throw StateError("The grid {} has no occupancy matrix", GetObject()->Name());
    _matrices[OccupiedLayer] = OccupiedMatrix;
    // A matrix already in the scene is kept. Otherwise the occupancy object is cloned beside the
    // original and renamed, so the new layer starts with the same rows and columns.
    for (const auto& [layer, name] : ExtraLayers) {
        Handle<TileMatrix>& matrix = _matrices[layer];
        if (const auto found = GetTransform()->Find(name))
            matrix = found->GetComponent<TileMatrix>();
        if (!matrix) {
            const auto copy = Instantiate(OccupiedMatrix->GetObject(), OccupiedMatrix->GetTransform()->Parent());
            copy->SetName(name);
            matrix = copy->GetComponent<TileMatrix>();
        }
    }
    // The brushes and the matrices must be in place before the loop below, because SetCount looks
    // both up by layer.
    OccupiedBrushes = brushes.OccupiedBrushes;
    _decorationBrushes = brushes.DecorationBrushes;
    _containerBrushes = brushes.ContainerBrushes;
    for (const auto& [layer, matrix] : _matrices) {
        matrix->BeginBulkEdit();
        for (int x = 0; x < matrix->Rows(); ++x)
            for (int z = 0; z < matrix->Columns(); ++z)
                SetCount(x, z, layer, 0);
        matrix->EndBulkEdit();
    }
    // The counts just painted show only as far as the drawing of occupancy is on.
    SetShowOccupied(ShowOccupied(), OccupiedLayersToShow);
}

// Layer 0 is answered from the field and not from the map, so it works before SetUpLayers has run.
Handle<TileMatrix> BaseGridSystem::GetOccupiedMatrix(int layer) const
{
    if (layer == OccupiedLayer)
        return OccupiedMatrix;
    const auto found = _matrices.find(layer);
    return found == _matrices.end() ? nullptr : found->second;
}

bool BaseGridSystem::IsOccupied(int x, int z, int layer) const
{
    const auto matrix = GetOccupiedMatrix(layer);
    // The base class asks whether the tile is empty, which would not do here: SetCount marks a
    // tile as not empty even at count 0, so every square would seem occupied.
    return !matrix || !matrix->InBounds(x, z) || matrix->IsSolid(x, z);
}

// Layers without a list of their own, such as rugs and persons, share `OccupiedBrushes`.
const BaseGridSystem::Brushes& BaseGridSystem::GetOccupiedBrushes(int layer) const
{
    return layer == DecorationLayer  ? _decorationBrushes
           : layer == ContainerLayer ? _containerBrushes
                                     : OccupiedBrushes;
}

Handle<BoxCollider> BaseGridSystem::Collider() const
{
    return GetComponent<BoxCollider>();
}

bool BaseGridSystem::Contains(Square square) const
{
    return OccupiedMatrix && OccupiedMatrix->InBounds(square.X, square.Z);
}

void BaseGridSystem::RequestSquare(Vector3 position, Character ai, int priority,
                                   std::function<void()> onSquareAvailable)
{
    // The old square is given up before the new one is checked, so a request outside the grid
    // leaves the character with no square at all. Leaving may also run the callback of the next in
    // the old queue.
    if (_occupyPositions.contains(ai))
        LeaveSquare(ai);
    const Square square = GetSquare(position);
    if (!Contains(square))
        return;
    std::vector<AIWrapper>& requests = _queues[square].Requests;
    _occupyPositions[ai] = square;
    // The newcomer goes before the first request of strictly lower priority, so equals keep their
    // order of arrival. With 5, 3, 3 waiting, a 4 lands second and another 3 lands last.
    const auto place =
        std::ranges::find_if(requests, [&](const AIWrapper& other) { return other.Priority < priority; });
    // Read before the insertion, which may invalidate `place`.
    const bool isFirst = place == requests.begin();
    requests.insert(place, {ai, priority, std::move(onSquareAvailable)});
    NoteStanding(_queues[square], position);
    // A callback can run more than once: a higher priority that arrives later takes the front and
    // is called, and when it leaves, the one it pushed back is called again.
    if (isFirst)
        NotifyFirstCharacter(square);
}

void BaseGridSystem::LeaveSquare(Character ai)
{
    const auto recorded = _occupyPositions.find(ai);
    if (recorded == _occupyPositions.end())
        throw CharacterAIException("RequestSquare",
                                   fmt::format("{} cannot dequeue if not in queue.", ai ? ai->Name() : "null"));
    const Square square = recorded->second;
    if (Contains(square)) {
        // The leaver takes its own entry out, wherever it stands; the next one is called only when the first changed.
        std::vector<AIWrapper>& requests = _queues[square].Requests;
        if (const auto own = std::ranges::find(requests, ai, &AIWrapper::AI); own != requests.end()) {
            const bool wasFirst = own == requests.begin();
            requests.erase(own);
            // The empty point is never stored, since an entry was just removed and the queue can
            // only have become free.
            NoteStanding(_queues[square], {});
            if (wasFirst)
                NotifyFirstCharacter(square);
        }
    }
    // Erased by key and not through `recorded`: the callback above may have added characters to
    // the map, which can invalidate the iterator. Until this line the leaver still counts as
    // occupying its square.
    _occupyPositions.erase(ai);
}

// Acts only when the queue turns from empty to taken or back. The point of the character that made
// it taken is kept while others join, and that stored point is the one withdrawn, so each addition
// is matched by a removal with the same value.
void BaseGridSystem::NoteStanding(SquareQueue& queue, Vector3 point)
{
    const bool isTaken = !queue.Requests.empty();
    if (isTaken == queue.Standing.has_value())
        return;
    if (isTaken)
        PathFinder::AddStanding(*(queue.Standing = point));
    else
        PathFinder::RemoveStanding(*std::exchange(queue.Standing, std::nullopt));
}

void BaseGridSystem::OnDestroy()
{
    // The path finder is told through static calls and does not go away with this grid, so points
    // still standing must be withdrawn here.
    for (auto& [square, queue] : _queues)
        if (queue.Standing)
            PathFinder::RemoveStanding(*std::exchange(queue.Standing, std::nullopt));
    BasicGridSystem::OnDestroy();
}

void BaseGridSystem::NotifyFirstCharacter(Square square)
{
    if (!Contains(square))
        return;
    const auto queue = _queues.find(square);
    // A queue stays in the map after its last character has left, so an empty one is as normal as
    // a missing one.
    if (queue == _queues.end() || queue->second.Requests.empty())
        return;
    // A copy: the callback may change the queue.
    const std::function<void()> callback = queue->second.Requests.front().OnSquareAvailable;
    if (callback)
        callback();
}

bool BaseGridSystem::IsSquareEmpty(Vector3 position) const
{
    const Square square = GetSquare(position);
    if (!Contains(square))
        return false;
    const auto queue = _queues.find(square);
    return queue == _queues.end() || queue->second.Requests.empty();
}

// Gathers the centres of squares that are free on layer 0 and have no queue, then picks one. Row
// 3, column 5 gives (3.5, 0, 5.5). With no candidate, or no matrix, it falls back to the centre of
// the first square, whether that is free or not.
Vector3 BaseGridSystem::GetRandomFreePosition() const
{
    std::vector<Vector3> candidates;
    if (OccupiedMatrix)
        for (int row = 0; row < OccupiedMatrix->Rows(); ++row)
            for (int column = 0; column < OccupiedMatrix->Columns(); ++column)
                if (const Vector3 centre{float(row) + 0.5f, 0, float(column) + 0.5f};
                    !IsOccupied(row, column, OccupiedLayer) && IsSquareEmpty(centre))
                    candidates.push_back(centre);
    return candidates.empty() ? Vector3{0.5f, 0, 0.5f} : Random::Shared().Pick(candidates);
}

void BaseGridSystem::LockSquareForWaiting(Vector3 position, Character locker)
{
    const Square square = GetSquare(position);
    if (!Contains(square))
        return;
    SquareQueue& queue = _queues[square];
    // A later lock replaces the earlier locker, and the locker need not be in the queue.
    queue.Locker = std::move(locker);
    queue.IsLocked = true;
}

void BaseGridSystem::ReleaseSquareForWaiting(const Character& ai)
{
    if (!HasLockedForWaiting(ai))
        throw CharacterAIException("ReleaseSquareForWaiting", "Cannot release square that you did not lock.");
    // The square comes from the character's current record, so it must release before it moves to
    // another. The check above has made sure that the record exists.
    _queues[_occupyPositions.at(ai)].IsLocked = false;
}

bool BaseGridSystem::HasLockedForWaiting(const Character& ai) const
{
    const auto recorded = _occupyPositions.find(ai);
    if (recorded == _occupyPositions.end() || !Contains(recorded->second))
        return false;
    const auto queue = _queues.find(recorded->second);
    return queue != _queues.end() && queue->second.Locker == ai;
}

bool BaseGridSystem::IsLockedForWaiting(Vector3 position) const
{
    const Square square = GetSquare(position);
    if (!Contains(square))
        return false;
    const auto queue = _queues.find(square);
    return queue != _queues.end() && queue->second.IsLocked;
}

DESCRIBE(BaseGridSystem)
{
    Base<Vessa::Simulation::BasicGridSystem>();
}
