#pragma once
// The program-wide state of module Settings: the settings loaded at start-up from the settings
// file and table Settings, the results that dialogs hand back, and the shared objects. One state
// object, reached through Settings(); tests put it back to its start with ResetSettings().

#include <QDate>
#include <QString>
#include <cstdint>

namespace kontava {

struct SettingsState {
    QString AppTitle;     // "Kontava": every message box's title, the main window's caption
    QString IniFileName;  // "ovkontava.ini", a bare name resolved by the settings library
    QString DatabasePath; // the book in use
    QString BackupFolder;
    QString AssociationName; // caption, report formula Seurannimi, service-mail subject
    QString EmailAddress;
    QString SmtpServer;
    bool MultiDbEnabled = false; // ask for the book at every start

    QDate PeriodStart; // the current fiscal period, both days included
    QDate PeriodEnd;
    QDate PrevPeriodStart;
    QDate PrevPeriodEnd;

    int32_t CalcAccountID = 0;   // account whose balance the voucher windows show; 0 none
    int32_t ProfitAccountID = 0; // balance-sheet account that receives the period's profit; 0 none
    bool LandscapeJournals = false;
    bool UseOldStatementWindow = false;
    bool UseOldVoucherWindow = false;
    bool AutoNewVoucher = false;

    int16_t MarginRight = 0; // as stored; the report control gets 48 times these
    int16_t MarginLeft = 0;
    int16_t MarginTop = 0;
    int16_t MarginBottom = 0;
    QString ReportFontName;
    int16_t ReportFontSize = 0;

    bool ShowAccountNumbers = false;
    bool SoundEnabled = false;

    // Results of the report-date dialogs.
    QDate ReportStartDate;
    QDate ReportEndDate;
    bool ReportWide = false;
    bool ReportGroupsOnly = false;
    bool ReportPerAccount = false;
    bool ReportUsedAccountsOnly = false;
    bool DatesCancelled = false;

    // Results of the print-options dialog.
    int16_t PrintDestination = 0; // 0 preview window, 1 printer
    int16_t PrintCopies = 0;
    bool PrintCancelled = false;

    int32_t FoundVoucherID = 0; // voucher search; 0 none

    // Result of the chart-printing dialog.
    bool ChartModelsFound = false;
    int32_t ChartIncomeModelID = 0;
    int32_t ChartBalanceModelID = 0;
};

// The one state of the program.
SettingsState& Settings();

// Puts the state back to how the program starts and drops the shared objects (the settings
// objects, the connection, which is closed first). For tests, between cases.
void ResetSettings();

} // namespace kontava
