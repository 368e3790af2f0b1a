/*
 * Gives the progress interface its out-of-line virtual destructor.
 */
#include "shell/maintenance/maintenance_progress.h"

namespace kontava {

MaintenanceProgress::~MaintenanceProgress() = default;

} // namespace kontava
