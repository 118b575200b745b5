#pragma once

#include <map>
#include <vector>

/// A grid without bounds that stores only the cells that differ from T's default.
template <class T> class SparseMatrix {
public:
    T GetAt(int row, int column) const
    {
        const auto found = _cells.find({row, column});
        return found == _cells.end() ? T{} : found->second;
    }

    void SetAt(int row, int column, T value)
    {
        if (value == T{})
            RemoveAt(row, column);
        else
            _cells.insert_or_assign({row, column}, std::move(value));
    }

    void RemoveAt(int row, int column) { _cells.erase({row, column}); }

    std::vector<T> GetRowData(int row) const { return Line(&Place::first, row); }
    std::vector<T> GetColumnData(int column) const { return Line(&Place::second, column); }
    int GetRowDataCount(int row) const { return static_cast<int>(GetRowData(row).size()); }
    int GetColumnDataCount(int column) const { return static_cast<int>(GetColumnData(column).size()); }

private:
    using Place = std::pair<int, int>;

    std::vector<T> Line(int Place::* axis, int index) const
    {
        std::vector<T> values;
        for (const auto& [place, value] : _cells) {
            if (place.*axis == index)
                values.push_back(value);
        }
        return values;
    }

    std::map<Place, T> _cells;
};
