#pragma once

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>

namespace qzdom::test {

/// Choices that a seed repeats exactly.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}

    uint32_t Bits() { return engine_(); }
    /// From 0 up to, not including, the limit.
    int32_t Below(size_t limit) { return static_cast<int32_t>(Bits() % limit); }
    bool OneIn(size_t count) { return Below(count) == 0; }
    bool Flip() { return OneIn(2); }

    template <typename Range>
    const auto& From(const Range& range) {
        return std::data(range)[Below(std::size(range))];
    }
    template <typename T>
    T Of(std::initializer_list<T> choices) {
        return From(choices);
    }

    /// An offset, index or count: mostly below the limit, now and then one that overflows careless arithmetic.
    int32_t Number(size_t limit = 40) {
        return OneIn(10) ? Of({-1, -2, INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, 65'536}) : Below(limit);
    }

private:
    std::mt19937 engine_;
};

}  // namespace qzdom::test
