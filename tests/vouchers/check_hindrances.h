#pragma once
// What keeps the voucher check from running at a voucher window's first opening, each with what
// the window then tells, for both voucher windows.

#include "test_book.h"

#include <QString>
#include <functional>
#include <vector>

namespace kontava::test {

struct CheckHindrance {
    const char* name;
    std::function<std::function<void()>()> hinder; // returns what lifts it
    QString told;
};

inline std::vector<CheckHindrance> VoucherCheckHindrances(const Book& book) {
    return {
        {"read only", [&book] { return book.makeReadOnly(); },
         QStringLiteral("Tositteiden tarkistusta ei voitu tehdä, koska tietokantaa voi vain lukea.\n") +
             book.path},
        {"another program writing", [&book] { return book.holdWriteLock(); },
         QStringLiteral("Tositteiden tarkistusta ei voitu tehdä, koska toinen ohjelma kirjoittaa parhaillaan "
                        "tietokantaan. Mitään ei muutettu. Yritä uudelleen valikon kohdasta Tositteiden "
                        "tarkistus.\n") +
             book.path},
    };
}

} // namespace kontava::test
