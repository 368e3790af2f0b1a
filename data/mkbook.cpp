// Build tool: mkbook <book> <stamp> <sql file>... writes the book from its SQL sources, unless
// the book on disk has been changed since the build last wrote it. The book is then opened and
// upgraded as the program does, so that it is in the program's own schema and journal mode and
// its first start finds nothing to write.
#include "book_builder.h"
#include "db/database.h"
#include "shell/dbc.h"
#include "shell/schema_upgrade.h"

#include <QFile>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: mkbook <book> <stamp> <sql file>...\n";
        return 2;
    }
    std::vector<std::filesystem::path> sqlFiles(argv + 3, argv + argc);
    try {
        const auto outcome =
            kontava::data::makeBook(argv[1], argv[2], sqlFiles, [](const std::filesystem::path& fresh) {
                db::Database book =
                    db::Engine::OpenDatabase(QFile::decodeName(fresh.c_str()), kontava::BookOpenOptions());
                kontava::UpdateDatabase(book);
                book.Close();
            });
        if (outcome == kontava::data::InstallOutcome::LeftChanged) {
            std::cout << "mkbook: note: " << argv[1]
                      << " has been changed since the build wrote it and is left as it is;"
                         " delete it to get a fresh copy.\n";
        }
    } catch (const db::DbError& e) {
        std::cerr << "mkbook: " << e.message().toStdString() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "mkbook: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
