#include "shell/settings.h"

namespace kontava {

namespace {

SettingsState& state() {
    static SettingsState s;
    return s;
}

} // namespace

SettingsState& Settings() {
    return state();
}

void ResetSettings() {
    state() = SettingsState{};
}

} // namespace kontava
