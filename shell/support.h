#pragma once
// Addresses of the maker's support, in one place.

#include <QString>

namespace kontava {

// The user-support web page that the main window's "Käyttötuki" opens in the browser.
inline QString UserSupportPageAddress() {
    return QStringLiteral("https://www.kontava.fi/kayttotuki");
}

// The support contacts shown under "Neuvoja ongelmatilanteisiin:" in the demonstration notice.
inline QString SupportContactText() {
    return QStringLiteral("Sähköposti tuki@kontava.fi, käyttötukisivu www.kontava.fi/kayttotuki");
}

} // namespace kontava
