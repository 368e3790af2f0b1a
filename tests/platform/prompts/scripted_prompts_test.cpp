// Scripted prompts: answers from the queue, every prompt recorded, and a loud test failure
// (never a block) for a prompt the test did not expect.
#include "platform/prompts/scripted/scripted_prompts.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

// Restores the program title that a test changes.
class ScriptedPromptsTest : public ::testing::Test {
protected:
    // Prompts::setTitle is a static call, so without this reset a title set by one test would
    // carry into the titles recorded by the next test's prompts.
    void TearDown() override { Prompts::setTitle(QStringLiteral("Kontava")); }
};

} // namespace

TEST_F(ScriptedPromptsTest, AnswersComeFromTheQueueInOrder) {
    ScriptedPrompts p;
    // Each scripting call returns the ScriptedPrompts, so the chain queues four entries in order;
    // cancel(PromptKind::Input) queues an input box that is cancelled rather than answered.
    p.answerYes().answerInput(QStringLiteral("seura")).answerNo().cancel(PromptKind::Input);

    // askYesNo takes the queued yes answer and returns it as true.
    EXPECT_TRUE(prompts().askYesNo(QStringLiteral("Yritetäänkö avata oletustietokanta?")));
    EXPECT_EQ(prompts().input(QStringLiteral("Anna uudelle tietokannalle nimi (max. 8 kirjainta).")),
              QStringLiteral("seura"));
    // question() consumes the yes/no entry queued by answerNo(), so askYesNo and question both
    // draw on the same kind of entry.
    EXPECT_EQ(prompts().question(QStringLiteral("Otetaanko palautettu tietokanta käyttöön?")), Answer::No);
    // The cancelled input box yields an empty optional rather than an empty string.
    EXPECT_EQ(prompts().input(QStringLiteral("Anna Kontava komento")), std::nullopt);
    // Zero means every queued entry was consumed by a prompt, in the order queued.
    EXPECT_EQ(p.pendingAnswers(), 0);
}

TEST_F(ScriptedPromptsTest, RecordsKindIconTitleAndTextOfEveryPrompt) {
    ScriptedPrompts p;
    // The title is recorded as it stands when each prompt is shown, so changing it between prompts
    // must show up per record.
    Prompts::setTitle(QStringLiteral("Kontava"));
    prompts().information(QStringLiteral("Tilit poistettu."));
    Prompts::setTitle(QStringLiteral("Seurakirjat"));
    prompts().critical(QStringLiteral("Tietokannan uudelleen nimeäminen ei onnistu."));
    prompts().warning(QStringLiteral("Kopion poisto ei onnistu: 53: Tiedostoa ei löydy"));
    prompts().plain(QStringLiteral("Tietokanta on vioittunut"));
    // The answer has to be queued before question() is called, because the prompt takes its answer
    // from the queue at the moment it is shown.
    p.answerNo();
    prompts().question(QStringLiteral("Haluatko varmasti poistaa kopion?"), MessageIcon::None);

    // Four messages and one question give five records; information, critical, warning and plain
    // all record as kind Message and differ only by icon.
    ASSERT_EQ(p.shown().size(), 5);
    const struct {
        PromptKind kind;
        MessageIcon icon;
        const char* title;
    } expected[] = {
        {PromptKind::Message, MessageIcon::Information, "Kontava"},
        {PromptKind::Message, MessageIcon::Critical, "Seurakirjat"},
        {PromptKind::Message, MessageIcon::Warning, "Seurakirjat"},
        {PromptKind::Message, MessageIcon::None, "Seurakirjat"},
        {PromptKind::Question, MessageIcon::None, "Seurakirjat"},
    };
    // SCOPED_TRACE(i) adds the index to any failure, so a mismatch names the record it came from.
    for (qsizetype i = 0; i < p.shown().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.shown()[i].kind, expected[i].kind);
        EXPECT_EQ(p.shown()[i].icon, expected[i].icon);
        EXPECT_EQ(p.shown()[i].title, QString::fromUtf8(expected[i].title));
    }
    // texts() lists the prompt texts in the order the prompts were shown.
    EXPECT_EQ(p.texts().constFirst(), QStringLiteral("Tilit poistettu."));
    // messages() keeps only message texts shown with the given icon, here one of the five.
    EXPECT_EQ(p.messages(MessageIcon::Critical),
              QStringList{QStringLiteral("Tietokannan uudelleen nimeäminen ei onnistu.")});
}

