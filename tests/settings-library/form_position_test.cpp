// Storing and restoring window positions, and pulling windows back onto the screen.
#include "settings_test_helpers.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <ovsetts/IniFiles.h>

namespace fs = std::filesystem;
using settings_test::FakeWindow;
using settings_test::ReadBytes;
using settings_test::WriteBytes;

namespace {

using settings_test::PrintTo;

constexpr const char* kKey = "frmTositteet10";
// The rejection tests compare with this string to show that the window was not moved.
constexpr const char* kStart = "2000,1500,6000,4000"; // FakeWindow's own place, on screen

class FormPositionTest : public ::testing::Test {
protected:
    // A bare file name, which the library resolves in the test settings folder where Store and the
    // checks look.
    void SetUp() override {
        ini.sInifile = "ovkontava.ini";
        ini.sSection = "FORMS";
    }
    // Overwrites the whole file with one key in FORMS, so each case starts from that single stored
    // value.
    void Store(const std::string& position) {
        WriteBytes(kontava::test::iniDir() / "ovkontava.ini",
                   "[FORMS]\n" + std::string(kKey) + "=" + position + "\n");
    }

    ovsetts::IniFiles ini;
};

// The saved value is left, top, width and height in twips, comma-separated with no blanks, and
// SetFormPosition with its default arguments applies it unchanged to another window.
TEST_F(FormPositionTest, SavedPositionIsLeftTopWidthHeightInTwips) {
    const FakeWindow window(1200, 900, 8970, 2025);
    EXPECT_EQ(ini.SaveFormPosition(window, kKey), 0);
    EXPECT_EQ(ReadBytes(kontava::test::iniDir() / "ovkontava.ini"),
              "[FORMS]\nfrmTositteet10=1200,900,8970,2025\n");

    FakeWindow other;
    EXPECT_EQ(ini.SetFormPosition(other, kKey), 0);
    EXPECT_EQ(other.Position(), "1200,900,8970,2025");
}

// When the window's position cannot be read, the result is -1 and no file is created.
TEST_F(FormPositionTest, AWindowThatCannotBeReadIsNotStored) {
    FakeWindow window;
    window.failReads = true;
    EXPECT_EQ(ini.SaveFormPosition(window, kKey), -1);
    EXPECT_FALSE(fs::exists(kontava::test::iniDir() / "ovkontava.ini"));
}

struct AppliedCase {
    const char* name;
    // An empty string means Store is not called, so no file exists.
    const char* stored; // "" for nothing stored
    const char* posit;
    const char* expected;
};

class AppliedPosition : public FormPositionTest, public ::testing::WithParamInterface<AppliedCase> {};

TEST_P(AppliedPosition, MovesAndSizesTheWindow) {
    if (*GetParam().stored) {
        Store(GetParam().stored);
    }
    FakeWindow window;
    // The third argument asks for the window to be kept on screen.
    EXPECT_EQ(ini.SetFormPosition(window, kKey, true, GetParam().posit), 0);
    EXPECT_EQ(window.Position(), GetParam().expected);
}

// Parts may have blanks around them and may have decimals, which round half to even: 1200.5 gives
// 1200, 2025.5 gives 2026 and 8970.6 gives 8971. The posit is used only when nothing is stored;
// with neither, the result is 0 and the window stays at kStart.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppliedPosition,
    ::testing::Values(
        AppliedCase{"Stored", "1200,900,8970,2025", "", "1200,900,8970,2025"},
        AppliedCase{"BlanksAroundParts", " 1200 ,900, 8970 ,2025 ", "", "1200,900,8970,2025"},
        AppliedCase{"DecimalsRoundHalfToEven", "1200.5,900.4,8970.6,2025.5", "", "1200,900,8971,2026"},
        AppliedCase{"ThePositGivenWhenNothingIsStored", "", "300,400,5000,3000", "300,400,5000,3000"},
        AppliedCase{"StoredWinsOverThePosit", "1200,900,8970,2025", "300,400,5000,3000",
                    "1200,900,8970,2025"},
        AppliedCase{"NothingStoredNothingGiven", "", "", "2000,1500,6000,4000"}),
    [](const auto& info) { return info.param.name; });

struct RejectedCase {
    const char* name;
    const char* position;
};

class RejectedPosition : public FormPositionTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedPosition, LeavesTheWindowWhereItWas) {
    Store(GetParam().position);
    FakeWindow window;
    EXPECT_EQ(ini.SetFormPosition(window, kKey), -1);
    EXPECT_EQ(window.Position(), kStart);
}

TEST_P(RejectedPosition, TheSameFromThePosit) {
    FakeWindow window;
    EXPECT_EQ(ini.SetFormPosition(window, kKey, true, GetParam().position), -1);
    EXPECT_EQ(window.Position(), kStart);
}

