// The typed maintenance commands on a copy of the demonstration book: whatever is typed, the
// command ends with its transaction closed, committed or rolled back.
#include "shell/maintenance/typed_commands.h"

#include "db/database.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "fuzz_support.h"

using kontava::fuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static db::Database book = db::Engine::OpenDatabase(kontava::fuzz::DemoBookCopy("commands.mdb"));
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString notice = kontava::RunTypedCommand(book, typed);
    if (notice.isEmpty()) {
        Fail("a command gave no notice", typed);
    }
    try {
        // Beginning fails while the book is still inside an unfinished transaction.
        db::Transaction probe(book);
        probe.rollback();
    } catch (const db::DbError& e) {
        Fail("a command left its transaction open", typed + QStringLiteral("\n") + notice);
    }
    return 0;
}
