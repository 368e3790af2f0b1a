// The real boxes: program title, Finnish buttons, and Cancel reaching the caller as no answer.
#include "platform/prompts/ui/qt_prompts.h"
#include "test_environment.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

// Each test gets a fresh fixture, so title, buttons and texts start empty; they accumulate across
// every dialog shown within one test.
class QtPromptsTest : public ::testing::Test {
protected:
    // The title is set through a static call, so a changed title would carry over into later
    // tests; this restores "Kontava".
    void TearDown() override { Prompts::setTitle(QStringLiteral("Kontava")); }

    // Runs `act` on the modal dialog once it shows; records what the dialog looked like.
    void whenShown(std::function<void(QDialog&)> act) {
        // Scheduled before the blocking prompt call; the zero timer fires from the modal dialog's
        // own event loop once that loop runs.
        QTimer::singleShot(0, [this, act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // If no modal dialog is up yet, it tries again on the next pass of the event loop.
            if (!dialog) {
                whenShown(act);
                return;
            }
            title = dialog->windowTitle();
            // Hidden buttons are skipped, so only buttons the user could click are recorded.
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
                if (b->isVisible()) {
                    buttons << b->text();
                }
            }
            for (QLabel* l : dialog->findChildren<QLabel*>()) {
                texts << l->text();
            }
            // act must close the dialog, or start another whenShown that does; otherwise the
            // blocking prompt call never returns.
            act(*dialog);
        });
    }

    // Matches the exact text, including the & mnemonic marker. With no match the test fails and
    // the dialog is rejected, so the prompt call still returns.
    static void click(QDialog& dialog, const QString& text) {
        for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
            if (b->text() == text) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        dialog.reject();
    }

    QtPrompts qt;
    QString title;
    QStringList buttons;
    QStringList texts;
};

} // namespace

