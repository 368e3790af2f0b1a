// The message boxes, the messages held back for the event loop, and the beep.
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

class Messages : public ::testing::Test {
protected:
    // Settings are program-wide, so each test starts and ends on the defaults; a sound switch
    // turned on here must not carry over into the next test.
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
};

// ShowInfo and ShowWarning are recorded under their icons by the ScriptedPrompts living in this
// scope, and beeps are counted by the RecordingSystemServices.
TEST_F(Messages, MessagesCarryTheirIconsAndBeepsFollowTheSoundSwitch) {
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    ShowInfo(QStringLiteral("Tieto"));
    ShowWarning(QStringLiteral("Varoitus"));
    EXPECT_EQ(prompts.messages(MessageIcon::Information), QStringList{QStringLiteral("Tieto")});
    EXPECT_EQ(prompts.messages(MessageIcon::Warning), QStringList{QStringLiteral("Varoitus")});
    // After ResetSettings the sound switch is off, so this call must leave the beep count at 0;
    // only after SoundEnabled is set does one call give exactly one beep.
    BeepIfEnabled();
    EXPECT_EQ(system.beeps, 0);
    Settings().SoundEnabled = true;
    BeepIfEnabled();
    EXPECT_EQ(system.beeps, 1);
}

TEST_F(Messages, InfoLaterWaitsForTheEventLoopAndKeepsTheOrder) {
    int argc = 1;
    char name[] = "kontava";
    char* argv[] = {name, nullptr};
    // The application is local to the test, so it is destroyed at the end and the test that
    // asserts no instance exists still sees none.
    QCoreApplication app(argc, argv);
    ScriptedPrompts prompts;
    ShowInfoLater(QStringLiteral("Ensimmäinen"));
    ShowInfoLater(QStringLiteral("Toinen"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    // Both are called so the held-back messages get shown whether they wait as posted events or as
    // work for the running loop.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.messages(MessageIcon::Information),
              (QStringList{QStringLiteral("Ensimmäinen"), QStringLiteral("Toinen")}));
    // Once the queue has been shown, a new message waits for the loop again.
    ShowInfoLater(QStringLiteral("Kolmas"));
    // Still two texts: "Kolmas" was queued after the first batch was shown, so it waits for a new
    // pass of the loop.
    EXPECT_EQ(prompts.texts().size(), 2);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(
        prompts.messages(MessageIcon::Information),
        (QStringList{QStringLiteral("Ensimmäinen"), QStringLiteral("Toinen"), QStringLiteral("Kolmas")}));
}

TEST_F(Messages, PendingInfoShowsWhatWaitsAtOnceAndOnlyOnce) {
    int argc = 1;
    char name[] = "kontava";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ScriptedPrompts prompts;
    ShowInfoLater(QStringLiteral("Odottava"));
    // ShowPendingInfo shows the queue at once; the later event-loop pass then finds nothing left,
    // so the count stays at 1 rather than 2.
    ShowPendingInfo();
    EXPECT_EQ(prompts.messages(MessageIcon::Information), QStringList{QStringLiteral("Odottava")});
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.texts().size(), 1);
}

TEST_F(Messages, InfoLaterWithoutAnApplicationShowsAtOnce) {
    // Without an application no event loop will ever come.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ScriptedPrompts prompts;
    ShowInfoLater(QStringLiteral("Heti"));
    EXPECT_EQ(prompts.messages(MessageIcon::Information), QStringList{QStringLiteral("Heti")});
}

} // namespace
