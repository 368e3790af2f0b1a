#pragma once
// The number an operation fails with: that of the Error it throws, 0 when it runs through. Any
// other exception passes on to fail the test.

#include <functional>

template <class Error> int errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}
