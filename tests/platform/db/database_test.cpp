// Opening books (and why one does not open), shared connections, copies, compaction, repair,
// and statements that fail without changing the book.
#include "book_fixture.h"
#include "btree_pages.h"
#include "raw_book.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringDecoder>
#include <algorithm>
#include <db/database.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using dbtest::makeBook;
using dbtest::sideFiles;
using dbtest::tempPath;

namespace {

int openError(const QString& path) {
    try {
        db::Engine::OpenDatabase(path).Close();
    } catch (const db::DbError& e) {
        return e.number();
    }
    return 0;
}

int count(db::Database& book, const QString& sql) {
    db::Recordset rs = book.OpenRecordset(sql, db::RecordsetType::Snapshot);
    return int(rs.Field(0).toInt64());
}

// A book with enough rows in vi that its table spans many pages.
QString bigBook(int vouchers) {
    const QString path = makeBook();
    db::Database book = db::Engine::OpenDatabase(path);
    dbtest::addVouchers(book, vouchers);
    book.Close();
    return path;
}

struct RawLock {
    sqlite3* db = nullptr;
    explicit RawLock(const QString& path) {
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE tl SET tlNimi = tlNimi;",
                     nullptr, nullptr, nullptr);
    }
    ~RawLock() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

class BusyTimeout {
public:
    explicit BusyTimeout(int ms) : m_old(db::Engine::BusyTimeout()) { db::Engine::SetBusyTimeout(ms); }
    ~BusyTimeout() { db::Engine::SetBusyTimeout(m_old); }

private:
    int m_old;
};

} // namespace

TEST(OpenDatabase, TellsWhyABookDoesNotOpen) {
    const QString book = makeBook();
    const QByteArray bytes = dbtest::readFile(book);
    ASSERT_GT(bytes.size(), 8192);

    auto withBytes = [](const QString& name, const QByteArray& content) {
        const QString path = tempPath(name);
        dbtest::writeFile(path, content);
        return path;
    };
    QByteArray flippedHeader = bytes;
    flippedHeader[3] = char(flippedHeader[3] ^ 0x20); // "SQLite format 3" no more
    QByteArray brokenPage = bytes;
    for (int i = 4096; i < 4096 + 100; ++i) {
        brokenPage[i] = char(0xA5); // the header of the second page
    }
    QDir(dbtest::tempPath("folder.mdb")).mkpath(".");

    struct Case {
        QString path;
        int number;
    };
    const Case cases[] = {
        {book, 0},
        {QString(), db::err::FileNotFound},
        {tempPath("puuttuu.mdb"), db::err::FileNotFound},
        {tempPath("eiole/kirja.mdb"), db::err::PathNotFound},
        {tempPath("folder.mdb"), db::err::FileNotFound},
        {withBytes("teksti.mdb", "Tämä on tekstitiedosto, ei tietokanta.\n"), db::err::Damaged},
        {withBytes("tyhja.mdb", QByteArray()), db::err::Damaged},
        {withBytes("katkaistu.mdb", bytes.left(bytes.size() / 2)), db::err::Damaged},
        {withBytes("otsake.mdb", flippedHeader), db::err::Damaged},
        {withBytes("sivu.mdb", brokenPage), db::err::Damaged},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openError(c.path), c.number) << c.path.toStdString();
    }
    // A failed open changes nothing in the file.
    EXPECT_EQ(dbtest::readFile(tempPath("sivu.mdb")), brokenPage);
}

TEST(OpenDatabase, LockedBookIsInUseNotDamaged) {
    const QString path = makeBook();
    BusyTimeout quick(100);
    {
        RawLock lock(path);
        EXPECT_EQ(openError(path), db::err::FileInUse);
    }
    EXPECT_EQ(openError(path), 0);
}

TEST(OpenDatabase, MissingPermissionIsReportedAsSuch) {
    if (::geteuid() == 0) {
        GTEST_SKIP()
            << "running as root: permission bits do not stop root, so a denied read cannot be made here";
    }
    const QString path = makeBook();
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_EQ(openError(path), db::err::NoPermission);
    // A write-protected file opens for reading, and a write says why it fails.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    {
        db::Database book = db::Engine::OpenDatabase(path);
        EXPECT_TRUE(book.IsReadOnly());
        EXPECT_EQ(count(book, "SELECT COUNT(*) AS n FROM tl"), 4);
        try {
            book.Execute("DELETE FROM tl");
            ADD_FAILURE() << "a write-protected book was changed";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::ReadOnly);
        }
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A folder that may not be written: the book cannot be shared, which is no damage.
    const QString folder = tempPath("suojattu");
    QDir().mkpath(folder);
    const QString inside = folder + "/kirja.mdb";
    ASSERT_TRUE(QFile::copy(path, inside));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(openError(inside), db::err::NoPermission);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(OpenDatabase, ReadOnlyOpenRefusesWrites) {
    const QString path = makeBook();
    db::OpenOptions options;
    options.readOnly = true;
    db::Database book = db::Engine::OpenDatabase(path, options);
    EXPECT_TRUE(book.IsReadOnly());
    EXPECT_EQ(count(book, "SELECT COUNT(*) AS n FROM tl"), 4);
    for (const char* sql : {"DELETE FROM tl", "INSERT INTO tl (tlNumero) VALUES (1)"}) {
        try {
            book.Execute(sql);
            ADD_FAILURE() << sql;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::ReadOnly) << sql;
        }
    }
    db::Recordset rs = book.OpenRecordset("SELECT * FROM tl");
    EXPECT_THROW(rs.AddNew(), db::DbError);
}

TEST(OpenDatabase, KeepsIndexesOnJoinColumns) {
    const QString path = makeBook();
    db::Engine::OpenDatabase(path).Close();
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &raw);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT il.name FROM sqlite_master m, pragma_index_list(m.name) il "
                       "WHERE m.type = 'table' AND il.name LIKE 'kontava_%' ORDER BY 1",
                       -1, &st, nullptr);
    QStringList names;
    while (sqlite3_step(st) == SQLITE_ROW) {
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    EXPECT_EQ(names, (QStringList{"kontava_mr_mrBelongsToGroup", "kontava_mr_mrmaID", "kontava_tl_tlNumero",
                                  "kontava_to_toNumero", "kontava_to_toPvm", "kontava_vi_vitlID",
                                  "kontava_vi_vitoID"}));
}

TEST(CreateDatabase, NeverOverwritesAndNeedsItsFolder) {
    const QString existing = makeBook();
    const QByteArray before = dbtest::readFile(existing);
    struct Case {
        QString path;
        int number;
    };
    const Case cases[] = {
        {existing, db::err::AlreadyExists},
        {tempPath("eiole/uusi.mdb"), db::err::PathNotFound},
        {QString(), db::err::FileNotFound},
    };
    for (const Case& c : cases) {
        try {
            db::Engine::CreateDatabase(c.path);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.path.toStdString();
        }
    }
    EXPECT_EQ(dbtest::readFile(existing), before);
    // A new book is a book at once, even before it has tables.
    db::Engine::CreateDatabase(tempPath("uusi.mdb")).Close();
    EXPECT_EQ(openError(tempPath("uusi.mdb")), 0);
}

TEST(Connections, SeveralWorkOnOneBookAndTheClosedBookIsOneFile) {
    const QString path = makeBook();
    db::Database a = db::Engine::OpenDatabase(path);
    db::Database b = db::Engine::OpenDatabase(path);
    db::Recordset held = b.OpenRecordset("SELECT * FROM tl"); // an open set does not block writers
    a.Execute("INSERT INTO tl (tlNumero, tlNimi) VALUES (5000, 'Uusi')");
    b.Execute("UPDATE tl SET tlNimi = 'Muutettu' WHERE tlNumero = 5000");
    EXPECT_EQ(count(a, "SELECT COUNT(*) AS n FROM tl WHERE tlNimi = 'muutettu'"), 1);
    EXPECT_TRUE(QFileInfo::exists(path + "-wal"));
    held.Close();
    a.Close();
    b.Close();
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    // The main file alone holds every change.
    const QString copy = tempPath("pelkka.mdb");
    ASSERT_TRUE(QFile::copy(path, copy));
    db::Database c = db::Engine::OpenDatabase(copy);
    EXPECT_EQ(count(c, "SELECT COUNT(*) AS n FROM tl WHERE tlNimi = 'Muutettu'"), 1);
}

TEST(Connections, ClosingOneHandleClosesItsCopies) {
    db::Database book = db::Engine::OpenDatabase(makeBook());
    db::Database same = book;
    db::Recordset rs = book.OpenRecordset("SELECT * FROM tl");
    same.Close();
    EXPECT_FALSE(book.IsOpen());
    EXPECT_FALSE(rs.IsOpen());
    try {
        (void)rs.Field("tlNimi");
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::ObjectClosed);
    }
    try {
        book.Execute("DELETE FROM tl");
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::ObjectClosed);
    }
    book.Close(); // twice is harmless
}

