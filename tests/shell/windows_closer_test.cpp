// Closing the other windows before the program ends.
#include "platform/prompts/scripted/scripted_prompts.h"
#include "shell/messages.h"
#include "shell/windows_closer.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

class WindowsCloserTest : public ::testing::Test {
protected:
    void TearDown() override { SetWindowsCloser({}); }
};

TEST_F(WindowsCloserTest, WithoutACloserNothingStaysOpen) {
    EXPECT_TRUE(CloseWindowsBeforeEnd());
    EXPECT_TRUE(CloseWindowsBeforeEnd(nullptr));
}

TEST_F(WindowsCloserTest, TheCloserHearsWhoAsksAndMayKeepAWindowOpen) {
    const QObject asker;
    const QObject* heard = nullptr;
    bool allClosed = false;
    SetWindowsCloser([&](const QObject* caller) {
        heard = caller;
        return allClosed;
    });
    EXPECT_FALSE(CloseWindowsBeforeEnd(&asker));
    EXPECT_EQ(heard, &asker);
    allClosed = true;
    EXPECT_TRUE(CloseWindowsBeforeEnd());
    EXPECT_EQ(heard, nullptr);
}

TEST_F(WindowsCloserTest, WhatTheClosingWindowsToldIsShownBeforeTheEnd) {
    // The program ends after this call, so no event loop comes to show the closing's messages.
    int argc = 1;
    char name[] = "kontava";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ScriptedPrompts prompts;
    SetWindowsCloser([](const QObject*) {
        ShowInfoLater(QStringLiteral("Tosite tallennettu."));
        return true;
    });
    EXPECT_TRUE(CloseWindowsBeforeEnd());
    EXPECT_EQ(prompts.messages(MessageIcon::Information), QStringList{QStringLiteral("Tosite tallennettu.")});
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.texts().size(), 1);
}

} // namespace