TEST_F(ScriptedPromptsTest, FileDialogCancelIsDistinctFromAnEmptyPath) {
    ScriptedPrompts p;
    // A cancelled dialog, a dialog answered with an empty path, and a real path are queued to
    // prove the first two come back differently.
    p.cancel(PromptKind::OpenFile).answerSaveFile(QString()).answerOpenFile(QStringLiteral("/k/seura.mdb"));
    // The four fields are the dialog title, the starting folder, the filter in "label|pattern"
    // form, and the preset file name.
    const FileDialogOptions options{QStringLiteral("Valitse palautettava tietokanta"),
                                    QStringLiteral("/varmistus"), QStringLiteral("Database (*.mdb)|*.mdb"),
                                    QString()};

    const auto cancelled = prompts().openFile(options);
    const auto empty = prompts().saveFile(options);
    EXPECT_FALSE(cancelled.has_value());
    ASSERT_TRUE(empty.has_value());
    // answerSaveFile(QString()) gives an engaged optional holding an empty string, unlike the
    // cancel above.
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(prompts().openFile(options), QStringLiteral("/k/seura.mdb"));

    ASSERT_EQ(p.shown().size(), 3);
    EXPECT_EQ(p.shown()[0].kind, PromptKind::OpenFile);
    EXPECT_EQ(p.shown()[1].kind, PromptKind::SaveFile);
    // The record's title is taken from the options' title.
    EXPECT_EQ(p.shown()[0].title, QStringLiteral("Valitse palautettava tietokanta"));
    // The whole options struct is recorded, so a test can compare it field by field through
    // operator==.
    EXPECT_EQ(p.shown()[0].options, options);
}

// Regression: a save dialog handed over an existing file without a word; the Qt dialog was told
// that every caller asks before replacing, and the preview's "Tallenna PDF" does not.
TEST_F(ScriptedPromptsTest, ASaveDialogAsksBeforeHandingOverAnExistingFile) {
    const QString folder = QString::fromStdString(kontava::test::tempRoot().string());
    const QString existing = folder + QStringLiteral("/tase.pdf");
    const QString fresh = folder + QStringLiteral("/tase-2.pdf");
    const QString subfolder = folder + QStringLiteral("/raportit");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A real folder is made so one case can check that choosing a folder raises no replace
    // question.
    ASSERT_TRUE(QDir().mkpath(subfolder));
    // The replace question gives the chosen path in parentheses after a blank line.
    const QString replace =
        QStringLiteral("Tiedosto on jo olemassa, korvataanko se?\n\n(") + existing + QLatin1Char(')');
    const FileDialogOptions pdf{QStringLiteral("Tallenna PDF-tiedostona"), folder,
                                QStringLiteral("PDF (*.pdf)|*.pdf"), QStringLiteral("tase.pdf")};
    // A copy that differs only in callerAsksBeforeReplacing, so the dialog must hand over an
    // existing file without asking.
    FileDialogOptions ownQuestion = pdf;
    ownQuestion.callerAsksBeforeReplacing = true;

    const struct {
        const char* name;
        FileDialogOptions options;
        std::function<void(ScriptedPrompts&)> script;
        std::optional<QString> chosen;
        // A "No" to the replace question reopens the dialog with the refused path as its preset
        // name, which is why the No cases end with existing.
        QStringList shown; // the dialog's preset name, or the question
    } cases[] = {
        {"a new name", pdf, [&](ScriptedPrompts& p) { p.answerSaveFile(fresh); }, fresh, {"tase.pdf"}},
        {"an existing file, Yes",
         pdf,
         [&](ScriptedPrompts& p) { p.answerSaveFile(existing).answerYes(); },
         existing,
         {"tase.pdf", replace}},
        {"an existing file, No, then Cancel",
         pdf,
         [&](ScriptedPrompts& p) { p.answerSaveFile(existing).answerNo().cancel(PromptKind::SaveFile); },
         std::nullopt,
         {"tase.pdf", replace, existing}},
        {"an existing file, No, then a new name",
         pdf,
         [&](ScriptedPrompts& p) { p.answerSaveFile(existing).answerNo().answerSaveFile(fresh); },
         fresh,
         {"tase.pdf", replace, existing}},
        {"an existing file where the caller asks itself",
         ownQuestion,
         [&](ScriptedPrompts& p) { p.answerSaveFile(existing); },
         existing,
         {"tase.pdf"}},
        {"a folder", pdf, [&](ScriptedPrompts& p) { p.answerSaveFile(subfolder); }, subfolder, {"tase.pdf"}},
    };
    // Each case gets its own ScriptedPrompts, so no answer queued for one case can be taken by
    // another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts p;
        c.script(p);
        // Traced for "No, then a new name": the dialog returns existing, the question gets No, the
        // dialog reopens and returns fresh, so fresh is the result.
        EXPECT_EQ(prompts().saveFile(c.options), c.chosen);
        EXPECT_EQ(p.texts(), c.shown);
        // Every dialog shown, the reopened ones included, must keep the caller's title and filter.
        for (const auto& shown : p.shown()) {
            if (shown.kind == PromptKind::SaveFile) {
                EXPECT_EQ(shown.options.title, QStringLiteral("Tallenna PDF-tiedostona"));
                EXPECT_EQ(shown.options.filter, QStringLiteral("PDF (*.pdf)|*.pdf"));
            }
        }
    }
}