// The program's state holding its book is a static made before the database layer's first use, so
// it is destroyed after the layer's registry of open books: closing the book there crashed at exit.
TEST(ConnectionsDeathTest, ABookStillOpenAtExitClosesWithoutCrashing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child runs this test again from its start
    struct ProgramState {
        ProgramState() {}
        db::Database book;
    };
    static ProgramState state; // made before the layer's first use in the child
    const QString path = dbtest::tempPath(QStringLiteral("exit.mdb"));
    if (!QFileInfo::exists(path)) {
        makeBook(QStringLiteral("exit.mdb"));
    }
    EXPECT_EXIT(
        {
            state.book = db::Engine::OpenDatabase(path);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Copies, ConsistentCopyOfAnOpenBook) {
    const QString path = makeBook();
    db::Database book = db::Engine::OpenDatabase(path);
    dbtest::addVouchers(book, 20);
    const QString target = tempPath("varmuuskopio.mdb");
    book.CopyTo(target);
    try {
        book.CopyTo(target);
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::AlreadyExists);
    }
    book.Execute("DELETE FROM vi");
    book.CopyTo(target, true);
    db::Database copy = db::Engine::OpenDatabase(target);
    EXPECT_EQ(count(copy, "SELECT COUNT(*) AS n FROM vi"), 0);
    EXPECT_EQ(count(copy, "SELECT COUNT(*) AS n FROM [to]"), 20);
    copy.Close();
    db::Engine::CopyDatabase(path, tempPath("toinen.mdb"));
    EXPECT_TRUE(db::Engine::CheckIntegrity(tempPath("toinen.mdb")));
}

// Regression: a reader of a write-ahead-log book makes its log and the log's index, and one that
// may only read cannot remove them, so the check of a backup copy and a copy of a closed book left
// an empty "-wal" and a "-shm" beside the file, which the stick's list then showed as copies.
TEST(Copies, ACheckOrACopyMakesNoSideFileBesideAFileThatHadNone) {
    const struct {
        const char* name;
        const char* journalMode;
        bool writeProtected;
    } cases[] = {
        {"a closed book", "WAL", false},
        {"a write-protected book", "WAL", true},
        {"a book in the rollback mode", "DELETE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            makeBook(QStringLiteral("katsottava-%1-%2.mdb").arg(c.journalMode).arg(int(c.writeProtected)));
        {
            sqlite3* raw = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &raw);
            sqlite3_exec(raw, (QByteArray("PRAGMA journal_mode=") + c.journalMode).constData(), nullptr,
                         nullptr, nullptr);
            sqlite3_close(raw);
        }
        ASSERT_EQ(sideFiles(path), QStringList{});
        if (c.writeProtected) {
            QFile::setPermissions(path, QFileDevice::ReadOwner);
        }
        const QByteArray before = dbtest::readFile(path);
        const QString target =
            tempPath(QStringLiteral("kopio-%1-%2.mdb").arg(c.journalMode).arg(int(c.writeProtected)));

        EXPECT_TRUE(db::Engine::CheckIntegrity(path));
        EXPECT_EQ(sideFiles(path), QStringList{});
        db::Engine::CopyDatabase(path, target);
        EXPECT_EQ(sideFiles(path), QStringList{});
        EXPECT_EQ(sideFiles(target), QStringList{});
        EXPECT_EQ(dbtest::readFile(path), before);

        EXPECT_TRUE(db::Engine::CheckIntegrity(target));
        EXPECT_EQ(sideFiles(target), QStringList{});
        db::Database copy = db::Engine::OpenDatabase(target);
        EXPECT_EQ(count(copy, "SELECT COUNT(*) AS n FROM tl"), 4);
        copy.Close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Side files already there belong to a connection that has the book open, or hold what a crash
// left in the log: the check and the copy read them and leave them as they are.
TEST(Copies, ACheckOrACopyLeavesTheSideFilesAlreadyThere) {
    const QString path = makeBook();
    {
        // A program that ended without closing its book: rows only in the log.
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(raw, "INSERT INTO tl (tlNumero, tlNimi) VALUES (5000, 'Lokissa')", nullptr, nullptr,
                     nullptr);
        sqlite3_close(raw);
    }
    ASSERT_EQ(sideFiles(path), (QStringList{"-wal", "-shm"}));
    const QByteArray book = dbtest::readFile(path);
    const QByteArray log = dbtest::readFile(path + "-wal");
    ASSERT_GT(log.size(), 0);

    EXPECT_TRUE(db::Engine::CheckIntegrity(path));
    db::Engine::CopyDatabase(path, tempPath("lokista.mdb"));
    EXPECT_EQ(sideFiles(path), (QStringList{"-wal", "-shm"}));
    EXPECT_EQ(dbtest::readFile(path + "-wal"), log);
    EXPECT_EQ(dbtest::readFile(path), book);
    db::Database copy = db::Engine::OpenDatabase(tempPath("lokista.mdb"));
    EXPECT_EQ(count(copy, "SELECT COUNT(*) AS n FROM tl WHERE tlNimi = 'Lokissa'"), 1);
    copy.Close();

    // A book another connection has open: its files stay, and so does its work.
    const QString open = makeBook(QStringLiteral("auki.mdb"));
    db::Database holder = db::Engine::OpenDatabase(open);
    holder.Execute("INSERT INTO tl (tlNumero, tlNimi) VALUES (5000, 'Auki')");
    ASSERT_EQ(sideFiles(open), (QStringList{"-wal", "-shm"}));
    EXPECT_TRUE(db::Engine::CheckIntegrity(open));
    db::Engine::CopyDatabase(open, tempPath("auki-kopio.mdb"));
    EXPECT_EQ(sideFiles(open), (QStringList{"-wal", "-shm"}));
    holder.Execute("INSERT INTO tl (tlNumero, tlNimi) VALUES (5001, 'Auki')");
    EXPECT_EQ(count(holder, "SELECT COUNT(*) AS n FROM tl WHERE tlNimi = 'Auki'"), 2);
    holder.Close();
    EXPECT_EQ(sideFiles(open), QStringList{});
}

TEST(Compaction, WritesANewFileAndNeverOverwrites) {
    const QString path = makeBook();
    {
        db::Database book = db::Engine::OpenDatabase(path);
        dbtest::addVouchers(book, 300);
        book.Execute("DELETE FROM vi WHERE viTyyppi = 'K'");
    }
    const QString target = path + "2";
    db::Engine::CompactDatabase(path, target);
    EXPECT_TRUE(db::Engine::CheckIntegrity(target));
    EXPECT_LT(QFileInfo(target).size(), QFileInfo(path).size());
    db::Database compacted = db::Engine::OpenDatabase(target);
    EXPECT_EQ(count(compacted, "SELECT COUNT(*) AS n FROM vi"), 300);
    compacted.Close();

    const QByteArray before = dbtest::readFile(target);
    for (const QString& existing : {target, path}) {
        try {
            db::Engine::CompactDatabase(path, existing);
            ADD_FAILURE();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::AlreadyExists);
        }
    }
    EXPECT_EQ(dbtest::readFile(target), before);
    try {
        db::Engine::CompactDatabase(tempPath("puuttuu.mdb"), tempPath("uusi.mdb"));
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::FileNotFound);
    }
}

TEST(Repair, SalvagesEveryReadableRowAndKeepsTheDamagedOriginal) {
    const QString path = bigBook(1500);
    {
        db::Database book = db::Engine::OpenDatabase(path);
        book.CreateQueryDef("viennit", "SELECT * FROM vi WHERE viAvausvienti = False");
        book.TableDefNamed("vi").FieldNamed("viArvo").SetProperty("Format",
                                                                  db::Value(QStringLiteral("#,##0.00 mk")));
    }
    // Ruin the middle one of vi's leaf pages.
    std::vector<int> leaves;
    {
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT pageno FROM dbstat WHERE name = 'vi' AND pagetype = 'leaf' ORDER BY path",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            leaves.push_back(sqlite3_column_int(st, 0));
        }
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }
    ASSERT_GT(leaves.size(), 10u);
    QByteArray bytes = dbtest::readFile(path);
    const int bad = leaves[leaves.size() / 2] - 1;
    for (int i = bad * 4096; i < bad * 4096 + 4096; i += 7) {
        bytes[i] = char(0x5A);
    }
    dbtest::writeFile(path, bytes);
    ASSERT_EQ(openError(path), db::err::Damaged);
    // A private book stays private when its repaired file takes its place.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);

    const QString kept = db::Engine::RepairDatabase(path);
    EXPECT_EQ(kept, path + ".vioittunut");
    EXPECT_EQ(dbtest::readFile(kept), bytes);
    EXPECT_TRUE(db::Engine::CheckIntegrity(path));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    db::Database repaired = db::Engine::OpenDatabase(path);
    const int vi = count(repaired, "SELECT COUNT(*) AS n FROM vi");
    const int to = count(repaired, "SELECT COUNT(*) AS n FROM [to]");
    EXPECT_GT(vi + to, 4500 - 200); // one page holds a few dozen rows
    EXPECT_LT(vi + to, 4500);
    EXPECT_EQ(count(repaired, "SELECT COUNT(*) AS n FROM tl"), 4);
    // Rows on both sides of the damage survive.
    EXPECT_EQ(count(repaired, "SELECT COUNT(*) AS n FROM vi WHERE viID = 1 OR viID = 3000"), 2);
    EXPECT_EQ(repaired.QueryDefNamed("viennit").SQL(), "SELECT * FROM vi WHERE viAvausvienti = False");
    EXPECT_EQ(repaired.TableDefNamed("vi").FieldNamed("viArvo").Property("Format").toString(), "#,##0.00 mk");
    // Counters go on above every key handed out before.
    db::Recordset rs = repaired.OpenRecordset("SELECT * FROM vi WHERE viID = 0");
    rs.AddNew();
    EXPECT_EQ(rs.Field("viID").toLong(), 3001);
    rs.CancelUpdate();
}

TEST(Repair, LeavesIntactAndUnreadableFilesAlone) {
    const QString intact = makeBook();
    const QByteArray before = dbtest::readFile(intact);
    EXPECT_EQ(db::Engine::RepairDatabase(intact), QString());
    EXPECT_EQ(dbtest::readFile(intact), before);

    const QString text = tempPath("teksti.mdb");
    dbtest::writeFile(text, "ei tietokanta");
    try {
        db::Engine::RepairDatabase(text);
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Damaged);
    }
    EXPECT_EQ(dbtest::readFile(text), QByteArray("ei tietokanta"));
    EXPECT_FALSE(QFileInfo::exists(text + ".vioittunut"));
}

std::vector<qint64> rawKeys(const QString& path, const char* table) {
    return kontava::test::RawNumbers(path, QByteArray("SELECT rowid FROM \"") + table + "\" ORDER BY rowid");
}

// The stretches of a table's keys that a salvage lost, from the pristine book and the salvaged
// one: each run of pristine keys that did not come over, between the kept keys on its sides.
std::vector<std::pair<std::optional<qint64>, std::optional<qint64>>>
lostStretches(const std::vector<qint64>& pristine, const std::vector<qint64>& kept) {
    std::vector<std::pair<std::optional<qint64>, std::optional<qint64>>> stretches;
    const std::set<qint64> keptSet(kept.begin(), kept.end());
    bool inRun = false;
    for (const qint64 key : pristine) {
        if (keptSet.count(key)) {
            if (inRun) {
                stretches.back().second = key;
                inRun = false;
            }
            continue;
        }
        if (!inRun) {
            inRun = true;
            const auto before = std::lower_bound(kept.begin(), kept.end(), key);
            stretches.push_back(
                {before == kept.begin() ? std::nullopt : std::optional<qint64>(*(before - 1)), std::nullopt});
        }
    }
    return stretches;
}

// Regression: the salvage knew where a table's read broke off and passed none of it on, so a
// repair that lost vouchers together with their entries was told as complete.
TEST(Repair, TellsEveryStretchOfKeysItCouldNotReadAsThePristineBookShows) {
    const QString pristine = bigBook(600);
    const int pageSize = int(kontava::test::RawNumbers(pristine, "PRAGMA page_size").at(0));
    const auto zeroPage = [&](QByteArray& bytes, qint64 page) {
        bytes.replace(int((page - 1) * pageSize), pageSize, QByteArray(pageSize, '\0'));
    };
    struct Damage {
        const char* name;
        std::function<void(QByteArray&)> ruin;
    };
    const std::vector<qint64> viLeaves = kontava::test::LeafPages(pristine, "vi");
    const std::vector<qint64> toLeaves = kontava::test::LeafPages(pristine, "to");
    ASSERT_GT(viLeaves.size(), 6u);
    ASSERT_GT(toLeaves.size(), 3u);
    const Damage damages[] = {
        {"a zeroed leaf in the middle of the entries",
         [&](QByteArray& b) { zeroPage(b, viLeaves[viLeaves.size() / 2]); }},
        {"two zeroed leaves of the entries apart",
         [&](QByteArray& b) {
             zeroPage(b, viLeaves[1]);
             zeroPage(b, viLeaves[viLeaves.size() - 3]);
         }},
        {"the first leaf of the entries zeroed", [&](QByteArray& b) { zeroPage(b, viLeaves.front()); }},
        {"the last leaf of the vouchers zeroed", [&](QByteArray& b) { zeroPage(b, toLeaves.back()); }},
        {"the file cut in half", [&](QByteArray& b) { b.truncate(b.size() / pageSize / 2 * pageSize); }},
        // The low byte of the second cell's pointer: the cell is read one byte off.
        {"a flipped cell pointer in a leaf of the vouchers",
         [&](QByteArray& b) { b[int((toLeaves[1] - 1) * pageSize + 8 + 2 + 1)] ^= 0x01; }},
        {"a flipped cell pointer in a leaf of the entries",
         [&](QByteArray& b) { b[int((viLeaves[3] - 1) * pageSize + 8 + 4 + 1)] ^= 0x01; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString damaged = tempPath("vioittunut.mdb");
        const QString salvaged = tempPath("pelastettu.mdb");
        QFile::remove(damaged);
        QFile::remove(salvaged);
        QByteArray bytes = dbtest::readFile(pristine);
        damage.ruin(bytes);
        dbtest::writeFile(damaged, bytes);
        const db::SalvageReport report = db::Engine::SalvageDatabase(damaged, salvaged);
        int lostTables = 0;
        for (const char* name : {"to", "vi", "tl", "ma", "mr", "Settings"}) {
            SCOPED_TRACE(name);
            const db::SalvagedTable* table = report.table(QString::fromLatin1(name));
            ASSERT_NE(table, nullptr);
            const std::vector<qint64> kept = rawKeys(salvaged, name);
            const auto lost = lostStretches(rawKeys(pristine, name), kept);
            std::vector<std::pair<std::optional<qint64>, std::optional<qint64>>> told;
            for (const db::UnreadKeys& gap : table->unread) {
                told.push_back({gap.after, gap.before});
            }
            EXPECT_EQ(told, lost);
            EXPECT_EQ(table->readInFull(), lost.empty());
            EXPECT_EQ(table->rows, qint64(kept.size()));
            EXPECT_FALSE(table->probeLimit);
            lostTables += lost.empty() ? 0 : 1;
        }
        EXPECT_GT(lostTables, 0);
        // The counters as the damaged file holds them: every key handed out lies at or below.
        EXPECT_EQ(report.table("to")->counter, std::optional<qint64>(600));
        EXPECT_EQ(report.table("vi")->counter, std::optional<qint64>(1200));
    }
}

// The rows of a table read apart from the program: each key with every column's value quoted.
std::map<qint64, QString> rawRows(const QString& path, const char* table) {
    QStringList quoted;
    for (const QString& name : kontava::test::RawTexts(
             path, QByteArray("SELECT name FROM pragma_table_info('") + table + "') ORDER BY cid")) {
        quoted << QStringLiteral("quote(\"%1\")").arg(name);
    }
    const QByteArray tail = QByteArray(" FROM \"") + table + "\" ORDER BY rowid";
    const std::vector<qint64> keys = kontava::test::RawNumbers(path, "SELECT rowid" + tail);
    const std::vector<QString> values =
        kontava::test::RawTexts(path, "SELECT " + quoted.join(QStringLiteral(" || '|' || ")).toUtf8() + tail);
    std::map<qint64, QString> rows;
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        rows[keys[i]] = values[i];
    }
    return rows;
}

// The offset in a table's leaf page (bytes from the page's start) of the rowid of the cell with
// the key, and the length of that rowid, as the file format lays a cell out; 0 when none.
std::pair<int, int> rowidOf(const QByteArray& bytes, qint64 pageStart, qint64 key) {
    const auto at = [&](qint64 i) { return quint8(bytes[int(pageStart + i)]); };
    const auto varint = [&](qint64 i, int& length) {
        qint64 v = 0;
        for (length = 1; length <= 9; ++length) {
            const quint8 b = at(i + length - 1);
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                break;
            }
        }
        return v;
    };
    const int cells = at(3) << 8 | at(4);
    for (int c = 0; c < cells; ++c) {
        const int cell = at(8 + 2 * c) << 8 | at(8 + 2 * c + 1);
        int l1 = 0;
        int l2 = 0;
        varint(cell, l1);
        if (varint(cell + l1, l2) == key) {
            return {cell + l1, l2};
        }
    }
    return {0, 0};
}

