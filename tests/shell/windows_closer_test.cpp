// Closing the other windows before the program ends.
#include "platform/prompts/scripted/scripted_prompts.h"
#include "shell/messages.h"
#include "shell/windows_closer.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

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

// A window closed by the closer closes as its "Sulje" would; closed at any other time (the close box,
// the main window's "Sulje") it closes as before, also after a closing that failed.
TEST_F(WindowsCloserTest, WindowsKnowTheyCloseForAnotherBookOnlyWhileTheCloserRuns) {
    std::vector<bool> heard;
    bool fail = false;
    SetWindowsCloser([&](const QObject*) {
        heard.push_back(ClosingForBookChange());
        if (fail) {
            throw std::runtime_error("ikkuna kaatui");
        }
        return true;
    });
    EXPECT_FALSE(ClosingForBookChange());
    EXPECT_TRUE(CloseWindowsBeforeEnd());
    EXPECT_FALSE(ClosingForBookChange());
    fail = true;
    EXPECT_THROW(CloseWindowsBeforeEnd(), std::runtime_error);
    EXPECT_FALSE(ClosingForBookChange());
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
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
