#pragma once
// Typed amounts on both sides of the limits of what the book keeps exactly, for every window that
// stores typed amounts. An amount that is not whole is stored as a binary REAL: from 2^38 euros
// (274 877 906 944) up some ten-thousandths come back as their neighbours, from 2^39
// (549 755 813 888) some cents. Each text is taken as its conversion to Currency (four decimals, a
// fifth rounding half to even) or refused as too large; none is changed.

#include "db/currency.h"

#include <QString>
#include <vector>

namespace kontava::test {

struct LimitAmount {
    const char* typed;
    const char* taken; // the amount in invariant form; nullptr: refused
};

inline const std::vector<LimitAmount>& AmountsAtTheLimits() {
    static const std::vector<LimitAmount> cases = {
        {"274877906943,9999", "274877906943.9999"},
        {"274877906944,0006", "274877906944.0006"},
        {"274877906944,0007", nullptr},
        {"-274877906944,0007", nullptr},
        {"274877906943,99995", "274877906944"},      // the fifth decimal rounds up to even
        {"274877906944,00065", "274877906944.0006"}, // and down to even
        {"274877906944,00069", nullptr},             // rounds to ,0007
        {"549755813887,99", "549755813887.99"},
        {"549755813888,05", "549755813888.05"},
        {"-549755813888,05", "-549755813888.05"},
        {"549755813888,06", nullptr},
        {"549 767 640 152,81", nullptr},
        {"10000000000000,0001", nullptr},
        {"50000000000000,01", nullptr},
        {"50000000000000", "50000000000000"}, // whole amounts are kept at any size
        {"1,00015", "1.0002"},
    };
    return cases;
}

inline db::Currency TakenAmount(const LimitAmount& c) {
    return *db::Currency::fromInvariantText(QString::fromLatin1(c.taken));
}

// What a refused amount of the table is told.
inline QString TooLargeAmountMessage(const char* typed) {
    return QStringLiteral(
               "\"%1\" on liian suuri rahamäärä. Kirjoita pienempi rahamäärä tai vähemmän desimaaleja.")
        .arg(QString::fromLatin1(typed));
}

} // namespace kontava::test