// Regression: the salvage's seek past a damaged page landed on a key read from that page and went
// on from there, losing the rows of undamaged pages between, and rows read from the damaged page
// were kept with garbled values, or with keys the book never had, untold. Damage of every kind in
// one leaf of the demonstration book: each row of the other pages comes over as it was, none with
// a key the book lacks, and every kept row of the damaged page that is not as it was is told.
TEST(Repair, KeepsEveryRowOfTheUndamagedPagesAndTellsTheRowsReadFromADamagedOne) {
    const QString demo = QString::fromStdString((kontava::test::buildProgramDir() / "demo1.mdb").string());
    const QString pristine = tempPath("koskematon.mdb");
    ASSERT_TRUE(QFile::copy(demo, pristine));
    const qint64 pageSize = kontava::test::RawNumbers(pristine, "PRAGMA page_size").at(0);
    struct Damage {
        const char* name;
        const char* table;
        size_t leaf; // in key order
        std::function<void(QByteArray& bytes, qint64 pageStart)> ruin;
        std::optional<qint64> dropped; // the row whose key the damage changed
        std::optional<qint64> changed; // the row whose values it changed
    };
    // Noise of a given length at an offset of the page, the same on every run.
    const auto noise = [](int offset, int length) {
        return [=](QByteArray& bytes, qint64 pageStart) {
            std::mt19937 random(quint32(offset * 7919 + length));
            for (int i = 0; i < length; ++i) {
                bytes[int(pageStart + offset + i)] = char(random() & 0xFF);
            }
        };
    };
    // The rowid of one cell turned into a key the book never had (a 2-byte key stays 2 bytes).
    const auto foreignKey = [](qint64 key) {
        return [=](QByteArray& bytes, qint64 pageStart) {
            const auto [at, length] = rowidOf(bytes, pageStart, key);
            ASSERT_EQ(length, 2) << "the key " << key << " lies on the page";
            bytes[int(pageStart + at)] = char(0x80 | (11656 >> 7));
            bytes[int(pageStart + at + 1)] = char(11656 & 0x7F);
        };
    };
    // The last byte of one cell's values (its description's last letter) changed, on a page the
    // check finds damaged.
    const auto garbledValue = [](qint64 key) {
        return [=](QByteArray& bytes, qint64 pageStart) {
            const auto [at, length] = rowidOf(bytes, pageStart, key);
            ASSERT_GT(at, 0) << "the key " << key << " lies on the page";
            const int payload = quint8(bytes[int(pageStart + at - 1)]);
            ASSERT_LT(payload, 128) << "a payload of one byte's length";
            bytes[int(pageStart + at + length + payload - 1)] = 'Q';
            // Alone the change is no damage the check can see; a wrong count of free bytes in the
            // page's header is, and makes the whole page damaged.
            bytes[int(pageStart + 7)] = char(bytes[int(pageStart + 7)] + 3);
        };
    };
    const Damage damages[] = {
        {"400 bytes of noise across cells", "vi", 1, noise(2500, 400), std::nullopt, std::nullopt},
        {"noise from inside a cell's values", "vi", 1, noise(2610, 400), std::nullopt, std::nullopt},
        {"noise from inside another cell's values", "vi", 1, noise(2645, 400), std::nullopt, std::nullopt},
        {"noise from inside a description", "vi", 1, noise(2700, 400), std::nullopt, std::nullopt},
        {"a few bytes inside a cell", "vi", 1, noise(3100, 6), std::nullopt, std::nullopt},
        {"the cell pointers", "vi", 1, noise(8, 40), std::nullopt, std::nullopt},
        {"the page header", "vi", 1, noise(0, 8), std::nullopt, std::nullopt},
        {"a key the book never had", "vi", 1, foreignKey(150), 150, std::nullopt},
        {"a changed description", "vi", 1, garbledValue(120), std::nullopt, 120},
        {"noise in the vouchers 1-80", "to", 0, noise(2500, 400), std::nullopt, std::nullopt},
        {"a changed voucher text", "to", 0, garbledValue(40), std::nullopt, 40},
        {"noise in the accounts", "tl", 0, noise(2000, 400), std::nullopt, std::nullopt},
        {"the last leaf of the entries", "vi", 3, noise(3000, 300), std::nullopt, std::nullopt},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const std::vector<qint64> leaves = kontava::test::LeafPages(pristine, damage.table);
        const std::vector<qint64> cells =
            kontava::test::RawNumbers(pristine, QByteArray("SELECT ncell FROM dbstat WHERE name = '") +
                                                    damage.table + "' AND pagetype = 'leaf' ORDER BY path");
        ASSERT_GT(leaves.size(), damage.leaf);
        // The damaged leaf's keys: the leaves hold the keys in order, each as many as its cells.
        const std::map<qint64, QString> before = rawRows(pristine, damage.table);
        std::set<qint64> onLeaf;
        {
            size_t first = 0;
            for (size_t i = 0; i < damage.leaf; ++i) {
                first += size_t(cells[i]);
            }
            auto it = std::next(before.begin(), qint64(first));
            for (qint64 i = 0; i < cells[damage.leaf]; ++i, ++it) {
                onLeaf.insert(it->first);
            }
        }
        const QString damaged = tempPath("vioittunut.mdb");
        const QString salvaged = tempPath("pelastettu.mdb");
        QFile::remove(damaged);
        QFile::remove(salvaged);
        QByteArray bytes = dbtest::readFile(pristine);
        damage.ruin(bytes, (leaves[damage.leaf] - 1) * pageSize);
        dbtest::writeFile(damaged, bytes);
        ASSERT_FALSE(db::Engine::CheckIntegrity(damaged));

        const db::SalvageReport report = db::Engine::SalvageDatabase(damaged, salvaged);
        const db::SalvagedTable* told = report.table(QString::fromLatin1(damage.table));
        ASSERT_NE(told, nullptr);
        const std::map<qint64, QString> after = rawRows(salvaged, damage.table);
        const std::set<qint64> named(told->readFromDamage.begin(), told->readFromDamage.end());
        for (const auto& [key, row] : after) {
            ASSERT_TRUE(before.count(key)) << "a key the book never had: " << key;
            if (row != before.at(key)) {
                EXPECT_TRUE(named.count(key)) << "a changed row untold: " << key;
            }
        }
        for (const auto& [key, row] : before) {
            if (!onLeaf.count(key)) {
                EXPECT_EQ(after.count(key) ? after.at(key) : QString(), row)
                    << "a row of another page: " << key;
            }
        }
        for (const qint64 key : named) {
            EXPECT_TRUE(onLeaf.count(key) && after.count(key)) << "told as read from the damage: " << key;
        }
        // The stretches told are those really lost, and each with the number of rows it lost.
        std::vector<qint64> keptKeys;
        for (const auto& kept : after) {
            keptKeys.push_back(kept.first);
        }
        std::vector<qint64> pristineKeys;
        for (const auto& row : before) {
            pristineKeys.push_back(row.first);
        }
        const auto lost = lostStretches(pristineKeys, keptKeys);
        ASSERT_EQ(told->unread.size(), lost.size());
        for (size_t i = 0; i < lost.size(); ++i) {
            const db::UnreadKeys& gap = told->unread[i];
            EXPECT_EQ(std::make_pair(gap.after, gap.before), lost[i]);
            const qint64 missing = std::count_if(before.begin(), before.end(), [&](const auto& row) {
                return (!gap.after || row.first > *gap.after) && (!gap.before || row.first < *gap.before);
            });
            qint64 bound = gap.atMost.value_or(std::numeric_limits<qint64>::max());
            if (gap.before) {
                bound = std::min(bound, *gap.before - gap.after.value_or(0) - 1);
            }
            EXPECT_EQ(bound, missing) << "the stretch after " << gap.after.value_or(0);
        }
        EXPECT_EQ(told->rows, qint64(after.size()));
        if (damage.dropped) {
            EXPECT_FALSE(after.count(*damage.dropped));
            EXPECT_EQ(before.size() - after.size(), 1u);
        }
        if (damage.changed) {
            ASSERT_TRUE(after.count(*damage.changed));
            EXPECT_NE(after.at(*damage.changed), before.at(*damage.changed));
            EXPECT_TRUE(named.count(*damage.changed));
        }
        EXPECT_TRUE(after.size() < before.size() || !named.empty()) << "the damage reached the rows";
    }
    // A voucher read from a damaged page keeps its entries, which lie on other pages: only those of
    // the vouchers really lost are left without one.
    {
        QByteArray bytes = dbtest::readFile(pristine);
        const qint64 leaf = kontava::test::LeafPages(pristine, "to").at(0);
        noise(2500, 400)(bytes, (leaf - 1) * pageSize);
        const QString damaged = tempPath("tositteet.mdb");
        const QString salvaged = tempPath("tositteet-pelastettu.mdb");
        dbtest::writeFile(damaged, bytes);
        db::Engine::SalvageDatabase(damaged, salvaged);
        const QByteArray orphans = "SELECT COUNT(*) FROM vi WHERE vitoID NOT IN (SELECT toID FROM \"to\")";
        const std::vector<qint64> keptVouchers =
            kontava::test::RawNumbers(salvaged, "SELECT toID FROM \"to\"");
        QStringList kept;
        for (const qint64 key : keptVouchers) {
            kept << QString::number(key);
        }
        const qint64 lostVouchers = kontava::test::RawNumbers(pristine, "SELECT COUNT(*) FROM \"to\"").at(0) -
                                    qint64(keptVouchers.size());
        ASSERT_GT(lostVouchers, 0);
        EXPECT_LT(lostVouchers, 40) << "most of the page's 80 vouchers come over";
        EXPECT_EQ(kontava::test::RawNumbers(salvaged, orphans).at(0),
                  kontava::test::RawNumbers(pristine, "SELECT COUNT(*) FROM vi WHERE vitoID NOT IN (" +
                                                          kept.join(QLatin1Char(',')).toUtf8() + ")")
                      .at(0));
        EXPECT_EQ(kontava::test::RawNumbers(salvaged, "SELECT COUNT(*) FROM vi").at(0),
                  kontava::test::RawNumbers(pristine, "SELECT COUNT(*) FROM vi").at(0));
    }
}

