/*
 * Rings the toolkit's bell in place of the desktop services' silent one.
 */
#include "platform/widgets/widget_system_services.h"

#include <QApplication>

namespace kontava {

void WidgetSystemServices::beep() {
    QApplication::beep();
}

} // namespace kontava
