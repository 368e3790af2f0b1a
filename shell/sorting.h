#pragma once
// The two sorts of the program's lists, in place and through an index, and the larger of two.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace kontava {

// b when b > a, else a.
inline int16_t MaxInt(int16_t a, int16_t b) {
    return b > a ? b : a;
}

// Sorts values[0..upper] in place (upper defaults to the last index) without recursion: a
// quicksort with an explicit stack, larger part pushed, so the stack never overflows. Not stable.
// A caller with a 1-based array passes the subspan that starts at element 1.
template <class T>
void QuickSort(std::span<T> values, std::optional<std::ptrdiff_t> upper = std::nullopt,
               bool descending = false) {
    if (values.empty()) {
        return;
    }
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t hi = upper.value_or(static_cast<std::ptrdiff_t>(values.size()) - 1);
    if (hi >= static_cast<std::ptrdiff_t>(values.size())) {
        throw std::out_of_range("QuickSort: upper bound beyond the array");
    }
    auto before = [descending](const T& a, const T& b) { return descending ? b < a : a < b; };
    std::array<std::pair<std::ptrdiff_t, std::ptrdiff_t>, 33> stack{};
    std::size_t sp = 1;
    stack[1] = {lo, hi};
    for (;;) {
        while (hi > lo) {
            const T pivot = values[hi];
            std::ptrdiff_t i = lo - 1;
            std::ptrdiff_t j = hi;
            for (;;) {
                do {
                    ++i;
                } while (before(values[i], pivot));
                do {
                    --j;
                } while (j > lo && before(pivot, values[j]));
                if (j <= i) {
                    break;
                }
                std::swap(values[i], values[j]);
            }
            std::swap(values[i], values[hi]);
            if (++sp >= stack.size()) {
                throw std::out_of_range("QuickSort: stack exhausted");
            }
            if (i - lo > hi - i) {
                stack[sp] = {lo, i - 1};
                lo = i + 1;
            } else {
                stack[sp] = {i + 1, hi};
                hi = i - 1;
            }
        }
        if (sp == 1) {
            return;
        }
        std::tie(lo, hi) = stack[sp--];
    }
}

template <class T>
void QuickSort(std::vector<T>& values, std::optional<std::ptrdiff_t> upper = std::nullopt,
               bool descending = false) {
    QuickSort(std::span<T>(values), upper, descending);
}

// Orders index so that values[index[1]], values[index[2]], ... values[index[upper]] are sorted;
// the values do not move and position 0 takes no part (the lists it serves count from 1). An
// index whose first and last entries are 0 is first filled with 0, 1, 2, ... Descending order
// also moves equal values, so they end in reverse order of their positions.
template <class T>
void ShellSortIndexed(const std::vector<T>& values, std::vector<int32_t>& index,
                      std::optional<std::ptrdiff_t> upper = std::nullopt, bool descending = false) {
    if (values.empty() || index.empty()) {
        return;
    }
    const std::ptrdiff_t top = upper.value_or(static_cast<std::ptrdiff_t>(values.size()) - 1);
    if (index.front() == 0 && index.back() == 0) {
        for (std::size_t k = 0; k < index.size(); ++k) {
            index[k] = static_cast<int32_t>(k);
        }
    }
    if (top < 2) {
        return;
    }
    if (top >= static_cast<std::ptrdiff_t>(index.size())) {
        throw std::out_of_range("ShellSortIndexed: upper bound beyond the index");
    }
    std::ptrdiff_t h = 1;
    while (h <= top) {
        h = 3 * h + 1;
    }
    do {
        h /= 3;
        for (std::ptrdiff_t i = h + 1; i <= top; ++i) {
            const int32_t t = index[i];
            const T& v = values.at(t);
            std::ptrdiff_t j = i;
            while ((v < values.at(index[j - h])) != descending) {
                index[j] = index[j - h];
                j -= h;
                if (j <= h) {
                    break;
                }
            }
            index[j] = t;
        }
    } while (h != 1);
}

} // namespace kontava
