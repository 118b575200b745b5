#pragma once

#include "runtime/OrderedMap.h"

#include <vector>

/// A grid without bounds that stores only the cells that differ from T's default. Rows, and the cells of a row, keep
/// the order in which they were first set; a row goes with its last cell.
template <class T> class SparseMatrix {
public:
    T GetAt(int row, int column) const
    {
        const auto cells = _rows.find(row);
        return cells == _rows.end() ? T{} : cells->second.ValueOr(column, T{});
    }

    void SetAt(int row, int column, T value)
    {
        if (value == T{})
            RemoveAt(row, column);
        else
            _rows[row].insert_or_assign(column, std::move(value));
    }

    void RemoveAt(int row, int column)
    {
        const auto cells = _rows.find(row);
        if (cells == _rows.end())
            return;
        cells->second.erase(column);
        if (cells->second.empty())
            _rows.erase(row);
    }

    std::vector<T> GetRowData(int row) const
    {
        const auto cells = _rows.find(row);
        return cells == _rows.end() ? std::vector<T>{} : cells->second.Values();
    }

    std::vector<T> GetColumnData(int column) const
    {
        std::vector<T> values;
        for (const auto& [row, cells] : _rows)
            if (const auto cell = cells.find(column); cell != cells.end())
                values.push_back(cell->second);
        return values;
    }

    int GetRowDataCount(int row) const
    {
        const auto cells = _rows.find(row);
        return cells == _rows.end() ? 0 : static_cast<int>(cells->second.size());
    }

    int GetColumnDataCount(int column) const { return static_cast<int>(GetColumnData(column).size()); }

private:
    OrderedMap<int, OrderedMap<int, T>> _rows;
};
