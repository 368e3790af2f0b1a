// The message boxes and the beep.
#include "platform/prompts/scripted_prompts.h"
#include "platform/shell/system.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

using namespace kontava;

namespace {

class Messages : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
};

TEST_F(Messages, MessagesCarryTheirIconsAndBeepsFollowTheSoundSwitch) {
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    ShowInfo(QStringLiteral("Tieto"));
    ShowWarning(QStringLiteral("Varoitus"));
    EXPECT_EQ(prompts.messages(MessageIcon::Information), QStringList{QStringLiteral("Tieto")});
    EXPECT_EQ(prompts.messages(MessageIcon::Warning), QStringList{QStringLiteral("Varoitus")});
    BeepIfEnabled();
    EXPECT_EQ(system.beeps, 0);
    Settings().SoundEnabled = true;
    BeepIfEnabled();
    EXPECT_EQ(system.beeps, 1);
}

} // namespace