// Left, top, width and height must all be above zero; the value needs exactly four numbers, each
// within range, with no letters and no empty parts; 0.4 rounds to 0 and is refused. The same value
// given as the posit is refused in the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedPosition,
    ::testing::Values(
        RejectedCase{"ZeroLeftTop", "0,0,8970,2025"}, RejectedCase{"NegativeLeft", "-15,300,8970,2025"},
        RejectedCase{"ZeroTopAfterGoodLeft", "1200,0,8970,2025"},
        RejectedCase{"ZeroWidth", "1200,900,0,2025"}, RejectedCase{"ZeroHeight", "1200,900,8970,0"},
        RejectedCase{"NegativeHeight", "1200,900,8970,-5"}, RejectedCase{"RoundsToZero", "0.4,900,8970,2025"},
        RejectedCase{"ThreeNumbers", "1200,900,8970"}, RejectedCase{"OneNumber", "1200"},
        RejectedCase{"Letters", "a,b,c,d"}, RejectedCase{"LetterAtTheEnd", "1200,900,8970,2025x"},
        RejectedCase{"EmptyPart", "1200,,8970,2025"}, RejectedCase{"MissingHeight", "1200,900,8970,"},
        RejectedCase{"FiveNumbers", "1200,900,8970,2025,7"},
        RejectedCase{"BeyondRange", "1200,99999999999,8970,2025"}),
    [](const auto& info) { return info.param.name; });

// The parse fails with -1, yet the screen step still runs: left 14000 plus width 6000 passes
// 15360, so left becomes 15360 - 6000 = 9360.
TEST_F(FormPositionTest, RejectedPositionStillPullsTheWindowOnScreen) {
    Store("0,0,8970,2025");
    FakeWindow window(14000, 1500, 6000, 4000); // reaches past the right edge
    EXPECT_EQ(ini.SetFormPosition(window, kKey), -1);
    EXPECT_EQ(window.Position(), "9360,1500,6000,4000");
}

// With nothing stored and no posit the call succeeds but skips the screen step, so the window
// stays past the edges.
TEST_F(FormPositionTest, NothingToApplyDoesNotPullTheWindowOnScreen) {
    FakeWindow window(14000, 11000, 6000, 4000);
    EXPECT_EQ(ini.SetFormPosition(window, kKey), 0);
    EXPECT_EQ(window.Position(), "14000,11000,6000,4000");
}

// Once the screen step fails, the window is put back at kStart instead of being left at the stored
// place.
TEST_F(FormPositionTest, AFailingWindowIsPutBack) {
    Store("1200,900,8970,2025");
    FakeWindow window;
    window.failScreen = true; // the parse passes, then keeping it on screen fails
    EXPECT_EQ(ini.SetFormPosition(window, kKey), -1);
    EXPECT_EQ(window.Position(), kStart);
}

struct ScreenCase {
    const char* name;
    const char* stored;
    bool fullyOnScreen;
    const char* expected;
};

class KeepOnScreen : public FormPositionTest, public ::testing::WithParamInterface<ScreenCase> {};

// The screen is 15360 x 11520 twips; only the place changes, never the size.
TEST_P(KeepOnScreen, MovesTheWindowInsideTheScreen) {
    Store(GetParam().stored);
    FakeWindow window;
    EXPECT_EQ(ini.SetFormPosition(window, kKey, GetParam().fullyOnScreen), 0);
    EXPECT_EQ(window.Position(), GetParam().expected);
}

// A window past an edge is moved so that its far side meets that edge: 15360 - 3000 = 12360 and
// 11520 - 2025 = 9495. A window wider or taller than the screen goes to 0 on that axis. 2147483000
// plus 2000 would pass the int maximum, yet the result is 13360 and 9520, so the check does not
// overflow. With false nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepOnScreen,
    ::testing::Values(ScreenCase{"Inside", "1200,900,8970,2025", true, "1200,900,8970,2025"},
                      ScreenCase{"TouchingBothEdges", "6390,9495,8970,2025", true, "6390,9495,8970,2025"},
                      ScreenCase{"PastTheRight", "14000,900,3000,2025", true, "12360,900,3000,2025"},
                      ScreenCase{"PastTheBottom", "1200,11000,3000,2025", true, "1200,9495,3000,2025"},
                      ScreenCase{"PastBoth", "15000,11000,3000,2025", true, "12360,9495,3000,2025"},
                      ScreenCase{"WiderThanTheScreen", "1200,900,20000,2025", true, "0,900,20000,2025"},
                      ScreenCase{"TallerThanTheScreen", "1200,900,3000,12000", true, "1200,0,3000,12000"},
                      ScreenCase{"AsWideAsTheScreen", "1200,900,15360,2025", true, "0,900,15360,2025"},
                      ScreenCase{"NoSumOverflow", "2147483000,2147483000,2000,2000", true,
                                 "13360,9520,2000,2000"},
                      ScreenCase{"NotAsked", "14000,11000,3000,2025", false, "14000,11000,3000,2025"}),
    [](const auto& info) { return info.param.name; });

} // namespace