TEST_F(QtPromptsTest, MessageBoxCarriesTheProgramTitleAndAnOkButton) {
    Prompts::setTitle(QStringLiteral("Kontava"));
    // Set up before information(), which blocks until the box is closed.
    whenShown([](QDialog& d) { click(d, QStringLiteral("OK")); });
    qt.information(QStringLiteral("Tasemallit poistettu."));
    EXPECT_EQ(title, QStringLiteral("Kontava"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(texts.contains(QStringLiteral("Tasemallit poistettu.")));
}

TEST_F(QtPromptsTest, QuestionAnswersYesOrNo) {
    Prompts::setTitle(QStringLiteral("Seurakirjat"));
    whenShown([](QDialog& d) { click(d, QStringLiteral("&Kyllä")); });
    EXPECT_EQ(qt.question(QStringLiteral("Yritetäänkö avata oletustietokanta?")), Answer::Yes);
    EXPECT_EQ(title, QStringLiteral("Seurakirjat"));
    // Sorting makes the check independent of the order in which the buttons are laid out.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Ei"), QStringLiteral("&Kyllä")}));

    whenShown([](QDialog& d) { click(d, QStringLiteral("&Ei")); });
    EXPECT_EQ(qt.question(QStringLiteral("Yritetäänkö avata oletustietokanta?")), Answer::No);

    // Closing the box some other way is a No.
    whenShown([](QDialog& d) { d.reject(); });
    EXPECT_EQ(qt.question(QStringLiteral("Poistetaanko?")), Answer::No);
}

TEST_F(QtPromptsTest, InputBoxGivesTheTextOrNothingOnCancel) {
    whenShown([](QDialog& d) {
        d.findChild<QLineEdit*>()->setText(QStringLiteral("POISTA TILIT"));
        click(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(qt.input(QStringLiteral("Anna Kontava komento")), QStringLiteral("POISTA TILIT"));
    EXPECT_EQ(title, QStringLiteral("Kontava"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Anna Kontava komento")));

    whenShown([](QDialog& d) {
        // The default text is prefilled, yet Cancel gives nullopt rather than that text.
        EXPECT_EQ(d.findChild<QLineEdit*>()->text(), QStringLiteral("oletus"));
        click(d, QStringLiteral("Peruuta"));
    });
    EXPECT_EQ(qt.input(QStringLiteral("Anna nimi"), QStringLiteral("oletus")), std::nullopt);
}

TEST_F(QtPromptsTest, FileDialogsStartAtThePresetAndReportCancel) {
    const QString folder = QString::fromStdString(kontava::test::tempRoot().string());
    // The preset file has to exist for the dialog to select it.
    std::ofstream(kontava::test::tempRoot() / "seura.mdb") << "x";
    // The fields in order are the title, the starting folder, the filter as "description|pattern",
    // and the preset file. Here the folder is empty and the preset names the full path.
    const FileDialogOptions options{QStringLiteral("Seuran valinta"), QString(),
                                    QStringLiteral("Database (*.mdb)|*.mdb"),
                                    folder + QStringLiteral("/seura.mdb")};

    QString directory;
    QStringList filters;
    whenShown([&](QDialog& d) {
        auto& dialog = static_cast<QFileDialog&>(d);
        directory = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        d.accept(); // through QDialog: the file dialog keeps accept() protected
    });
    // Accepting without changing anything returns the preset path.
    EXPECT_EQ(qt.openFile(options), folder + QStringLiteral("/seura.mdb"));
    EXPECT_EQ(title, QStringLiteral("Seuran valinta"));
    // With no folder given, the dialog starts in the preset file's folder.
    EXPECT_EQ(directory, folder);
    // Only the part before '|' becomes the dialog's name filter.
    EXPECT_EQ(filters, QStringList{QStringLiteral("Database (*.mdb)")});

    whenShown([](QDialog& d) { d.reject(); });
    // Cancel gives nullopt.
    EXPECT_EQ(qt.saveFile(options), std::nullopt);
}

// Regression: "Tallenna PDF" replaced an existing file without a word, as the file dialog was told
// that its callers ask before replacing. The one question is the program's own; Qt's file dialog
// asks none before it.
TEST_F(QtPromptsTest, ASaveOntoAnExistingFileAsksTheProgramsQuestionOnce) {
    const QString folder = QString::fromStdString(kontava::test::tempRoot().string());
    const QString existing = folder + QStringLiteral("/tase.pdf");
    std::ofstream(kontava::test::tempRoot() / "tase.pdf") << "toisen seuran tase";
    // Here the folder and a bare file name are given separately.
    const FileDialogOptions options{QStringLiteral("Tallenna PDF-tiedostona"), folder,
                                    QStringLiteral("PDF (*.pdf)|*.pdf"), QStringLiteral("tase.pdf")};

    // The existing path appears in parentheses after a blank line.
    const QString question =
        QStringLiteral("Tiedosto on jo olemassa, korvataanko se?\n\n(") + existing + QLatin1Char(')');

    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Kyllä" : "Ei");
        QStringList boxes;   // the text of every message box, in order
        QStringList reshown; // the file the dialog shows again at, after Ei
        // Handles the file dialog first, then schedules the handler for whatever box its accept
        // brings up.
        whenShown([&](QDialog& first) {
            EXPECT_NE(qobject_cast<QFileDialog*>(&first), nullptr);
            whenShown([&](QDialog& box) {
                auto* shown = qobject_cast<QMessageBox*>(&box);
                boxes << (shown ? shown->text() : QString::fromLatin1(box.metaObject()->className()));
                // Any box other than the program's question is recorded and closed, and the file
                // dialog behind it is rejected too, so the test ends with a mismatch instead of
                // hanging.
                if (boxes.constLast() != question) {
                    // Another box first: let it go, and the file dialog left open behind it.
                    whenShown([](QDialog& left) { left.reject(); });
                    box.reject();
                } else if (replace) {
                    click(box, QStringLiteral("&Kyllä"));
                } else {
                    // After Ei the file dialog shows again. The file it selects is recorded and
                    // the dialog is rejected, so saveFile gives nullopt.
                    whenShown([&](QDialog& again) {
                        if (auto* dialog = qobject_cast<QFileDialog*>(&again)) {
                            reshown = dialog->selectedFiles();
                        }
                        again.reject();
                    });
                    click(box, QStringLiteral("&Ei"));
                }
            });
            // Accepting the preselected existing file brings up the program's question.
            first.accept();
        });
        EXPECT_EQ(qt.saveFile(options), replace ? std::optional<QString>(existing) : std::nullopt);
        // Exactly one box may appear, and its text must be the program's question.
        EXPECT_EQ(boxes.join(QLatin1Char('|')).toStdString(), question.toStdString());
        EXPECT_EQ(reshown, replace ? QStringList() : QStringList{existing});
    }
    // sizeof counts the string's trailing zero, hence the minus one: 18 bytes.
    EXPECT_EQ(QFile(existing).size(), qint64(sizeof("toisen seuran tase") - 1)); // the dialog writes nothing
}

// Cause: the file dialog wrote sizes and dates in the system's locale ("15 Dec 2026") and cut its
// columns ("184…KiB", "JET…nta").
TEST_F(QtPromptsTest, TheFileDialogShowsSizesAndDatesInFinnishAndEveryColumnWhole) {
    const QString folder = QString::fromStdString((kontava::test::tempRoot() / "kirjat").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString book = folder + QStringLiteral("/Kontavan kerhon kirjanpito.mdb");
    {
        QFile file(book);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 188416 bytes, a size whose formatted text is compared below.
        file.write(QByteArray(188416, 'x'));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(9, 26)),
                                     QFileDevice::FileModificationTime));
    }
    QString size;
    QString date;
    QStringList cut;
    whenShown([&](QDialog& d) {
        // Looks up the tree view by the object name Qt's widget file dialog gives it; a native
        // dialog has no such view and fails the test.
        auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* files = d.findChild<QFileSystemModel*>();
        auto* shown = qobject_cast<QAbstractProxyModel*>(view ? view->model() : nullptr);
        if (!view || !files || !shown) {
            ADD_FAILURE() << "not Qt's own file dialog";
            d.reject();
            return;
        }
        // The folder is read in the background; its sizes come last.
        const auto row = [&](int column) { return shown->mapFromSource(files->index(book, column)); };
        // Waits until the background folder reading has filled in the book's size.
        EXPECT_TRUE(QTest::qWaitFor([&] { return files->size(files->index(book)) > 0; }));
        QApplication::processEvents();
        size = row(1).data().toString();
        // Column 1 holds the size and column 3 the date.
        date = row(3).data().toString();
        // Through the base class, sizeHintForColumn can be called from here, and it still reaches
        // the tree view's override.
        auto* asItemView = static_cast<QAbstractItemView*>(view);
        for (int column = 0; column < view->header()->count(); ++column) {
            // A column narrower than its contents' size hint counts as cut.
            if (view->columnWidth(column) < asItemView->sizeHintForColumn(column)) {
                cut << QStringLiteral("%1: %2 px of %3")
                           .arg(shown->headerData(column, Qt::Horizontal).toString())
                           .arg(view->columnWidth(column))
                           .arg(asItemView->sizeHintForColumn(column));
            }
        }
        d.reject();
    });
    // The dialog was rejected, so openFile gives nullopt.
    EXPECT_EQ(qt.openFile({QStringLiteral("Seuran valinta"), folder, QStringLiteral("Database (*.mdb)|*.mdb"),
                           QString()}),
              std::nullopt);
    // The size text must match the formatting of the application's default locale.
    EXPECT_EQ(size, QLocale().formattedDataSize(188416));
    // The date must start as day.month.year with dots.
    EXPECT_TRUE(date.startsWith(QStringLiteral("15.12.2026"))) << date.toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}
