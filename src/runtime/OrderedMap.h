/*
 * Keeps the entries in a linked list, which gives the walking order, and an unordered index from
 * each key to its list iterator, which gives the lookup. Insertions go through `try_emplace` and
 * single removals through `erase`, so that the list and the index stay in step. A copy has to
 * build its own index, because the iterators in an index point into one particular list.
 */
#pragma once

#include "runtime/Error.h"

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

/// A map that is walked in insertion order. It has the interface of the standard maps, and like theirs its
/// references stay valid until their own entry is erased. `at` and `Add` throw `KeyError`.
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>> class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    // A key that occurs twice among the entries throws `KeyError`, since they go in through `Add`.
    OrderedMap(std::initializer_list<value_type> entries) { Assign(entries); }
    OrderedMap(const OrderedMap& other) { Assign(other); }
    OrderedMap(OrderedMap&&) noexcept = default;
    // Taking the argument by value lets this serve for both copying and moving. Swapped lists keep
    // their nodes, so the iterators in each index stay valid as long as both members are swapped
    // together. The old contents go with `other`.
    OrderedMap& operator=(OrderedMap other) noexcept
    {
        _entries.swap(other._entries);
        _index.swap(other._index);
        return *this;
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    bool contains(const K& key) const { return _index.contains(key); }

    iterator find(const K& key)
    {
        auto found = _index.find(key);
        return found == _index.end() ? end() : found->second;
    }
    // The cast only reuses the lookup above, which changes nothing.
    const_iterator find(const K& key) const { return const_cast<OrderedMap*>(this)->find(key); }

    V& at(const K& key)
    {
        auto found = find(key);
        if (found == end())
            throw KeyError("The given key was not present in the dictionary.");
        return found->second;
    }
    const V& at(const K& key) const { return const_cast<OrderedMap*>(this)->at(key); }
    // A missing key is added with a value-initialised `V`, so a count of type `int` starts at 0.
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    /// A copy of the value, or `fallback` when the key is missing.
    V ValueOr(const K& key, V fallback = V()) const
    {
        auto found = find(key);
        return found == end() ? fallback : found->second;
    }

    // When the key is already there, the arguments are left untouched and the second result is
    // false.
    template <class... Args> std::pair<iterator, bool> try_emplace(const K& key, Args&&... args)
    {
        if (auto found = find(key); found != end())
            return {found, false};
        // The list comes first because the index stores the iterator of the new entry. Building
        // key and value in place lets `V` be a type that can be neither copied nor moved.
        auto added = _entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                      std::forward_as_tuple(std::forward<Args>(args)...));
        _index.emplace(key, added);
        return {added, true};
    }

    /// A key that is there already keeps its place.
    void insert_or_assign(const K& key, V value)
    {
        if (auto found = find(key); found != end())
            found->second = std::move(value);
        else
            try_emplace(key, std::move(value));
    }

    V& Add(const K& key, V value)
    {
        auto [entry, isNew] = try_emplace(key, std::move(value));
        if (!isNew)
            throw KeyError("An item with the same key has already been added.");
        return entry->second;
    }

    // Returns the entry after the erased one, so a walk can go on from there.
    iterator erase(const_iterator entry)
    {
        // The index has to go first: `entry->first` lives in the list node, which the next line
        // frees.
        _index.erase(entry->first);
        return _entries.erase(entry);
    }

    std::size_t erase(const K& key)
    {
        auto found = find(key);
        if (found == end())
            return 0;
        erase(found);
        return 1;
    }

    // The entries are swapped out before they are destroyed, so a destructor that looks at this
    // map finds it empty.
    void clear() { *this = OrderedMap(); }

    /// Copies, so that the map may change while they are walked.
    std::vector<K> Keys() const
    {
        std::vector<K> keys;
        for (const auto& entry : _entries)
            keys.push_back(entry.first);
        return keys;
    }
    std::vector<V> Values() const
    {
        std::vector<V> values;
        for (const auto& entry : _entries)
            values.push_back(entry.second);
        return values;
    }

private:
    // Adds in the order of the source, which carries that order over to a copy.
    template <class Entries> void Assign(const Entries& entries)
    {
        for (const auto& [key, value] : entries)
            Add(key, value);
    }

    std::list<value_type> _entries;
    // Holds an iterator to every entry of `_entries`. List nodes do not move when others come or
    // go, so an iterator is good until its own entry is erased.
    std::unordered_map<K, iterator, Hash, Equal> _index;
};

struct CaseBlindHash {
    std::size_t operator()(const std::string& key) const;
};

struct CaseBlindEqual {
    bool operator()(const std::string& a, const std::string& b) const;
};

/// Keys match in any case and keep the spelling that they were first added with.
template <class V> using CaseBlindMap = OrderedMap<std::string, V, CaseBlindHash, CaseBlindEqual>;