TEST(Repair, ThePagesTheIntegrityCheckNames) {
    const struct {
        const char* line;
        std::set<quint32> damaged;
        std::set<quint32> references;
    } lines[] = {
        {"On tree page 18 cell 19: Offset 54579 out of range 200..4092", {18}, {}},
        {"On tree page 18 cell 10: Rowid 104 out of order", {}, {18}},
        {"On tree page 4 cell 0: Rowid -86 out of order", {}, {4}},
        {"On page 4 at right child: invalid page number 90", {}, {4}},
        {"On tree page 4 cell 2: 2nd reference to page 17", {}, {4}},
        {"On tree page 4 cell 2: Child page depth differs", {}, {4}},
        {"Tree 5 page 12 cell 0: Rowid 3 out of order", {}, {12}},
        {"Tree 5 page 12 cell 0: Extends off end of page", {12}, {}},
        {"Page 7: btreeInitPage() returns error code 11", {7}, {}},
        {"Multiple uses for byte 3950 of page 19", {19}, {}},
        {"Fragmentation of 0 bytes reported as 3 on page 4", {4}, {}},
        {"On tree page 3 cell 1: 2nd reference to page 17\nPage 17: free space corruption", {17}, {3}},
        // Lines that name no page damage none.
        {"*** in database main ***", {}, {}},
        {"Page 9 is never used", {}, {}},
        {"row 5 missing from index tlNumero", {}, {}},
        {"NULL value in tl.tlNimi", {}, {}},
        {"wrong # of entries in index viTosite", {}, {}},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const db::detail::NamedPages named = db::detail::PagesNamed(QString::fromUtf8(l.line));
        EXPECT_EQ(named.damaged, l.damaged);
        EXPECT_EQ(named.references, l.references);
    }
}

// Garbage anywhere in a book, in places chosen the same on every run: the salvage ends, keeps no
// key the book lacked untold, and every row it keeps of a page the garbage did not reach is as the
// book had it or told as read from a damaged place. (Garbage that changes only a value leaves a page
// the check does not name, and so the row as it reads.)
TEST(Repair, GarbageAnywhereEndsAndEveryRowNotAsStoredIsTold) {
    const QString pristine = bigBook(300);
    const qint64 pageSize = kontava::test::RawNumbers(pristine, "PRAGMA page_size").at(0);
    const qint64 pages = kontava::test::RawNumbers(pristine, "PRAGMA page_count").at(0);
    const qint64 viRoot =
        kontava::test::RawNumbers(pristine, "SELECT rootpage FROM sqlite_master WHERE name = 'vi'").at(0);
    const std::vector<qint64> viLeaves = kontava::test::LeafPages(pristine, "vi");
    std::map<QString, std::map<qint64, QString>> before;
    for (const char* table : {"to", "vi", "tl"}) {
        before[QString::fromLatin1(table)] = rawRows(pristine, table);
    }
    const auto put16 = [](QByteArray& b, qint64 at, quint32 v) {
        b[int(at)] = char(v >> 8);
        b[int(at + 1)] = char(v);
    };
    const auto put32 = [](QByteArray& b, qint64 at, quint32 v) {
        for (int i = 0; i < 4; ++i) {
            b[int(at + i)] = char(v >> (24 - 8 * i));
        }
    };
    // The pages of the tables' leaves with the keys each holds: the leaves hold the keys in order,
    // each as many as it has cells.
    std::map<qint64, std::set<qint64>> keysOnPage;
    for (const char* table : {"to", "vi", "tl"}) {
        const std::vector<qint64> cells =
            kontava::test::RawNumbers(pristine, QByteArray("SELECT ncell FROM dbstat WHERE name = '") +
                                                    table + "' AND pagetype = 'leaf' ORDER BY path");
        const std::vector<qint64> leaves = kontava::test::LeafPages(pristine, table);
        auto key = before[QString::fromLatin1(table)].begin();
        for (size_t i = 0; i < leaves.size(); ++i) {
            for (qint64 c = 0; c < cells[i]; ++c, ++key) {
                keysOnPage[leaves[i]].insert(key->first);
            }
        }
    }
    struct Damage {
        std::string name;
        qint64 page;
        std::function<void(QByteArray&)> ruin;
    };
    std::vector<Damage> damages = {
        {"the root's right child points at the root", viRoot,
         [&](QByteArray& b) { put32(b, (viRoot - 1) * pageSize + 8, quint32(viRoot)); }},
        {"the root's right child points past the file", viRoot,
         [&](QByteArray& b) { put32(b, (viRoot - 1) * pageSize + 8, 0x7FFFFFF0); }},
        {"a leaf claims the most cells a page can hold", viLeaves[2],
         [&](QByteArray& b) { put16(b, (viLeaves[2] - 1) * pageSize + 3, 0xFFFF); }},
        {"a leaf turned into an interior page", viLeaves[2],
         [&](QByteArray& b) { b[int((viLeaves[2] - 1) * pageSize)] = 0x05; }},
        {"an interior root turned into a leaf", viRoot,
         [&](QByteArray& b) { b[int((viRoot - 1) * pageSize)] = 0x0D; }},
    };
    std::mt19937 random(20240101);
    for (int i = 0; i < 24; ++i) {
        const qint64 page = 2 + qint64(random() % quint32(pages - 1));
        const qint64 offset = random() % quint32(pageSize);
        const qint64 length = 1 + random() % quint32(i % 3 == 0 ? pageSize : 64);
        const quint32 seed = random();
        damages.push_back({"noise of " + std::to_string(length) + " bytes at " + std::to_string(offset) +
                               " of page " + std::to_string(page),
                           page, [=](QByteArray& b) {
                               std::mt19937 noise(seed);
                               for (qint64 j = 0; j < length && offset + j < pageSize; ++j) {
                                   b[int((page - 1) * pageSize + offset + j)] = char(noise() & 0xFF);
                               }
                           }});
    }
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString damaged = tempPath("roskaa.mdb");
        const QString salvaged = tempPath("roskasta.mdb");
        QFile::remove(damaged);
        QFile::remove(salvaged);
        QByteArray bytes = dbtest::readFile(pristine);
        damage.ruin(bytes);
        dbtest::writeFile(damaged, bytes);
        db::SalvageReport report;
        try {
            report = db::Engine::SalvageDatabase(damaged, salvaged);
        } catch (const db::DbError& e) {
            // Garbage in the schema may leave nothing to salvage; that is told, not endless.
            EXPECT_FALSE(QFileInfo::exists(salvaged)) << e.message().toStdString();
            continue;
        }
        for (const auto& [table, rows] : before) {
            const db::SalvagedTable* told = report.table(table);
            ASSERT_NE(told, nullptr);
            const std::set<qint64> named(told->readFromDamage.begin(), told->readFromDamage.end());
            const std::set<qint64>& reached = keysOnPage[damage.page];
            for (const auto& [key, row] : rawRows(salvaged, table.toLatin1().constData())) {
                if (!rows.count(key) || (rows.at(key) != row && !reached.count(key))) {
                    EXPECT_TRUE(named.count(key)) << table.toStdString() << " " << key;
                }
            }
        }
    }
}

// The rows of table t of a file written by WriteTableFile, read by SQLite alone: each key with its
// value.
std::map<qint64, QByteArray> tableRows(const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT k, v FROM t ORDER BY k", -1, &st, nullptr);
    std::map<qint64, QByteArray> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        rows[sqlite3_column_int64(st, 0)] =
            QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return rows;
}

// A value that tells its row by its bytes.
QByteArray valueOf(qint64 key, int length) {
    return QByteArray(length, char('a' + key % 26));
}

// The length of a value of t whose row leaves the least part of its payload on a 4096-byte page
// and fills exactly this many overflow pages: the cell is as small as a spilling one can be, so the
// most pointers fit beside it.
int spillingLength(int overflowPages) {
    const int least = (4096 - 12) * 32 / 255 - 23;
    const int payload = least + (4096 - 4) * overflowPages;
    // The record's header: its own length, the key's Null and the value's type.
    for (int header = 3; header <= 7; ++header) {
        const quint64 type = quint64(payload - header) * 2 + 12;
        const int typeLength = type < (1u << 7) ? 1 : type < (1u << 14) ? 2 : type < (1u << 21) ? 3 : 4;
        if (2 + typeLength == header) {
            return payload - header;
        }
    }
    ADD_FAILURE() << "no length fills " << overflowPages << " pages";
    return 0;
}

std::vector<std::tuple<std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>>
unreadOf(const db::SalvagedTable& table) {
    std::vector<std::tuple<std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>> told;
    for (const db::UnreadKeys& gap : table.unread) {
        told.emplace_back(gap.after, gap.before, gap.atMost);
    }
    return told;
}

