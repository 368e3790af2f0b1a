#pragma once
// "Päiväkirja" and "Pääkirja" of the voucher windows' menu "Raportit": the roads of
// report_road.h with the real date and print-options dialogs and the program's report control.

#include "vouchers/journal/report_road.h"

class QWidget;

namespace kontava {

// The dialogs open over parent.
void PrintJournal(const VoucherWindowHooks& window, QWidget* parent);
void PrintGeneralLedger(const VoucherWindowHooks& window, QWidget* parent);

} // namespace kontava
