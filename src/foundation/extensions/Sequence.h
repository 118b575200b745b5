#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

/// A lazy, single-pass sequence: each element is made when the one before it has been taken, so that nothing runs
/// before the first element is asked for. Copies share one position.
template <class T> class Sequence {
public:
    using value_type = T;
    /// Gives the next element, or nothing at the end; it is not called again after the end.
    using Next = std::function<std::optional<T>()>;

    Sequence() = default;
    explicit Sequence(Next next) : _state(std::make_shared<State>(State{std::move(next), {}, false})) {}

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(Sequence* sequence) : _sequence(sequence) {}

        const T& operator*() const { return *_sequence->Peek(); }
        iterator& operator++()
        {
            _sequence->Drop();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !_sequence || !_sequence->Peek(); }

    private:
        Sequence* _sequence = nullptr;
    };

    iterator begin() { return iterator(this); }
    std::default_sentinel_t end() { return {}; }

    /// Takes the next element, making it only now.
    std::optional<T> Pull()
    {
        if (!Peek())
            return std::nullopt;
        std::optional<T> taken = std::move(_state->Current);
        Drop();
        return taken;
    }

    std::vector<T> ToList()
    {
        std::vector<T> list;
        while (auto element = Pull())
            list.push_back(std::move(*element));
        return list;
    }

private:
    struct State {
        Next Make;
        std::optional<T> Current;
        bool Ended = false;
    };

    /// The element that is next, made when first asked for.
    T* Peek()
    {
        if (!_state || _state->Ended)
            return nullptr;
        if (!_state->Current) {
            _state->Current = _state->Make();
            _state->Ended = !_state->Current;
        }
        return _state->Current ? &*_state->Current : nullptr;
    }

    void Drop() { _state->Current.reset(); }

    std::shared_ptr<State> _state;
};
