// Folders, files and paths of the file-system object, with the error numbers callers show.
#include "error_of.h"
#include "platform/files/file_system.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace kontava;
namespace fs = std::filesystem;

namespace {

// The helpers work on paths under the per-test temp root through Qt directly, so what
// FileSystemObject did is checked without going through it.
class FileSystemTest : public ::testing::Test {
protected:
    // Joins the root and relative with '/'; at("") therefore ends in '/'.
    QString at(const QString& relative) const {
        return QString::fromStdString(kontava::test::tempRoot().string()) + QLatin1Char('/') + relative;
    }
    // Creates the parent folders first. An ASSERT inside this void helper ends only the helper,
    // not the test.
    void write(const QString& relative, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(at(relative)).absolutePath());
        QFile f(at(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray read(const QString& relative) const {
        QFile f(at(relative));
        // A missing file reads as "<missing>", so a failed comparison shows that the file is
        // absent rather than an empty text.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every name in a folder, hidden ones included, sorted by name and without . and ..; used to
    // check that no working files stay behind.
    QStringList entries(const QString& relative) const {
        return QDir(at(relative))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    FileSystemObject fso;
};

} // namespace

// GetFileName takes the last part and ignores a trailing slash. The parent is everything before
// that part: "/" for a top-level path and empty when there is no folder part. "/" and "" give
// empty for both.
TEST_F(FileSystemTest, PathParts) {
    const struct {
        const char* path;
        const char* name;
        const char* parent;
    } cases[] = {
        {"/home/kirjat/seura.mdb", "seura.mdb", "/home/kirjat"},
        {"/media/RUDAVIZUDU/Kontava/20240131/", "20240131", "/media/RUDAVIZUDU/Kontava"},
        {"/seura.mdb", "seura.mdb", "/"},
        {"seura.mdb", "seura.mdb", ""},
        {"/", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fso.GetFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name));
        EXPECT_EQ(fso.GetParentFolderName(QString::fromUtf8(c.path)), QString::fromUtf8(c.parent));
    }
}

// BuildPath joins with exactly one separator. A backslash on either side counts as a separator and
// comes out as '/', so "c:\\varmistus" and "seura.mdb" give "c:/varmistus/seura.mdb". An empty
// side returns the other unchanged.
TEST_F(FileSystemTest, BuildPathAddsASeparatorOnlyWhereMissing) {
    const struct {
        const char* path;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/media/stick", "Kontava", "/media/stick/Kontava"},
        {"/media/stick/", "Kontava", "/media/stick/Kontava"},
        {"/media/stick", "/Kontava", "/media/stick/Kontava"},
        {"/media/stick/", "/Kontava", "/media/stick/Kontava"},
        {"/", "Kontava", "/Kontava"},
        {"", "seura.mdb", "seura.mdb"},
        {"/kirjat", "", "/kirjat"},
        // Fault: a Windows-written folder was joined with "/", giving "a:\\/seura.mdb".
        {"a:\\", "seura.mdb", "a:/seura.mdb"},
        {"c:\\varmistus", "seura.mdb", "c:/varmistus/seura.mdb"},
        {"/media/stick/", "\\seura.mdb", "/media/stick/seura.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined);
        EXPECT_EQ(fso.BuildPath(QString::fromUtf8(c.path), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.joined));
    }
}

// CreateFolder makes only the last level, so a missing parent gives PathNotFound. An existing
// folder or file at the path gives FileAlreadyExists. DeleteFolder removes the folder with the
// file inside it, and a second delete gives PathNotFound. An empty path is no folder.
TEST_F(FileSystemTest, FoldersAreCreatedOneLevelAtATimeAndDeletedWithTheirContents) {
    EXPECT_FALSE(fso.FolderExists(at("Kontava")));
    fso.CreateFolder(at("Kontava"));
    EXPECT_TRUE(fso.FolderExists(at("Kontava")));
    fso.CreateFolder(at("Kontava/20240131"));
    write("Kontava/20240131/seura.mdb", "kirja");

    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.CreateFolder(at("Kontava")); }),
              FileSystemError::FileAlreadyExists);
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.CreateFolder(at("puuttuu/20240131")); }),
              FileSystemError::PathNotFound);
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.CreateFolder(at("Kontava/20240131/seura.mdb")); }),
              FileSystemError::FileAlreadyExists);

    fso.DeleteFolder(at("Kontava"));
    EXPECT_FALSE(fso.FolderExists(at("Kontava")));
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.DeleteFolder(at("Kontava")); }),
              FileSystemError::PathNotFound);
    EXPECT_FALSE(fso.FolderExists(QString()));
}

