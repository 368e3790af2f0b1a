// Typed dates moved into the fiscal period, as a table of cases.
#include "shell/period_dates.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

using namespace kontava;

namespace {

class PeriodDates : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
};

TEST_F(PeriodDates, DateIntoPeriodMovesOneYearTowardsThePeriodOnce) {
    Settings().PeriodStart = QDate(2012, 1, 1);
    Settings().PeriodEnd = QDate(2012, 12, 31);
    const struct {
        QDate in;
        QDate out;
    } cases[] = {
        {QDate(2012, 6, 15), QDate(2012, 6, 15)},   {QDate(2013, 6, 15), QDate(2012, 6, 15)},
        {QDate(2010, 6, 15), QDate(2011, 6, 15)},   {QDate(2012, 2, 29), QDate(2012, 2, 29)},
        {QDate(2016, 2, 29), QDate(2015, 2, 28)},   {QDate(2012, 1, 1), QDate(2012, 1, 1)},
        {QDate(2012, 12, 31), QDate(2012, 12, 31)}, {QDate(2011, 12, 31), QDate(2012, 12, 31)},
        {QDate(2013, 1, 1), QDate(2012, 1, 1)},
    };
    for (const auto& c : cases) {
        // The ISO date in the failure text names the case that failed.
        EXPECT_EQ(DateIntoPeriod(c.in), c.out) << c.in.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