TEST_F(ScriptedPromptsTest, PrinterChoiceOrCancel) {
    ScriptedPrompts p;
    const PrinterChoice laser{QStringLiteral("Laser"), QStringLiteral("HP LaserJet"), QString(), QString()};
    const PrinterChoice toFile{QString(), QString(), QString(), QStringLiteral("/tulosteet/tase.pdf")};
    // The first printer dialog gets laser as its answer and the second is cancelled.
    p.answerPrinter(laser).cancel(PromptKind::Printer);
    // The argument is only the dialog's preselection; the queued answer decides the result.
    EXPECT_EQ(prompts().choosePrinter(toFile), laser);
    EXPECT_EQ(prompts().choosePrinter(laser), std::nullopt);
    // The dialog's preselected printer is recorded, a file to print into included.
    ASSERT_EQ(p.shown().size(), 2);
    EXPECT_EQ(p.shown()[0].printer, toFile);
    EXPECT_EQ(p.shown()[1].printer, laser);
}

TEST_F(ScriptedPromptsTest, UnscriptedPromptsFailTheTestAndGetTheHarmlessAnswer) {
    // EXPECT_NONFATAL_FAILURE requires exactly one nonfatal failure whose message contains the
    // given text, and its statement may not use the test's local variables, so each block declares
    // its own ScriptedPrompts.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts p;
            EXPECT_EQ(prompts().question(QStringLiteral("Poistetaanko?")), Answer::No);
        },
        "unscripted question: \"Poistetaanko?\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts p;
            EXPECT_EQ(prompts().input(QStringLiteral("Anna nimi")), std::nullopt);
        },
        "unscripted input box");
    // Default-constructed options are enough; the failure comes from the missing answer, not the
    // dialog's contents.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts p;
            EXPECT_EQ(prompts().saveFile({}), std::nullopt);
        },
        "unscripted save-file dialog");
}

TEST_F(ScriptedPromptsTest, AnAnswerForAnotherKindOfPromptFailsTheTest) {
    // The queued yes answer meets an open-file dialog; the failure names what the script held and
    // the dialog gets the empty optional.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts p;
            p.answerYes();
            EXPECT_EQ(prompts().openFile({}), std::nullopt);
        },
        "where the script has an answer for a question");
    // Because exactly one failure is allowed, the mismatched entry is not reported a second time
    // as left unused when p is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts p;
            p.cancel(PromptKind::SaveFile);
            EXPECT_EQ(prompts().openFile({}), std::nullopt);
        },
        "open-file dialog came");
}

TEST_F(ScriptedPromptsTest, AnswersLeftUnusedFailTheTest) {
    // The question takes the yes answer; the input answer stays queued and is reported when p is
    // destroyed at the end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts p;
            p.answerYes().answerInput(QStringLiteral("x"));
            prompts().question(QStringLiteral("Kysymys"));
        },
        "no prompt came for: input box");
}

TEST_F(ScriptedPromptsTest, InstallsItselfAndPutsThePreviousBack) {
    // Constructing a ScriptedPrompts makes it what prompts() returns until it is destroyed.
    ScriptedPrompts outer;
    {
        ScriptedPrompts inner;
        prompts().information(QStringLiteral("sisempi"));
        // While inner exists it records the prompts; on its destruction outer is what prompts()
        // returns again.
        EXPECT_EQ(inner.shown().size(), 1);
    }
    prompts().information(QStringLiteral("ulompi"));
    // Outer holds only the prompt shown after inner was gone.
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("ulompi")});
}

// A test suite whose name ends in DeathTest is run before the others by Google Test, here before
// any ScriptedPrompts exists.
TEST(PromptsDeathTest, APromptWithNoImplementationEndsTheProgramLoudly) {
    // The threadsafe style re-executes the test binary and runs just this test in the child
    // instead of forking the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(prompts().information(QStringLiteral("x")),
                 "before any prompt implementation was installed");
}

// The common-dialog form is label|pattern pairs; a label that already ends in its pattern is kept,
// otherwise the pattern is appended in parentheses, "*.*" becomes "*", and ";" between patterns
// becomes a space.
TEST(QtNameFilters, FromTheCommonDialogForm) {
    const struct {
        const char* common;
        QStringList qt;
    } cases[] = {
        {"Database (*.mdb)|*.mdb", {QStringLiteral("Database (*.mdb)")}},
        {"Tietokanta|*.mdb", {QStringLiteral("Tietokanta (*.mdb)")}},
        {"Database (*.mdb)|*.mdb|Kaikki (*.*)|*.*",
         {QStringLiteral("Database (*.mdb)"), QStringLiteral("Kaikki (*)")}},
        {"Kirjat|*.mdb;*.md3", {QStringLiteral("Kirjat (*.mdb *.md3)")}},
        {"", {}},
        {"Puuttuva kuvio", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.common);
        // An empty filter and a label with no pattern after it both give no Qt filters.
        EXPECT_EQ(toQtNameFilters(QString::fromUtf8(c.common)), c.qt);
    }
}