// Names starting with '.' count as hidden: .Trash-1000 and the .kontava working file are not
// listed. Listings are sorted by name, so 20231231 comes before 20240131 and Aoy.mdb before
// seura.mdb.
TEST_F(FileSystemTest, FolderListsSubFoldersAndFilesByNameWithoutHiddenOnes) {
    fso.CreateFolder(at("Kontava"));
    for (const char* day : {"20240131", "20231231", "omat", ".Trash-1000"}) {
        fso.CreateFolder(at(QStringLiteral("Kontava/") + QString::fromUtf8(day)));
    }
    write("Kontava/20240131/seura.mdb", "123");
    write("Kontava/20240131/Aoy.mdb", "1");
    write("Kontava/20240131/.seura.mdb.kontava-abc123", "puolikas");

    const Folder program = fso.GetFolder(at("Kontava"));
    EXPECT_EQ(program.Name, QStringLiteral("Kontava"));
    // at("") ends in '/', so chopped(1) gives the temp root itself as the parent.
    EXPECT_EQ(program.ParentFolder, at("").chopped(1));
    QStringList names;
    for (const Folder& f : program.SubFolders()) {
        names << f.Name;
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("20231231"), QStringLiteral("20240131"), QStringLiteral("omat")}));
    // Kontava holds only folders, so its file list is empty.
    EXPECT_TRUE(program.Files().isEmpty());

    const QList<File> copies = fso.GetFolder(at("Kontava/20240131")).Files();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0].Name, QStringLiteral("Aoy.mdb"));
    EXPECT_EQ(copies[1].Name, QStringLiteral("seura.mdb"));
    // Size is in bytes: "123" is 3.
    EXPECT_EQ(copies[1].Size, 3);
    EXPECT_EQ(copies[1].Path, at("Kontava/20240131/seura.mdb"));

    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.GetFolder(at("puuttuu")); }), FileSystemError::PathNotFound);
    // constLast is omat, last by name. A Folder value outlives the folder on disk, and listing it
    // after the delete throws PathNotFound instead of returning an empty list.
    const Folder own = program.SubFolders().constLast();
    fso.DeleteFolder(at("Kontava/omat"));
    EXPECT_EQ(errorOf<FileSystemError>([&] { own.Files(); }), FileSystemError::PathNotFound)
        << "listing a folder that has gone";
}

// With overwrite true an existing target is replaced. The entries check shows that copying leaves
// no extra file in the target folder.
TEST_F(FileSystemTest, CopyFileToANewNameAndOverAnOldOne) {
    write("kirjat/seura.mdb", "uusi sisältö");
    fso.CreateFolder(at("tikku"));

    fso.CopyFile(at("kirjat/seura.mdb"), at("tikku/seura.mdb"), false);
    EXPECT_EQ(read("tikku/seura.mdb"), QByteArray("uusi sisältö"));

    write("tikku/vanha.mdb", "vanha");
    fso.CopyFile(at("kirjat/seura.mdb"), at("tikku/vanha.mdb"), true);
    EXPECT_EQ(read("tikku/vanha.mdb"), QByteArray("uusi sisältö"));
    EXPECT_EQ(entries("tikku"), (QStringList{QStringLiteral("seura.mdb"), QStringLiteral("vanha.mdb")}))
        << "no working files left beside the copies";

    // Copying a file onto itself with overwrite keeps its content instead of emptying it.
    fso.CopyFile(at("kirjat/seura.mdb"), at("kirjat/seura.mdb"), true);
    EXPECT_EQ(read("kirjat/seura.mdb"), QByteArray("uusi sisältö")) << "a copy onto itself keeps the file";
}

