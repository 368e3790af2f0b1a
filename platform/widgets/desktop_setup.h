#pragma once
// What the windowed program sets up once at start: Qt's own texts (standard buttons, file, input
// and print dialogs) in Finnish, and the font every window is laid out for.

class QObject;

namespace kontava {

// Loads and installs Qt's Finnish translations, which the system's Qt 6 translations package
// brings; the translator lives as long as owner. False when no translation file was found (Qt's
// texts then stay English).
bool InstallQtTranslations(QObject* owner);

// The program's window font, one the program installs with itself (fonts-liberation), so that
// the windows' fixed layouts look the same on every desktop and in the tests.
void UseProgramFont();

} // namespace kontava
