// Build tool: mkbook <book> <stamp> <sql file>... writes the book from its SQL sources, unless
// the book on disk has been changed since the build last wrote it.
#include "book_builder.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: mkbook <book> <stamp> <sql file>...\n";
        return 2;
    }
    std::vector<std::filesystem::path> sqlFiles(argv + 3, argv + argc);
    try {
        const auto outcome = kontava::data::makeBook(argv[1], argv[2], sqlFiles);
        if (outcome == kontava::data::InstallOutcome::LeftChanged) {
            std::cout << "mkbook: note: " << argv[1]
                      << " has been changed since the build wrote it and is left as it is;"
                         " delete it to get a fresh copy.\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "mkbook: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