// Each failing case maps to one error number: a folder as source counts as FileNotFound, and a
// folder as target as PathFileAccessError. After all cases the old target still holds "vanha" and
// no uusi.mdb was created.
TEST_F(FileSystemTest, CopyFileErrors) {
    write("kirjat/seura.mdb", "uusi");
    write("tikku/seura.mdb", "vanha");
    const struct {
        const char* what;
        const char* source;
        const char* target;
        bool overwrite;
        int number;
    } cases[] = {
        {"missing source", "kirjat/puuttuu.mdb", "tikku/uusi.mdb", true, FileSystemError::FileNotFound},
        {"source is a folder", "kirjat", "tikku/uusi.mdb", true, FileSystemError::FileNotFound},
        {"existing target", "kirjat/seura.mdb", "tikku/seura.mdb", false, FileSystemError::FileAlreadyExists},
        {"target folder missing", "kirjat/seura.mdb", "puuttuu/seura.mdb", true,
         FileSystemError::PathNotFound},
        {"target is a folder", "kirjat/seura.mdb", "tikku", true, FileSystemError::PathFileAccessError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf<FileSystemError>([&] {
                      fso.CopyFile(at(QString::fromUtf8(c.source)), at(QString::fromUtf8(c.target)),
                                   c.overwrite);
                  }),
                  c.number);
    }
    EXPECT_EQ(read("tikku/seura.mdb"), QByteArray("vanha"));
    EXPECT_FALSE(fso.FileExists(at("tikku/uusi.mdb")));
}

TEST_F(FileSystemTest, AFailedCopyLeavesTheOldTargetWhole) {
    // A file-size limit stands in for a stick that fills up half-way through the copy.
    write("kirjat/seura.mdb", QByteArray(3 << 20, 'k'));
    write("tikku/seura.mdb", "eilinen kopio");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // SIGXFSZ is ignored so that writing past the limit returns an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The copy must report DiskFull, leave the old target's content whole and leave no partial
    // file beside it.
    const int number =
        errorOf<FileSystemError>([&] { fso.CopyFile(at("kirjat/seura.mdb"), at("tikku/seura.mdb"), true); });
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(number, FileSystemError::DiskFull);
    EXPECT_EQ(read("tikku/seura.mdb"), QByteArray("eilinen kopio"));
    EXPECT_EQ(entries("tikku"), QStringList{QStringLiteral("seura.mdb")});
}

