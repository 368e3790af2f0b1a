#pragma once
// A small book in memory (accounts, vouchers, entries) and a control wired to it, for the report
// tests.

#include "report_control.h"
#include "report_data_source.h"
#include "report_output.h"
#include "test_environment.h"

#include <memory>

namespace kontava::report::test {

inline constexpr const char* kBookPath = "/kirjat/demo1.mdb";

inline qint64 euros(double v) {
    return static_cast<qint64>(v * 10000.0 + (v < 0 ? -0.5 : 0.5));
}

inline QString fixturePath(const char* name) {
    return QString::fromStdString((kontava::test::sourceDir() / "tests/fixtures/reports" / name).string());
}

// Accounts 1910, 3000, 4000 (the last without entries); vouchers 1 to 3 of 2024 and the
// auxiliary voucher -1 with one empty entry per account.
inline std::shared_ptr<MemoryDataSource> smallBook() {
    auto book = std::make_shared<MemoryDataSource>();
    const auto t = [](const char* s) { return ReportValue::text(QString::fromUtf8(s)); };
    const auto i = [](qint64 v) { return ReportValue::integer(v); };
    const auto m = [](double v) { return ReportValue::money(euros(v)); };
    const auto b = [](bool v) { return ReportValue::boolean(v); };
    const auto d = [](int y, int mo, int da) { return ReportValue::date(QDate(y, mo, da)); };
    book->addTable(QStringLiteral("tl"),
                   {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo", "tlLoppusaldo", "tlPrint"},
                   {{i(1), i(1910), t("Pankkitili"), m(1000), m(2.94), b(true)},
                    {i(2), i(3000), t("Jäsenmaksut"), m(0), m(-250), b(true)},
                    {i(3), i(4000), t("Kulut"), m(0), m(1247.06), b(true)}});
    book->addTable(QStringLiteral("to"),
                   {"toID", "toNumero", "toPvm", "toSelite", "toAvaustosite", "toPaatostosite"},
                   {{i(1), i(1), d(2024, 1, 15), t("Jäsenmaksut"), b(false), b(false)},
                    {i(2), i(2), d(2024, 2, 1), t("Matin 'Paja' lasku"), b(false), b(false)},
                    {i(3), i(3), d(2024, 3, 10), t("Kahvit"), b(false), b(false)},
                    {i(4), i(-1), d(2024, 1, 2), t(""), b(false), b(false)}});
    book->addTable(QStringLiteral("vi"), {"viID", "vitoID", "vitlID", "viTyyppi", "viArvo", "viSelite"},
                   {{i(1), i(1), i(1), t("D"), m(250), t("")},
                    {i(2), i(1), i(2), t("K"), m(250), t("")},
                    {i(3), i(2), i(3), t("D"), m(1234.56), t("")},
                    {i(4), i(2), i(1), t("K"), m(1234.56), t("")},
                    {i(5), i(3), i(3), t("D"), m(12.5), t("")},
                    {i(6), i(3), i(1), t("K"), m(12.5), t("")},
                    {i(7), i(4), i(1), {}, {}, {}},
                    {i(8), i(4), i(2), {}, {}, {}},
                    {i(9), i(4), i(3), {}, {}, {}}});
    return book;
}

// Records what reaches the windows and the printer; a print can be made to fail.
class RecordingOutput : public ReportOutput {
public:
    std::optional<QString> showPreview(std::shared_ptr<const PageModel> model, const PrintJob& job) override {
        previews.push_back(std::move(model));
        jobs.push_back(job);
        return std::nullopt;
    }
    std::optional<QString> print(const PageModel& model, const PrintJob& job) override {
        printed.push_back(model);
        jobs.push_back(job);
        return printFailure;
    }
    std::vector<std::shared_ptr<const PageModel>> previews;
    std::vector<PageModel> printed;
    std::vector<PrintJob> jobs;
    std::optional<QString> printFailure;
};

// A control prepared as the program prepares it before a report: every data file at the book.
inline void pointAtBook(ReportControl& control) {
    for (int i = 0; i < ReportControl::DataFileCount; ++i) {
        control.setDataFile(i, QString::fromUtf8(kBookPath));
    }
}

} // namespace kontava::report::test
