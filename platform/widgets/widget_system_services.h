#pragma once
// The system services of the windowed program: the desktop ones with a bell that rings.
// main() installs them with setSystemServices().

#include "platform/shell/system.h"

namespace kontava {

class WidgetSystemServices final : public DesktopSystemServices {
public:
    void beep() override;
};

} // namespace kontava