// Regression: the page reader decoded a leaf again for every reference to it and built every cell's
// whole payload for every pointer to it, so a crafted file of 606 KB (a root of 500 cells pointing
// at one leaf whose 1,795 pointers all point at one 410 KB row) had the repair build 368 GB of rows.
// Trees crafted so, and the like: the salvage ends with the rows built within twice the file's
// size, each row of the file kept once as stored, and the stretches that may have held rows told.
TEST(Repair, ACraftedTreeIsReadWithinTheFilesSizeAndItsLossesAreTold) {
    using Gap = std::tuple<std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>;
    using kontava::test::RawPages;
    constexpr auto none = std::nullopt;
    // A leaf of as many pointers as fit, all at the one cell of the key on the root leaf.
    const auto pointersToOneCell = [](RawPages& pages, quint32 root, quint32 leaf, qint64 key) {
        const QByteArray cell = pages.cell(root, key);
        const size_t count = size_t(pages.pageSize() - 8 - int(cell.size())) / 2;
        pages.leaf(leaf, {cell}, std::vector<size_t>(count, 0));
        return count;
    };
    // The root turned into an interior page of 500 cells (keys 1 to 500) and its right child, all
    // pointing at a leaf of pointers to the row of key 100.
    const auto fiveHundredCellsAtOneLeaf = [&](RawPages& pages, quint32 root) {
        const quint32 leaf = pages.append();
        EXPECT_EQ(pointersToOneCell(pages, root, leaf, 100), 1795u);
        std::vector<std::pair<quint32, qint64>> children;
        for (qint64 key = 1; key <= 500; ++key) {
            children.push_back({leaf, key});
        }
        pages.interior(root, children, leaf);
    };
    // The nested cell: a row of key 50 as a cell, written inside the value of row 2.
    const QString nestedFile = tempPath("sisakkainen.mdb");
    kontava::test::WriteTableFile(nestedFile, {{50, valueOf(50, 20)}});
    QByteArray nestedBytes = dbtest::readFile(nestedFile);
    const QByteArray nested = RawPages(nestedBytes).cell(2, 50);
    // Rows 1 to 4, the second holding the nested cell in its value, the fourth spilling.
    const std::vector<std::pair<qint64, QByteArray>> overlapped{
        {1, valueOf(1, 100)},
        {2, valueOf(2, 100) + nested + valueOf(2, 100)},
        {3, valueOf(3, 100)},
        {4, valueOf(4, spillingLength(20))}};
    // The rows' pointers with one at the nested cell, before or after the pointer to the cell that
    // holds it, and 300 at the bytes of the fourth row's cell past its first.
    const auto cellsOverlapping = [&](bool insideFirst) {
        return [&nested, insideFirst](RawPages& pages, quint32 root) {
            const std::vector<int> cells = pages.pointers(root);
            ASSERT_EQ(cells.size(), 4u);
            const int inside = int(pages.bytes().indexOf(nested, pages.start(root)) - pages.start(root));
            ASSERT_GT(inside, cells[1]);
            ASSERT_LT(inside, cells[0]) << "SQLite lays the cells from the page's end as they came";
            std::vector<int> pointers =
                insideFirst ? std::vector<int>{cells[0], inside, cells[1], cells[2], cells[3]}
                            : std::vector<int>{cells[0], cells[1], cells[2], cells[3], inside};
            for (int at = cells[3] + 1; at <= cells[3] + 300; ++at) {
                pointers.push_back(at);
            }
            ASSERT_LT(cells[3] + 300, cells[2]);
            pages.setPointers(root, pointers);
        };
    };

    struct Shape {
        const char* name;
        std::vector<std::pair<qint64, QByteArray>> rows;
        std::function<void(RawPages&, quint32 root)> craft;
        std::set<qint64> kept;
        std::vector<Gap> unread;
    };
    const Shape shapes[] = {
        {"a root of 500 cells at one leaf of 1,795 pointers to one 410 KB row",
         {{100, valueOf(100, spillingLength(100))}},
         fiveHundredCellsAtOneLeaf,
         {100},
         {Gap{none, 100, none}, Gap{100, none, none}}},
        {"the same with a 4 MB row",
         {{100, valueOf(100, spillingLength(1000))}},
         fiveHundredCellsAtOneLeaf,
         {100},
         {Gap{none, 100, none}, Gap{100, none, none}}},
        {"a root leaf of 1,795 pointers to one 410 KB row",
         {{100, valueOf(100, spillingLength(100))}},
         [&](RawPages& pages, quint32 root) { EXPECT_EQ(pointersToOneCell(pages, root, root, 100), 1795u); },
         {100},
         // The row is read from the last pointer, the other 1,794 could each have been a row.
         {Gap{none, 100, 1794}}},
        {"a leaf of eight rows reached from three parents, 903 times",
         {{1, valueOf(1, spillingLength(5))},
          {2, valueOf(2, spillingLength(5))},
          {3, valueOf(3, spillingLength(5))},
          {4, valueOf(4, spillingLength(5))},
          {5, valueOf(5, spillingLength(5))},
          {6, valueOf(6, spillingLength(5))},
          {7, valueOf(7, spillingLength(5))},
          {8, valueOf(8, spillingLength(5))}},
         [](RawPages& pages, quint32 root) {
             const quint32 leaf = pages.append();
             pages.copy(root, leaf);
             std::vector<quint32> parents;
             for (qint64 first : {1, 401, 801}) {
                 const quint32 parent = pages.append();
                 std::vector<std::pair<quint32, qint64>> children;
                 for (qint64 key = first; key < first + 300; ++key) {
                     children.push_back({leaf, key});
                 }
                 pages.interior(parent, children, leaf);
                 parents.push_back(parent);
             }
             pages.interior(root, {{parents[0], 400}, {parents[1], 800}}, parents[2]);
         },
         {1, 2, 3, 4, 5, 6, 7, 8},
         // Each row is kept at the reference whose bounds hold it; the pages the others stand for
         // are lost, how many rows they held unknown.
         {Gap{8, none, none}}},
        {"a cell inside another pointed at before it, and 300 cells overlapping a third",
         overlapped,
         cellsOverlapping(true),
         {1, 2, 3, 4},
         // The cell inside and the overlapping ones could each have been a row.
         {Gap{1, 2, 1}, Gap{4, none, 300}}},
        {"a cell inside another pointed at after it, and 300 cells overlapping a third",
         overlapped,
         cellsOverlapping(false),
         {1, 2, 3, 4},
         {Gap{4, none, 301}}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString pristine = tempPath("muotoiltu.mdb");
        const QString crafted = tempPath("muotoiltu-vioittunut.mdb");
        const QString salvaged = tempPath("muotoiltu-pelastettu.mdb");
        QFile::remove(crafted);
        QFile::remove(salvaged);
        kontava::test::WriteTableFile(pristine, shape.rows);
        QByteArray bytes = dbtest::readFile(pristine);
        RawPages pages(bytes);
        shape.craft(pages,
                    quint32(kontava::test::RawNumbers(pristine, "SELECT rootpage FROM sqlite_master").at(0)));
        dbtest::writeFile(crafted, bytes);
        ASSERT_FALSE(db::Engine::CheckIntegrity(crafted));

        const db::SalvageReport report = db::Engine::SalvageDatabase(crafted, salvaged);
        EXPECT_LE(report.rowBytesBuilt, 2 * bytes.size()) << "of a file of " << bytes.size();
        const db::SalvagedTable* t = report.table("t");
        ASSERT_NE(t, nullptr);
        std::map<qint64, QByteArray> expected;
        for (const auto& [key, value] : shape.rows) {
            if (shape.kept.count(key)) {
                expected[key] = value;
            }
        }
        EXPECT_TRUE(tableRows(salvaged) == expected) << "each row kept once, as stored";
        EXPECT_EQ(t->rows, qint64(expected.size()));
        EXPECT_EQ(std::set<qint64>(t->readFromDamage.begin(), t->readFromDamage.end()), shape.kept);
        EXPECT_EQ(unreadOf(*t), shape.unread);
    }
}

// Regression guard: a copy of a later leaf written over an earlier one points at the overflow pages
// of the later leaf's cells. Its cells lie outside the earlier leaf's bounds and are not built, so
// they reach none of those pages, and every row of the sound leaf comes over as stored, also when
// the check names the sound leaf too (a wrong count of free bytes in its header), so that its cells
// do not own their overflow pages.
TEST(Repair, AStaleCopyOfALeafOverAnEarlierOneLeavesEveryRowOfTheSoundLeaf) {
    std::vector<std::pair<qint64, QByteArray>> rows;
    for (qint64 key = 1; key <= 24; ++key) {
        rows.push_back({key, valueOf(key, spillingLength(2))});
    }
    const QString pristine = tempPath("vanha.mdb");
    kontava::test::WriteTableFile(pristine, rows);
    const std::vector<qint64> leaves = kontava::test::LeafPages(pristine, "t");
    ASSERT_GE(leaves.size(), 3u);
    for (const bool soundLeafNamed : {false, true}) {
        SCOPED_TRACE(soundLeafNamed ? "the sound leaf named" : "the sound leaf not named");
        const QString damaged = tempPath("vanha-vioittunut.mdb");
        const QString salvaged = tempPath("vanha-pelastettu.mdb");
        QFile::remove(damaged);
        QFile::remove(salvaged);
        QByteArray bytes = dbtest::readFile(pristine);
        kontava::test::RawPages pages(bytes);
        const size_t earlier = pages.pointers(quint32(leaves[0])).size();
        pages.copy(quint32(leaves[1]), quint32(leaves[0]));
        if (soundLeafNamed) {
            const qint64 fragments = pages.start(quint32(leaves[1])) + 7;
            bytes[fragments] = char(bytes[fragments] + 3);
        }
        dbtest::writeFile(damaged, bytes);
        ASSERT_FALSE(db::Engine::CheckIntegrity(damaged));

        const db::SalvageReport report = db::Engine::SalvageDatabase(damaged, salvaged);
        const std::map<qint64, QByteArray> expected(rows.begin() + qsizetype(earlier), rows.end());
        EXPECT_TRUE(tableRows(salvaged) == expected) << "every row past the earlier leaf, as stored";
        // The earlier leaf's rows are told lost, as many as the copy has cells.
        EXPECT_EQ(
            unreadOf(*report.table("t")),
            (std::vector<std::tuple<std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>>{
                {std::nullopt, expected.begin()->first, qint64(pages.pointers(quint32(leaves[0])).size())}}));
    }
}

// The overflow list of a cell on a page the check does not name is that cell's: a cell of a damaged
// page whose list was turned to it does not read and is told lost, and the sound cell comes over as
// stored, whichever page is read first.
TEST(Repair, AnOverflowListIsTheCellsOfThePageTheCheckDoesNotName) {
    std::vector<std::pair<qint64, QByteArray>> rows;
    for (qint64 key = 1; key <= 24; ++key) {
        rows.push_back({key, valueOf(key, spillingLength(2))});
    }
    const QString pristine = tempPath("ylivuoto.mdb");
    const QString damaged = tempPath("ylivuoto-vioittunut.mdb");
    const QString salvaged = tempPath("ylivuoto-pelastettu.mdb");
    kontava::test::WriteTableFile(pristine, rows);
    const std::vector<qint64> leaves = kontava::test::LeafPages(pristine, "t");
    ASSERT_GE(leaves.size(), 2u);
    QByteArray bytes = dbtest::readFile(pristine);
    kontava::test::RawPages pages(bytes);
    const qint64 second = pages.pointers(quint32(leaves[0])).size() + 1; // the first key of the next leaf
    // A cell's list begins at the page number in its last four bytes.
    const QByteArray from = pages.cell(quint32(leaves[1]), second);
    const QByteArray to = pages.cell(quint32(leaves[0]), 1);
    const qint64 at = bytes.indexOf(to, pages.start(quint32(leaves[0])));
    ASSERT_GT(at, 0);
    bytes.replace(at + to.size() - 4, 4, from.right(4));
    dbtest::writeFile(damaged, bytes);
    ASSERT_FALSE(db::Engine::CheckIntegrity(damaged));

    const db::SalvageReport report = db::Engine::SalvageDatabase(damaged, salvaged);
    std::map<qint64, QByteArray> expected(rows.begin() + 1, rows.end());
    EXPECT_TRUE(tableRows(salvaged) == expected) << "every row but the first, as stored";
    EXPECT_EQ(unreadOf(*report.table("t")),
              (std::vector<std::tuple<std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>>{
                  {std::nullopt, 2, 1}}));
}

// The keys of the rows on a table's leaf page, by its place among the leaves in key order: the
// leaves hold the keys in order, each as many as it has cells.
std::vector<qint64> keysOnLeaf(const QString& path, const char* table, size_t leaf) {
    const std::vector<qint64> cells =
        kontava::test::RawNumbers(path, QByteArray("SELECT ncell FROM dbstat WHERE name = '") + table +
                                            "' AND pagetype = 'leaf' ORDER BY path");
    const std::vector<qint64> keys = rawKeys(path, table);
    qint64 first = 0;
    for (size_t i = 0; i < leaf; ++i) {
        first += cells.at(i);
    }
    return {keys.begin() + first, keys.begin() + first + cells.at(leaf)};
}

// Whether every text value of the row of the key decodes as UTF-8, read by SQLite alone.
bool textsDecode(const QString& path, const char* table, qint64 key) {
    for (const QString& column :
         kontava::test::RawTexts(path, QByteArray("SELECT name FROM pragma_table_info('") + table + "')")) {
        const QByteArray name = "\"" + column.toUtf8() + "\"";
        for (const QString& hex :
             kontava::test::RawTexts(path, "SELECT hex(CAST(" + name + " AS BLOB)) FROM \"" + table +
                                               "\" WHERE rowid = " + QByteArray::number(key) +
                                               " AND typeof(" + name + ") = 'text'")) {
            QStringDecoder decode(QStringDecoder::Utf8);
            const QString text = decode(QByteArray::fromHex(hex.toLatin1()));
            if (decode.hasError()) {
                return false;
            }
        }
    }
    return true;
}

// Regression: the check of a damaged page's values never decoded a text (the decoder decodes only
// when its result is made a string, and that result was thrown away before its error was asked
// for), so rows of the entries whose description is no UTF-8 came over. Such rows of a damaged vi
// or viE leaf, and of the rows the seeks bring from below a damaged root, are lost and told; no row
// kept from a damaged place holds a text that does not decode.
TEST(Repair, ARowOfADamagedPlaceWhoseTextIsNoTextIsLostAndTold) {
    const QString demo = QString::fromStdString((kontava::test::buildProgramDir() / "demo1.mdb").string());
    const QString pristine = tempPath("teksti.mdb");
    ASSERT_TRUE(QFile::copy(demo, pristine));
    const qint64 pageSize = kontava::test::RawNumbers(pristine, "PRAGMA page_size").at(0);
    const auto pageOf = [&](const char* table, size_t leaf) {
        return (kontava::test::LeafPages(pristine, table).at(leaf) - 1) * pageSize;
    };
    // A wrong count of free bytes in a page's header: the check names the page, its cells as stored.
    const auto named = [](QByteArray& bytes, qint64 pageStart) {
        bytes[pageStart + 7] = char(bytes[pageStart + 7] + 3);
    };
    // The first byte of the description of the row of the key made one that UTF-8 never holds.
    const auto notText = [&](QByteArray& bytes, const char* table, size_t leaf, qint64 key) {
        const QByteArray column = QByteArray(table) + "Selite";
        const QByteArray text =
            kontava::test::RawTexts(pristine, "SELECT " + column + " FROM " + table +
                                                  " WHERE rowid = " + QByteArray::number(key))
                .at(0)
                .toUtf8();
        const qint64 page = pageOf(table, leaf);
        const qint64 at = bytes.indexOf(text, page + rowidOf(bytes, page, key).first);
        ASSERT_FALSE(text.isEmpty());
        ASSERT_GT(at, page);
        ASSERT_LT(at, page + pageSize);
        bytes[at] = char(0xFF);
    };
    const auto noise = [&](const char* table, size_t leaf, int offset, int length) {
        return [=](QByteArray& bytes) {
            std::mt19937 random(quint32(offset * 7919 + length));
            for (int i = 0; i < length; ++i) {
                bytes[pageOf(table, leaf) + offset + i] = char(random() & 0xFF);
            }
        };
    };
    const qint64 viRoot =
        kontava::test::RawNumbers(pristine, "SELECT rootpage FROM sqlite_master WHERE name = 'vi'").at(0);
    struct Damage {
        const char* name;
        const char* table;
        std::function<void(QByteArray&)> ruin;
        std::optional<qint64> notText; // the row whose text the damage made no text
    };
    const qint64 viKey = keysOnLeaf(pristine, "vi", 1).at(40);
    const qint64 viEKey = keysOnLeaf(pristine, "viE", 0).at(40);
    const qint64 belowRoot = keysOnLeaf(pristine, "vi", 2).at(10);
    const Damage damages[] = {
        {"a description on a damaged leaf of vi", "vi",
         [&](QByteArray& b) {
             notText(b, "vi", 1, viKey);
             named(b, pageOf("vi", 1));
         },
         viKey},
        {"a description on a damaged leaf of viE", "viE",
         [&](QByteArray& b) {
             notText(b, "viE", 0, viEKey);
             named(b, pageOf("viE", 0));
         },
         viEKey},
        {"a description below a damaged root of vi", "vi",
         [&](QByteArray& b) {
             notText(b, "vi", 2, belowRoot);
             named(b, (viRoot - 1) * pageSize);
         },
         belowRoot},
        {"400 bytes of noise on a leaf of vi", "vi", noise("vi", 1, 2200, 400), std::nullopt},
        {"400 bytes of noise on a leaf of viE", "viE", noise("viE", 0, 1300, 400), std::nullopt},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString damaged = tempPath("teksti-vioittunut.mdb");
        const QString salvaged = tempPath("teksti-pelastettu.mdb");
        QFile::remove(damaged);
        QFile::remove(salvaged);
        QByteArray bytes = dbtest::readFile(pristine);
        damage.ruin(bytes);
        dbtest::writeFile(damaged, bytes);
        ASSERT_FALSE(db::Engine::CheckIntegrity(damaged));

        const db::SalvageReport report = db::Engine::SalvageDatabase(damaged, salvaged);
        const db::SalvagedTable* told = report.table(QString::fromLatin1(damage.table));
        ASSERT_NE(told, nullptr);
        ASSERT_FALSE(told->readFromDamage.empty());
        for (const qint64 key : told->readFromDamage) {
            EXPECT_TRUE(textsDecode(salvaged, damage.table, key)) << "row " << key;
        }
        const std::vector<qint64> before = rawKeys(pristine, damage.table);
        const std::vector<qint64> after = rawKeys(salvaged, damage.table);
        if (damage.notText) {
            std::vector<qint64> expected = before;
            expected.erase(std::find(expected.begin(), expected.end(), *damage.notText));
            EXPECT_EQ(after, expected) << "every other row comes over";
        }
        // The stretches told are those lost.
        std::vector<std::pair<std::optional<qint64>, std::optional<qint64>>> stretches;
        for (const db::UnreadKeys& gap : told->unread) {
            stretches.push_back({gap.after, gap.before});
        }
        EXPECT_EQ(stretches, lostStretches(before, after));
    }
}

TEST(Repair, AnIntactReadTellsEveryTableReadInFull) {
    const QString path = bigBook(50);
    const QString salvaged = tempPath("pelastettu.mdb");
    const db::SalvageReport report = db::Engine::SalvageDatabase(path, salvaged);
    ASSERT_GE(report.tables.size(), 6u);
    for (const db::SalvagedTable& table : report.tables) {
        EXPECT_TRUE(table.readInFull()) << table.name.toStdString();
    }
    EXPECT_EQ(report.table("TO")->rows, 50);
    EXPECT_EQ(report.table("ma")->counter, std::optional<qint64>(2));
    EXPECT_EQ(report.table("puuttuva"), nullptr);
}

// Regression: a scan that gave up at its probe limit ended without a word.
TEST(Repair, AScanThatGivesUpIsTold) {
    const QString path = bigBook(600);
    QByteArray bytes = dbtest::readFile(path);
    kontava::test::ZeroMiddleLeaf(bytes, path, "vi");
    // A root page the check finds damaged (a wrong count of free bytes) leaves the table to the
    // seeks.
    const qint64 root =
        kontava::test::RawNumbers(path, "SELECT rootpage FROM sqlite_master WHERE name = 'vi'").at(0);
    const qint64 pageSize = kontava::test::RawNumbers(path, "PRAGMA page_size").at(0);
    bytes[int((root - 1) * pageSize + 7)] = char(bytes[int((root - 1) * pageSize + 7)] + 3);
    dbtest::writeFile(path, bytes);
    db::Engine::SetSalvageProbeLimit(3);
    const auto restore = qScopeGuard([] { db::Engine::SetSalvageProbeLimit(20000); });
    const db::SalvageReport report = db::Engine::SalvageDatabase(path, tempPath("pelastettu.mdb"));

    const db::SalvagedTable* vi = report.table("vi");
    ASSERT_NE(vi, nullptr);
    EXPECT_TRUE(vi->probeLimit);
    EXPECT_FALSE(vi->readInFull());
    ASSERT_EQ(vi->unread.size(), 1u);
    EXPECT_TRUE(vi->unread[0].after.has_value());
    EXPECT_FALSE(vi->unread[0].before.has_value()) << "the rest of the table counts as unread";
    EXPECT_EQ(vi->rows, *vi->unread[0].after);
    EXPECT_TRUE(report.table("to")->readInFull());
}

// Regression: a table that could not be made in the salvaged book (its definition damaged, or no
// room for it) was passed over, and the copy without it went on as a repaired book.
TEST(Repair, ATableThatCannotBeMadeFailsTheSalvageAndLeavesNoCopy) {
    const QString path = bigBook(50);
    {
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        ASSERT_EQ(
            sqlite3_exec(raw,
                         "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE TABLE ma (' "
                         "WHERE name = 'ma'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    const QByteArray before = dbtest::readFile(path);
    const QString target = tempPath("pelastettu.mdb");
    try {
        db::Engine::SalvageDatabase(path, target);
        ADD_FAILURE() << "a copy without table ma counted as salvaged";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Damaged);
    }
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + "-journal"));
    EXPECT_EQ(dbtest::readFile(path), before);
}

// The columns of a table as SQLite keeps them: name, declared type, NOT NULL, default, key.
std::vector<QString> columnsOf(const QString& path, const char* table) {
    return kontava::test::RawTexts(
        path,
        QByteArray("SELECT name || '|' || type || '|' || \"notnull\" || '|' || ifnull(dflt_value, '') || "
                   "'|' || pk FROM pragma_table_info('") +
            table + "')");
}

// Regression: a work table whose stored definition no longer read failed the whole salvage,
// although the program makes it again. The tables the caller names are left out or made empty
// from the definition it gives; every other table is salvaged as before, also those after them.
TEST(Repair, TablesTheCallerLetsGoAreLeftOutOrMadeEmptyWhenTheirDefinitionDoesNotRead) {
    const QString path = bigBook(300);
    const QString pristine = tempPath("koskematon.mdb");
    ASSERT_TRUE(QFile::copy(path, pristine));
    {
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        ASSERT_EQ(
            sqlite3_exec(raw,
                         "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE TABLE \"to\" "
                         "(toID INTEGER PRIMARY KEY, ' WHERE name = 'to'; UPDATE sqlite_master SET sql = "
                         "'CREATE TABLE ma (maID' WHERE name = 'ma'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    const QByteArray before = dbtest::readFile(path);
    db::TableDef ma = db::Database().CreateTableDef(QStringLiteral("MA"));
    db::FieldDef key = ma.CreateField(QStringLiteral("maID"), db::DataType::Long);
    key.SetAttributes(key.Attributes() | db::AutoIncrField);
    ma.AppendField(key);
    ma.AppendField(ma.CreateField(QStringLiteral("maNimi"), db::DataType::Text, 50));
    ma.AppendField(ma.CreateField(QStringLiteral("maTyyppi"), db::DataType::Integer));
    db::SalvageOptions options;
    // A table let go whose definition reads (mr) is salvaged as any other.
    options.leftOut = {QStringLiteral("TO"), QStringLiteral("mr")};
    options.madeEmpty = {ma};

    const QString target = tempPath("pelastettu.mdb");
    const db::SalvageReport report = db::Engine::SalvageDatabase(path, target, options);
    EXPECT_EQ(dbtest::readFile(path), before);
    EXPECT_TRUE(db::Engine::CheckIntegrity(target));
    EXPECT_TRUE(kontava::test::RawTexts(target, "SELECT name FROM sqlite_master WHERE name = 'to'").empty());
    EXPECT_EQ(report.table("to"), nullptr);
    EXPECT_EQ(columnsOf(target, "ma"), columnsOf(pristine, "ma"));
    EXPECT_TRUE(rawKeys(target, "ma").empty());
    ASSERT_NE(report.table("ma"), nullptr);
    EXPECT_EQ(report.table("ma")->rows, 0);
    ASSERT_EQ(report.table("ma")->unread.size(), 1u);
    EXPECT_FALSE(report.table("ma")->unread[0].after || report.table("ma")->unread[0].before);
    for (const char* table : {"vi", "tl", "mr", "Settings"}) {
        EXPECT_EQ(rawKeys(target, table), rawKeys(pristine, table)) << table;
        EXPECT_TRUE(report.table(table)->readInFull()) << table;
    }
    ASSERT_EQ(report.unreadDefinitions.size(), 2u);
    EXPECT_EQ(report.unreadDefinitions[0].name, QStringLiteral("to"));
    EXPECT_FALSE(report.unreadDefinitions[0].madeEmpty);
    EXPECT_EQ(report.unreadDefinitions[1].name, QStringLiteral("ma"));
    EXPECT_TRUE(report.unreadDefinitions[1].madeEmpty);
    for (const db::UnreadDefinition& table : report.unreadDefinitions) {
        EXPECT_TRUE(table.cause.contains(QStringLiteral("incomplete input"))) << table.cause.toStdString();
    }
}

// Regression: the salvage read the schema with one scan that stopped at its first entry that did
// not read, and every table whose entry came after it was lost untold. The schema is read as a
// table's rows are, past an entry that does not read. A table whose entry is lost is made empty or
// left out when the caller names it, and told; when the schema read in full, a table it lacks was
// never the book's and nothing is made for it.
TEST(Repair, TheSchemaIsReadPastAnEntryThatDoesNotRead) {
    const QString pristine = bigBook(300);
    QByteArray bytes = dbtest::readFile(pristine);
    kontava::test::GarbleSchemaEntry(bytes, pristine, "vi");
    kontava::test::GarbleSchemaEntry(bytes, pristine, "ma");
    const QString damaged = tempPath("vioittunut.mdb");
    dbtest::writeFile(damaged, bytes);
    ASSERT_FALSE(db::Engine::CheckIntegrity(damaged));
    const auto kept = [&](const QString& target, const db::SalvageReport& report) {
        for (const char* table : {"to", "tl", "mr", "Settings"}) {
            EXPECT_EQ(rawRows(target, table), rawRows(pristine, table)) << table;
            ASSERT_NE(report.table(table), nullptr) << table;
            EXPECT_TRUE(report.table(table)->readInFull()) << table;
        }
    };
    {
        SCOPED_TRACE("no tables named");
        const QString target = tempPath("pelastettu.mdb");
        const db::SalvageReport report = db::Engine::SalvageDatabase(damaged, target);
        EXPECT_TRUE(db::Engine::CheckIntegrity(target));
        kept(target, report);
        EXPECT_EQ(report.table("vi"), nullptr);
        EXPECT_EQ(report.table("ma"), nullptr);
        EXPECT_TRUE(report.unreadDefinitions.empty());
        EXPECT_TRUE(
            kontava::test::RawTexts(target, "SELECT name FROM sqlite_master WHERE name IN ('vi', 'ma')")
                .empty());
    }
    db::TableDef vi = db::Database().CreateTableDef(QStringLiteral("VI"));
    db::FieldDef key = vi.CreateField(QStringLiteral("viID"), db::DataType::Long);
    key.SetAttributes(key.Attributes() | db::AutoIncrField);
    vi.AppendField(key);
    vi.AppendField(vi.CreateField(QStringLiteral("vitoID"), db::DataType::Long));
    vi.AppendField(vi.CreateField(QStringLiteral("viSelite"), db::DataType::Text, 255));
    db::SalvageOptions options;
    options.leftOut = {QStringLiteral("MA"), QStringLiteral("puuttuva")};
    options.madeEmpty = {vi};
    {
        SCOPED_TRACE("tables named");
        const QString target = tempPath("pelastettu-nimetyt.mdb");
        const db::SalvageReport report = db::Engine::SalvageDatabase(damaged, target, options);
        EXPECT_TRUE(db::Engine::CheckIntegrity(target));
        kept(target, report);
        EXPECT_EQ(
            columnsOf(target, "vi"),
            (std::vector<QString>{QStringLiteral("viID|INTEGER|0||1"), QStringLiteral("vitoID|INTEGER|0||0"),
                                  QStringLiteral("viSelite|VARCHAR(255)|0||0")}));
        EXPECT_TRUE(rawKeys(target, "vi").empty());
        ASSERT_NE(report.table("vi"), nullptr);
        EXPECT_FALSE(report.table("vi")->readInFull());
        EXPECT_EQ(report.table("ma"), nullptr);
        // The entry of every table named may have been among those lost.
        std::vector<std::pair<QString, bool>> told;
        for (const db::UnreadDefinition& table : report.unreadDefinitions) {
            told.push_back({table.name, table.madeEmpty});
            EXPECT_EQ(table.cause, QStringLiteral("its entry in the schema did not read"));
        }
        EXPECT_EQ(told, (std::vector<std::pair<QString, bool>>{{QStringLiteral("MA"), false},
                                                               {QStringLiteral("puuttuva"), false},
                                                               {QStringLiteral("VI"), true}}));
        EXPECT_TRUE(report.definitionUnread(QStringLiteral("ma")));
        EXPECT_FALSE(report.definitionUnread(QStringLiteral("mr")));
    }
    {
        SCOPED_TRACE("a schema read in full");
        const QString target = tempPath("pelastettu-ehja.mdb");
        db::TableDef missing = db::Database().CreateTableDef(QStringLiteral("puuttuva2"));
        db::FieldDef counter = missing.CreateField(QStringLiteral("ID"), db::DataType::Long);
        counter.SetAttributes(counter.Attributes() | db::AutoIncrField);
        missing.AppendField(counter);
        options.madeEmpty << missing;
        const db::SalvageReport report = db::Engine::SalvageDatabase(pristine, target, options);
        EXPECT_TRUE(report.unreadDefinitions.empty());
        EXPECT_EQ(rawKeys(target, "vi"), rawKeys(pristine, "vi"));
        EXPECT_TRUE(
            kontava::test::RawTexts(target, "SELECT name FROM sqlite_master WHERE name LIKE 'puuttuva%'")
                .empty());
    }
}

// Regression: on a full disk the salvage's writes failed and were passed over; the commit of an
// empty copy went through and passed its integrity check, so an empty file took the book's place.
// Whatever the room, the salvage now brings over every row it reads, or fails and leaves no copy.
TEST(Repair, ASalvageOnAFullDiskBringsOverAllItReadsOrLeavesNoCopy) {
    const QString path = bigBook(300);
    QByteArray bytes = dbtest::readFile(path);
    kontava::test::ZeroMiddleLeaf(bytes, path, "vi");
    dbtest::writeFile(path, bytes);
    const QString unlimited = tempPath("ilman-rajaa.mdb");
    db::Engine::SalvageDatabase(path, unlimited);
    const char* const tables[] = {"to", "vi", "tl", "ma", "mr", "Settings", "kontava_properties"};
    int failed = 0;
    int salvaged = 0;
    for (const int pages : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 1000}) {
        SCOPED_TRACE(pages);
        const QString target = tempPath(QStringLiteral("pelastettu-%1.mdb").arg(pages));
        db::Engine::SetGrowthLimit(pages);
        const auto lift = qScopeGuard([] { db::Engine::SetGrowthLimit(-1); });
        try {
            db::Engine::SalvageDatabase(path, target);
            ++salvaged;
            for (const char* table : tables) {
                EXPECT_EQ(rawKeys(target, table), rawKeys(unlimited, table)) << table;
            }
        } catch (const db::DbError& e) {
            ++failed;
            EXPECT_EQ(e.number(), db::err::DiskFull) << e.details().toStdString();
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_FALSE(QFileInfo::exists(target + "-journal"));
        }
        EXPECT_EQ(dbtest::readFile(path), bytes);
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(salvaged, 0);
}

// Regression: an open that failed on a damaged book folded the write-ahead log a crash had left
// beside it into the book as it closed, and a hot rollback journal was rolled back into it, so the
// damaged original that the repair keeps was no longer the file as it was, and its log was gone.
TEST(Repair, ADamagedBookIsKeptWithItsLogOrJournalAndRepairedWithWhatTheyHold) {
    struct Case {
        const char* name;
        kontava::test::Crash crash;
        const char* sql;
        const char* held; // counts 1 in the repaired book: what the log or journal made of the book
    };
    const Case cases[] = {
        {"log", kontava::test::Crash::Log,
         "UPDATE vi SET viSelite = 'Lokissa' WHERE viID = 7; INSERT INTO tl (tlNumero, tlNimi) VALUES "
         "(5000, 'Lokissa')",
         "SELECT (SELECT COUNT(*) FROM tl WHERE tlNumero = 5000) + (SELECT COUNT(*) FROM vi WHERE viSelite = "
         "'Lokissa') = 2"},
        {"journal", kontava::test::Crash::Journal, "UPDATE vi SET viSelite = 'Kesken ' || hex(zeroblob(300))",
         "SELECT COUNT(*) = 0 FROM vi WHERE viSelite LIKE 'Kesken*'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(QStringLiteral("vioittunut-%1.mdb").arg(QLatin1String(c.name)));
        {
            const QString made = bigBook(300);
            QFile::rename(made, path);
        }
        // Read before any log is left beside the book.
        const std::vector<qint64> leaves = kontava::test::LeafPages(path, "to");
        ASSERT_GT(leaves.size(), 2u);
        const QString side = kontava::test::CrashDuring(path, c.crash, c.sql);
        // A page of vouchers that neither the log nor the journal holds becomes noise.
        QByteArray bytes = dbtest::readFile(path);
        const int bad = int(leaves[leaves.size() / 2]) - 1;
        for (int i = bad * 4096; i < bad * 4096 + 4096; i += 7) {
            bytes[i] = char(0x5A);
        }
        dbtest::writeFile(path, bytes);
        const QByteArray log = dbtest::readFile(path + side);
        ASSERT_GT(log.size(), 0);

        EXPECT_EQ(openError(path), db::err::Damaged);
        EXPECT_EQ(dbtest::readFile(path), bytes) << "the open wrote nothing into the damaged book";
        EXPECT_EQ(dbtest::readFile(path + side), log);

        const QString kept = db::Engine::RepairDatabase(path);
        EXPECT_EQ(dbtest::readFile(kept), bytes);
        EXPECT_EQ(dbtest::readFile(kept + side), log);
        db::Database repaired = db::Engine::OpenDatabase(path);
        EXPECT_EQ(count(repaired, QString::fromLatin1(c.held)), 1);
        EXPECT_GT(count(repaired, "SELECT COUNT(*) FROM vi"), 600 - 100);
        repaired.Close();
    }
}

// A crash in the middle of a change of an intact book is still undone as the book opens.
TEST(OpenDatabase, AnIntactBookWithAHotJournalHasTheCutChangeUndone) {
    const QString path = bigBook(300);
    kontava::test::CrashDuring(path, kontava::test::Crash::Journal,
                               "UPDATE vi SET viSelite = 'Kesken ' || hex(zeroblob(300))");
    ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
    db::Database book = db::Engine::OpenDatabase(path);
    EXPECT_EQ(count(book, "SELECT COUNT(*) FROM vi WHERE viSelite LIKE 'Kesken*'"), 0);
    EXPECT_EQ(count(book, "SELECT COUNT(*) FROM vi"), 600);
    book.Close();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
}

TEST(Execute, FailedStatementsLeaveTheBookAsItWas) {
    db::Database book = db::Engine::OpenDatabase(makeBook());
    dbtest::addVouchers(book, 3);
    struct Case {
        const char* sql;
        int number;
    };
    const Case cases[] = {
        {"UPDATE vi SET viArvo = 0; DELETE FROM vi", db::err::TrailingText},
        {"UPDATE vi SET viArvo = 0 WHERE vitoID = (SELECT", db::err::SyntaxError},
        {"UPDATE vi SET viID = 1", db::err::DuplicateKey}, // fails at the second row: nothing stays
        {"DELETE FROM puuttuva", db::err::NoSuchTable},
        {"UPDATE vi SET viEiOle = 1", db::err::NoSuchColumn},
        {"SELECT * FROM vi", db::err::SelectInExecute},
    };
    for (const Case& c : cases) {
        try {
            book.Execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            EXPECT_EQ(e.sql(), QString::fromUtf8(c.sql));
        }
    }
    EXPECT_EQ(count(book, "SELECT COUNT(*) AS n FROM vi WHERE viArvo <> 0"), 6);
    EXPECT_EQ(count(book, "SELECT MIN(viID) FROM vi"), 1);
    EXPECT_EQ(book.Execute("DELETE * FROM vi WHERE viTyyppi = 'k'", db::Inconsistent), 3);
    EXPECT_EQ(book.RecordsAffected(), 3);
}

// Regression: every failed statement's message had " (SQLite: " and the statement appended, and
// the windows showed it as it stood. The message and what() hold no SQL; the error keeps the
// program's statement and the one SQLite ran, for the log.
TEST(Execute, AFailedStatementsTextHoldsNoSqlAndItsStatementsAreKeptForTheLog) {
    db::Database book = db::Engine::OpenDatabase(makeBook());
    dbtest::addVouchers(book, 2);
    const QString jet = QStringLiteral("UPDATE vi SET viID = 1 WHERE viTyyppi = 'k'");
    try {
        book.Execute(jet);
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::DuplicateKey);
        EXPECT_EQ(e.message(),
                  QStringLiteral("Sama arvo olisi kahdesti avaimessa tai yksilöivässä indeksissä: "
                                 "vi.viID"));
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("3022: ") + e.message());
        EXPECT_EQ(e.sql(), jet);
        ASSERT_FALSE(e.engineSql().isEmpty());
        EXPECT_NE(e.engineSql(), jet) << "the translation compares the side without regard to case";
        EXPECT_EQ(e.details(), QString::fromUtf8(e.what()) + QStringLiteral(" [SQL: ") + jet +
                                   QStringLiteral("] [SQLite: ") + e.engineSql() + QLatin1Char(']'));
    }
}

// A single key in braces once bound nothing: it was taken for the options, and the statement ran
// with its placeholder unbound (Null), changing no row.
TEST(Execute, ASingleBracedValueIsBoundNotTakenForOptions) {
    db::Database book = db::Engine::OpenDatabase(makeBook());
    dbtest::addVouchers(book, 2);
    const qint32 key = count(book, "SELECT MAX(viID) FROM vi");
    EXPECT_EQ(book.Execute(QStringLiteral("UPDATE vi SET viArvo = 12.5 WHERE viID = ?"), {key}), 1);
    EXPECT_EQ(count(book, "SELECT COUNT(*) FROM vi WHERE viArvo = 12.5"), 1);
}

namespace {

void rawExec(const QString& path, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(raw);
}

bool hasSideFiles(const QString& path) {
    return QFileInfo::exists(path + "-wal") || QFileInfo::exists(path + "-shm");
}

db::OpenOptions bookOptions() {
    db::OpenOptions options;
    options.requiredTables = {"to", "vi", "tl"};
    return options;
}

} // namespace

// Regression: another program's database was switched to WAL mode and given indexes and side
// files before the program found that it lacks the book's tables.
TEST(OpenDatabase, AFileWithoutTheBooksTablesIsLeftAsItWas) {
    for (const char* mode : {"DELETE", "WAL"}) {
        const QString path = tempPath(QStringLiteral("vieras-%1.sqlite").arg(QLatin1String(mode)));
        rawExec(path,
                QByteArray("PRAGMA journal_mode=") + mode +
                    "; CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT); CREATE TABLE tl (x); "
                    "INSERT INTO moz_places (url) VALUES ('https://example.fi');");
        const QByteArray before = dbtest::readFile(path);
        try {
            db::Engine::OpenDatabase(path, bookOptions()).Close();
            ADD_FAILURE() << mode << ": another program's database opened as a book";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::NotABook) << mode;
            EXPECT_EQ(e.message(), "Tiedosto ei ole Kontavan tietokanta (taulu to puuttuu): " + path) << mode;
        }
        EXPECT_EQ(dbtest::readFile(path), before) << mode;
        EXPECT_FALSE(hasSideFiles(path)) << mode;
    }
    // A book has them, whatever their letter case.
    const QString book = makeBook();
    EXPECT_NO_THROW(db::Engine::OpenDatabase(book, bookOptions()).Close());
}

// Regression: the first read of a book its user may not write left -wal and -shm files of the
// book's mode 444 beside it; once the book was made writable, every save still failed with
// "attempt to write a readonly database".
TEST(OpenDatabase, ABookTheUserMayNotWriteGetsNoSideFiles) {
    const QString path = makeBook();
    const QByteArray before = dbtest::readFile(path);
    ASSERT_EQ(before.mid(18, 2), QByteArray("\x02\x02", 2)) << "the book is in WAL mode";
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    {
        kontava::test::AsUserWhoMayNotWrite user;
        db::Database book = db::Engine::OpenDatabase(path, bookOptions());
        EXPECT_TRUE(book.IsReadOnly());
        EXPECT_EQ(count(book, "SELECT COUNT(*) AS n FROM tl"), 4);
        EXPECT_FALSE(hasSideFiles(path));
        EXPECT_THROW(book.Execute("DELETE FROM tl"), db::DbError);
        book.Close();
    }
    EXPECT_EQ(dbtest::readFile(path), before);
    EXPECT_FALSE(hasSideFiles(path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    kontava::test::AsUserWhoMayNotWrite user;
    db::Database book = db::Engine::OpenDatabase(path, bookOptions());
    EXPECT_FALSE(book.IsReadOnly());
    EXPECT_EQ(book.Execute("DELETE FROM tl"), 4);
    book.Close();
}

// Regression: the layer's descriptions reached the user in English inside Finnish boxes.
TEST(Errors, DescriptionsAUserCanSeeAreFinnishAndKeepTheirNumbers) {
    const QString book = makeBook();
    const QString empty = tempPath("tyhja.mdb");
    dbtest::writeFile(empty, QByteArray());
    struct Case {
        const char* what;
        std::function<void()> fail;
        int number;
        QString message;
    };
    const QString missing = tempPath("puuttuu.mdb");
    db::Database open = db::Engine::OpenDatabase(book);
    BusyTimeout quick(100);
    const Case cases[] = {
        {"missing file", [&] { db::Engine::OpenDatabase(missing); }, db::err::FileNotFound,
         "Tiedostoa ei löydy: " + missing},
        {"empty file", [&] { db::Engine::OpenDatabase(empty); }, db::err::Damaged,
         "Tiedosto on tyhjä eikä sisällä tietokantaa: " + empty},
        {"no such field", [&] { open.OpenRecordset("SELECT * FROM tl").Field(QStringLiteral("tlEiOle")); },
         db::err::ItemNotFound, "Kohdetta ei löydy tästä kokoelmasta: tlEiOle"},
        {"no current record", [&] { open.OpenRecordset("SELECT * FROM tl WHERE tlID < 0").Field(0); },
         db::err::NoCurrentRecord, "Ei nykyistä tietuetta"},
        {"duplicate key", [&] { open.Execute("INSERT INTO tl (tlID, tlNumero) SELECT tlID, 1 FROM tl"); },
         db::err::DuplicateKey, "Sama arvo olisi kahdesti avaimessa tai yksilöivässä indeksissä: tl.tlID"},
        {"locked",
         [&] {
             // Another program holds the write lock.
             sqlite3* writer = nullptr;
             sqlite3_open(QFile::encodeName(book).constData(), &writer);
             sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE tl SET tlNimi = tlNimi;", nullptr, nullptr,
                          nullptr);
             const auto release = qScopeGuard([writer] {
                 sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
                 sqlite3_close(writer);
             });
             open.Execute("UPDATE tl SET tlNimi = 'x'");
         },
         db::err::Locked, "Tietokanta on lukittu: toinen käyttäjä tai ohjelma käsittelee sitä"},
    };
    for (const Case& c : cases) {
        try {
            c.fail();
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
            // Execute adds the SQL it ran; the description comes first.
            EXPECT_EQ(e.message().left(c.message.size()), c.message)
                << c.what << ": " << e.message().toStdString();
        }
    }
    open.Close();
}

namespace {

// The book in the rollback-journal mode of earlier versions, without the layer's indexes.
QString oldModeBook() {
    const QString path = makeBook();
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &raw);
    sqlite3_exec(raw,
                 "PRAGMA journal_mode=DELETE; DROP INDEX IF EXISTS kontava_vi_vitoID; "
                 "DROP INDEX IF EXISTS kontava_vi_vitlID;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return path;
}

} // namespace

// An open that must leave a book it cannot change as it was: neither the shared mode nor an index
// is written before CompleteOpen.
TEST(OpenDatabase, WithWritesHeldAnOldBookIsOnlyReadUntilCompleted) {
    const QString path = oldModeBook();
    const QByteArray before = dbtest::readFile(path);
    db::OpenOptions options;
    options.holdWrites = true;
    db::Database book = db::Engine::OpenDatabase(path, options);
    EXPECT_EQ(count(book, "SELECT COUNT(*) AS n FROM tl"), 4);
    EXPECT_EQ(dbtest::readFile(path), before);
    EXPECT_FALSE(hasSideFiles(path));
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));

    book.CompleteOpen();
    EXPECT_EQ(dbtest::readFile(path).mid(18, 2), QByteArray("\x02\x02", 2)) << "the shared mode";
    EXPECT_EQ(count(book, "SELECT COUNT(*) AS n FROM sqlite_master WHERE name = 'kontava_vi_vitoID'"), 1);
    book.CompleteOpen(); // a second time finds nothing to do
    book.Close();
}

// On a disk without room for the log's side files the switch to the shared mode could not be taken
// back: such a book stays in its old mode, whole and usable, until there is room.
TEST(OpenDatabase, ABookOnAFullerDiskThanTheSharedModeNeedsStaysInItsOldMode) {
    const QString path = oldModeBook();
    struct Room {
        explicit Room(qint64 bytes) { db::Engine::SetRoomForSharedMode(bytes); }
        ~Room() { db::Engine::SetRoomForSharedMode(qint64(1) << 20); }
    } room(std::numeric_limits<qint64>::max());
    db::OpenOptions options;
    options.holdWrites = true;
    db::Database book = db::Engine::OpenDatabase(path, options);
    book.CompleteOpen();
    EXPECT_EQ(dbtest::readFile(path).mid(18, 2), QByteArray("\x01\x01", 2)) << "the old mode";
    EXPECT_FALSE(hasSideFiles(path));
    book.Execute(QStringLiteral("UPDATE tl SET tlNimi = 'Muutettu'"));
    EXPECT_EQ(count(book, "SELECT COUNT(*) AS n FROM tl WHERE tlNimi = 'Muutettu'"), 4);
    book.Close();

    db::Engine::SetRoomForSharedMode(0);
    db::Database later = db::Engine::OpenDatabase(path, options);
    later.CompleteOpen();
    EXPECT_EQ(dbtest::readFile(path).mid(18, 2), QByteArray("\x02\x02", 2)) << "room again: the shared mode";
    later.Close();
}

// Regression: definitions that could not be read (another program's lock; on a nearly full disk, a
// log index that could not be made) were told as missing: "Kohdetta ei löydy tästä kokoelmasta: vi".
TEST(OpenDatabase, DefinitionsThatCannotBeReadAreNotMissing) {
    const QString path = oldModeBook();
    BusyTimeout quick(50);
    db::OpenOptions options;
    options.holdWrites = true;
    db::Database book = db::Engine::OpenDatabase(path, options);
    RawLock lock(path);
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"TableDefNamed", [&] { book.TableDefNamed("vi"); }},
        {"HasTable", [&] { book.HasTable("vi"); }},
        {"TableDefs", [&] { book.TableDefs(); }},
        {"QueryDefs", [&] { book.QueryDefs(); }},
    };
    for (const auto& [name, read] : reads) {
        try {
            read();
            ADD_FAILURE() << name << " read through another program's exclusive lock";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::Locked) << name << ": " << e.what();
        }
    }
}
