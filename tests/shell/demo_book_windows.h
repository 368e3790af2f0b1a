#pragma once
// The program's windows on the demonstration book, opened as the user opens them: from the main
// window's menu, from the window that offers them, or as their own window opens itself. One table
// for the tests that go through every window, each checking them in its own way.

#include "accounts/ui/account_view_windows.h"
#include "accounts/ui/frmLisaaTili.h"
#include "accounts/ui/frmTilikartta.h"
#include "accounts/ui/frmTilitNew.h"
#include "book_fixture.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_page_model.h"
#include "platform/report/ui/report_preview_window.h"
#include "platform/report/ui/report_qt_output.h"
#include "platform/shell/system.h"
#include "platform/widgets/desktop_setup.h"
#include "platform/widgets/window_registry.h"
#include "settingswindow/frmAsetukset.h"
#include "shell/about/frmAboutOrvanta.h"
#include "shell/about/frmService.h"
#include "shell/maintenance/ui/frmBackup.h"
#include "shell/maintenance/ui/frmBackupManagement.h"
#include "shell/maintenance/ui/frmBackupRestore.h"
#include "shell/reportdialogs/frmDates.h"
#include "shell/reportdialogs/frmTulostus.h"
#include "shell/settings.h"
#include "statements/older/ui/frmTulosJaTaseOLD.h"
#include "statements/ui/frmKaudenVaihto.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "statements/ui/frmTarkistaMallit.h"
#include "statements/ui/frmTarkistusVirheet.h"
#include "test_environment.h"
#include "vouchers/older/ui/frmTositteet.h"
#include "vouchers/templates/ui/frmTositeHaku.h"
#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"
#include "vouchers/templates/ui/frmTositepohja.h"
#include "vouchers/ui/frmNewTositteet.h"

#include <QAction>
#include <QApplication>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace kontava::test {