TEST_F(FileSystemTest, CopyIntoAFolderWithoutWriteRightsIsPermissionDenied) {
    // Root passes permission checks, so the refusal this test expects would not happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere";
    }
    write("kirjat/seura.mdb", "uusi");
    fso.CreateFolder(at("suojattu"));
    // Owner read and execute only: the folder can be entered and listed, but no file can be
    // created in it.
    QFile::setPermissions(at("suojattu"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(
        errorOf<FileSystemError>([&] { fso.CopyFile(at("kirjat/seura.mdb"), at("suojattu/seura.mdb")); }),
        FileSystemError::PermissionDenied);
    // EXPECT does not stop the test, so this line runs even after a failure and leaves the folder
    // writable again.
    QFile::setPermissions(at("suojattu"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// GetFile reports size, name and parent folder. MoveFile refuses an existing target with
// FileAlreadyExists and leaves it untouched, so the test deletes it before moving. DeleteFile on a
// folder gives FileNotFound, as does every operation on the moved-away source. Moving into a
// missing folder gives PathNotFound.
TEST_F(FileSystemTest, DeleteGetAndMoveFiles) {
    write("kirjat/seura.mdb", "12345");
    const File file = fso.GetFile(at("kirjat/seura.mdb"));
    EXPECT_EQ(file.Size, 5);
    EXPECT_EQ(file.Name, QStringLiteral("seura.mdb"));
    EXPECT_EQ(file.ParentFolder, at("kirjat"));

    write("kirjat/seura.md3", "edellinen");
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.MoveFile(at("kirjat/seura.mdb"), at("kirjat/seura.md3")); }),
              FileSystemError::FileAlreadyExists);
    EXPECT_EQ(read("kirjat/seura.md3"), QByteArray("edellinen"));
    fso.DeleteFile(at("kirjat/seura.md3"));
    fso.MoveFile(at("kirjat/seura.mdb"), at("kirjat/seura.md3"));
    EXPECT_FALSE(fso.FileExists(at("kirjat/seura.mdb")));
    EXPECT_EQ(read("kirjat/seura.md3"), QByteArray("12345"));

    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.DeleteFile(at("kirjat/seura.mdb")); }),
              FileSystemError::FileNotFound);
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.DeleteFile(at("kirjat")); }), FileSystemError::FileNotFound);
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.GetFile(at("kirjat/seura.mdb")); }),
              FileSystemError::FileNotFound);
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.MoveFile(at("kirjat/seura.mdb"), at("kirjat/x.mdb")); }),
              FileSystemError::FileNotFound);
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.MoveFile(at("kirjat/seura.md3"), at("puuttuu/x.mdb")); }),
              FileSystemError::PathNotFound);
}

// Unlike folder listings, CopyFolder copies hidden files such as .asetus as well as nested
// folders.
TEST_F(FileSystemTest, CopyFolderWithEverythingInIt) {
    write("Kontava/20240131/seura.mdb", "a");
    write("Kontava/20240201/seura.mdb", "b");
    write("Kontava/.asetus", "c");

    fso.CopyFolder(at("Kontava"), at("kopio"));
    EXPECT_EQ(read("kopio/20240131/seura.mdb"), QByteArray("a"));
    EXPECT_EQ(read("kopio/20240201/seura.mdb"), QByteArray("b"));
    EXPECT_EQ(read("kopio/.asetus"), QByteArray("c"));

    write("Kontava/20240131/seura.mdb", "uudempi");
    // Without overwrite, an existing target file gives FileAlreadyExists; with overwrite the newer
    // content replaces it.
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.CopyFolder(at("Kontava"), at("kopio"), false); }),
              FileSystemError::FileAlreadyExists);
    fso.CopyFolder(at("Kontava"), at("kopio"), true);
    EXPECT_EQ(read("kopio/20240131/seura.mdb"), QByteArray("uudempi"));

    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.CopyFolder(at("puuttuu"), at("kopio2")); }),
              FileSystemError::PathNotFound);
    // Copying a folder into itself is refused with PathFileAccessError before anything is created,
    // as the next line checks.
    EXPECT_EQ(errorOf<FileSystemError>([&] { fso.CopyFolder(at("Kontava"), at("Kontava/sisalla")); }),
              FileSystemError::PathFileAccessError);
    EXPECT_FALSE(fso.FolderExists(at("Kontava/sisalla")));
}

// what() joins the number, the description and the path as "number: description (path)".
// PathNotFound's number is 76.
TEST(FileSystemErrorText, NumberDescriptionAndPath) {
    const FileSystemError e(FileSystemError::PathNotFound, QStringLiteral("/media/x"));
    EXPECT_EQ(e.description(), QStringLiteral("Polkua ei löydy"));
    EXPECT_EQ(e.path(), QStringLiteral("/media/x"));
    EXPECT_STREQ(e.what(), "76: Polkua ei löydy (/media/x)");
}