inline QAction* MenuAction(QWidget* window, const char* name) {
    auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

// A modeless window is opened and returned; a modal dialog runs until it is closed.
struct WindowOpening {
    std::function<QWidget*()> modeless;
    std::function<void()> modal;
};

// Every window by its name. main is the main window; owner the window a dialog is asked from (the
// voucher window, or the statement window for the dialogs the statement windows ask), whose menu
// also opens the account views.
inline std::map<std::string, WindowOpening> WindowOpenings(QWidget* main, QWidget* owner) {
    const auto menu = [](QWidget* window, const char* action, auto find) -> std::function<QWidget*()> {
        return [=]() -> QWidget* {
            MenuAction(window, action)->trigger();
            return find();
        };
    };
    const auto modeless = [](std::function<QWidget*()> open) { return WindowOpening{std::move(open), {}}; };
    const auto modal = [](std::function<void()> open) { return WindowOpening{{}, std::move(open)}; };
    return {
        // The main window's menu.
        {"frmNewTositteet",
         modeless(menu(main, "mTositteet", [] { return WindowRegistry::find<frmNewTositteet>(); }))},
        {"frmTilitNew", modeless(menu(main, "mTilit", [] { return WindowRegistry::find<frmTilitNew>(); }))},
        {"frmAsetukset",
         modeless(menu(main, "mAsetukset", [] { return WindowRegistry::find<frmAsetukset>(); }))},
        // The newer or, as the settings say, the older statement window.
        {"frmNewTulosJaTase",
         modeless(menu(main, "mTulosJaTase", [] { return WindowRegistry::find<frmNewTulosJaTase>(); }))},
        {"frmTulosJaTaseOLD",
         modeless(menu(main, "mTulosJaTase", [] { return WindowRegistry::find<frmTulosJaTaseOLD>(); }))},
        {"frmBackup",
         modeless(menu(main, "mKopiotikkuVarmistus", [] { return WindowRegistry::find<frmBackup>(); }))},
        {"frmBackupRestore", modeless(menu(main, "mKopiotikkuPalautus",
                                           [] { return WindowRegistry::find<frmBackupRestore>(); }))},
        {"frmBackupManagement", modeless(menu(main, "mKopioTikkuHallinta",
                                              [] { return WindowRegistry::find<frmBackupManagement>(); }))},
        {"frmAboutOrvanta", modal([=] { MenuAction(main, "mTietoja")->trigger(); })},
        {"frmService", modal([=] { MenuAction(main, "mService")->trigger(); })},
        {"frmTositteet",
         modeless([]() -> QWidget* { return &frmTositteet::Open(frmTositteet::Mode::Ordinary); })},
        // The period change, which the settings window opens.
        {"frmKaudenVaihto", modal([=] {
             frmKaudenVaihto dialog(main);
             dialog.exec();
         })},

        // The voucher window's menu and the windows it opens.
        {"frmTilienSaldot",
         modeless(menu(owner, "mTilienSaldot", [] { return WindowRegistry::find<frmTilienSaldot>(); }))},
        {"frmTilitarkastelu",
         modeless(menu(owner, "mTilitarkastelu", [] { return WindowRegistry::find<frmTilitarkastelu>(); }))},
        {"frmPaivaSaldot",
         modeless(menu(owner, "mTilinPaivasaldot", [] { return WindowRegistry::find<frmPaivaSaldot>(); }))},
        {"frmTositeTarkistusVirheet", modeless([]() -> QWidget* {
             frmTositeTarkistusVirheet::Open();
             return WindowRegistry::find<frmTositeTarkistusVirheet>();
         })},
        {"frmTositepohja", modal([=] { frmTositepohja::ShowModal(owner); })},
        {"frmTositeHaku", modal([=] { frmTositeHaku::ShowModal(owner); })},
        {"frmTulostus", modal([=] { frmTulostus::ShowModal(owner); })},
        {"frmDates", modal([=] { frmDates::ShowModal(owner); })},
        {"frmDates2", modal([=] { frmDates2::ShowModal(owner); })},
        {"frmDates3", modal([=] { frmDates3::ShowModal(owner); })},
        {"frmTilikartta", modal([=] { frmTilikartta::ShowModal(owner); })},
        {"ReportPreviewWindow", modeless([]() -> QWidget* {
             auto model = std::make_shared<report::PageModel>();
             model->pages.resize(1);
             auto* preview = new report::ReportPreviewWindow(model, report::PrintJob{}, nullptr);
             preview->setAttribute(Qt::WA_DeleteOnClose);
             preview->show();
             return preview;
         })},

        // The dialogs and windows of the statement windows, which the voucher window reaches too.
        {"frmLisaaTili", modal([=] {
             frmLisaaTili dialog(owner);
             dialog.ShowModal();
         })},
        {"frmTarkistaMallit", modal([=] {
             frmTarkistaMallit dialog(owner);
             if (dialog.IsLoaded()) {
                 dialog.exec();
             }
         })},
        {"frmTarkistusVirheet", modeless([]() -> QWidget* {
             frmTarkistusVirheet::Open();
             return WindowRegistry::find<frmTarkistusVirheet>();
         })},
    };
}

// The demonstration book in a settings file of its own, with the program's font and no voucher
// check; the main window made, for the test to load. Each window is checked by the fixture's own
// check of its kind.
class DemoBookWindows : public ::testing::Test {
protected:
    void SetUp() override {
        UseProgramFont();
        ResetSettings();
        const auto demo = copyFromBuildProgramDir("demo1.mdb");
        writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + QString::fromStdString(demo.string()) +
                 QLatin1Char('\n'));
        frmNewTositteet::SetVoucherCheck({});
        main = &WindowRegistry::instance<frmMain>();
    }
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
        ResetSettings();
    }

    virtual void checkModeless(const char* what, const std::function<QWidget*()>& open) = 0;
    virtual void checkModal(const char* what, const std::function<void()>& open) = 0;

    // The windows named, in this order, with owner the window their dialogs are asked from.
    void check(std::initializer_list<const char*> names, QWidget* owner) {
        const auto openings = WindowOpenings(main, owner);
        for (const char* name : names) {
            const WindowOpening& opening = openings.at(name);
            if (opening.modeless) {
                checkModeless(name, opening.modeless);
            } else {
                checkModal(name, opening.modal);
            }
        }
    }
    QWidget* open(const char* name) { return WindowOpenings(main, main).at(name).modeless(); }

    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmMain* main = nullptr;
};

} // namespace kontava::test
