// The preference store against damaged, unreadable and busy files: only real
// damage is moved aside; everything else leaves the file as it was, and every
// case is one log line saying what happened.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;
using Saving = engine::PreferenceStore::Saving;

namespace {

// Reads the file byte for byte; one that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are in the file on return.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file directly, as a hand edit or another program would.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // The message is allocated by SQLite and has to be freed by it; freeing null does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The store closes when this returns, so the file can be edited or opened by others afterwards. A
// case that reads saved values expects this 1087.
void saveProgress(const fs::path& file) {
    PreferenceStore store(file);
    store.setInt("Currency", 1087);
    store.setInt("TotalPlayedCount", 3);
    store.setString("VRLocation", "Highway");
}

// A table as an older or hand-made store could have it, without the checks.
void looseTableWith(const fs::path& file, const std::string& row) {
    // Without NOT NULL, SQLite accepts NULL even in a text primary key, and a column without a
    // type takes any value. The first row is a good one, so only the row passed in can break the
    // schema.
    runSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, value);"
           "INSERT INTO prefs VALUES ('TotalPlayedCount', 0, 3);"
           "INSERT INTO prefs VALUES " +
               row);
}

// Changes one letter of a key in the key index only; the table keeps it.
void indexOutOfStep(const fs::path& file) {
    saveProgress(file);
    std::string bytes = bytesOf(file);
    const std::size_t pageSize = 4096;
    // Counted from zero, so the search starts at byte 8192 and passes over the copy of the key in
    // the table's page.
    const std::size_t indexPage = 2;  // page 3, after the schema and the table
    const std::size_t at = bytes.find("Currency", indexPage * pageSize);
    ASSERT_NE(at, std::string::npos);
    // Makes sure the match lies inside the index page, below byte 12288.
    ASSERT_LT(at, (indexPage + 1) * pageSize);
    // "Burrency" still sorts before the other keys, so the index stays in order and the fault is a
    // table row without its index entry.
    bytes[at] = 'B';
    writeBytes(file, bytes);
}

// Another program holds SQLite's exclusive lock for as long as this lives.
std::shared_ptr<void> lockedByAnotherProgram(const fs::path& file) {
    saveProgress(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // With a write-ahead journal, BEGIN EXCLUSIVE alone still lets others read; the exclusive
    // locking mode shuts out readers too.
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    // The connection is held as a void pointer whose deleter closes it, so dropping the last copy
    // releases the lock.
    return std::shared_ptr<void>(db,
                                 [](void* held) { sqlite3_close(static_cast<sqlite3*>(held)); });
}

// The store and a journal holding committed changes, as a killed game leaves
// them, with the second frame's page damaged.
void journalWithADamagedFrame(const fs::path& file) {
    const fs::path source = file.parent_path() / "source.sqlite";
    // Must stay open while the files are copied: when the last connection closes, SQLite moves the
    // journal into the database and deletes it.
    PreferenceStore store(source);
    for (int i = 0; i < 20; ++i)
        store.setInt("k" + std::to_string(i), i);
    fs::copy_file(source, file);
    fs::copy_file(source.string() + "-wal", file.string() + "-wal");
    std::string journal = bytesOf(file.string() + "-wal");
    // A journal has a 32-byte header, then frames of a 24-byte header and a 4096-byte page each.
    // The second page therefore starts at 32 + 4120 + 24 = 4176.
    const std::size_t secondFramePage = 32 + (24 + 4096) + 24;
    // Requires two whole frames after the damaged one, so the damage sits in the middle of the
    // journal and not at its end.
    ASSERT_GT(journal.size(), secondFramePage + 4096 + 2 * (24 + 4096));
    // Flipping bits changes the byte whatever it was, so the frame no longer matches its checksum.
    journal[secondFramePage + 100] ^= 0x5a;
    writeBytes(file.string() + "-wal", journal);
}

enum class Outcome {
    SetAside,     // moved next to the store, a fresh store in its place
    KeptAsItWas,  // not one byte changed
    KeptAndUsed,  // left in place and used
};

// One kind of trouble and what opening the store must make of it. The pointer returned by make may
// be empty; otherwise it keeps a lock or a second store alive while the case runs.
struct Case {
    const char* name;
    std::function<std::shared_ptr<void>(const fs::path&)> make;
    Outcome outcome;
    Saving saving;
    std::string line;  // a part of the one log line
    int currency;      // what the session reads (0: the default)
};

// Adapts a setup that leaves nothing open to the signature of Case::make. The setup is captured by
// value because the returned function outlives the argument.
template <class F>
std::function<std::shared_ptr<void>(const fs::path&)> just(F make) {
    return [make](const fs::path& file) {
        make(file);
        return std::shared_ptr<void>();
    };
}

TEST(PrefsDamage, OnlyRealDamageIsSetAsideAndEveryCaseIsOneAccurateLine) {
    const std::vector<Case> cases = {
        {"not a database", just([](const fs::path& f) { writeBytes(f, std::string(8192, 'x')); }),
         Outcome::SetAside, Saving::On, "is damaged (file is not a database); moved it to", 0},
        {"a torn page", just([](const fs::path& f) {
             saveProgress(f);
             std::string bytes = bytesOf(f);
             // Overwrites 200 bytes from the eighth byte of page 2 on and keeps the file's length,
             // so the first page still reads as a database.
             bytes.replace(4096 + 8, 200, std::string(200, '\xff'));
             writeBytes(f, bytes);
         }),
         Outcome::SetAside, Saving::On, "is damaged (", 0},
        {"an index out of step with its table", just(indexOutOfStep), Outcome::SetAside, Saving::On,
         "is damaged (integrity check: row 1 missing from index", 0},
        {"a row with no value",
         just([](const fs::path& f) { looseTableWith(f, "('Currency', 0, NULL)"); }),
         Outcome::SetAside, Saving::On,
         "is damaged (a row breaks the schema: 'Currency' holds no value)", 0},
        {"a row with no key", just([](const fs::path& f) { looseTableWith(f, "(NULL, 0, 5)"); }),
         Outcome::SetAside, Saving::On,
         "is damaged (a row breaks the schema: a key that is not a text)", 0},
        {"a row of no known kind",
         just([](const fs::path& f) { looseTableWith(f, "('Currency', 7, 5)"); }),
         Outcome::SetAside, Saving::On, "'Currency' has no known kind", 0},
        {"an integer beyond 32 bits",
         just([](const fs::path& f) { looseTableWith(f, "('Currency', 0, 4294967296)"); }),
         Outcome::SetAside, Saving::On, "'Currency' holds an integer beyond 32 bits", 0},
        {"an empty file", just([](const fs::path& f) { writeBytes(f, ""); }), Outcome::KeptAndUsed,
         Saving::On, "is empty (0 bytes): there is no saved progress in it; starting fresh", 0},
        {"a folder in its place", just([](const fs::path& f) {
             fs::create_directory(f);
             writeBytes(f / "holiday.jpg", "the user's own file");
         }),
         Outcome::KeptAsItWas, Saving::Off,
         "is not a regular file; this session starts from defaults and saves nothing", 0},
        {"its folder missing", just([](const fs::path&) {}), Outcome::KeptAsItWas, Saving::Off,
         ": its folder does not exist; this session starts from defaults and saves nothing", 0},
        {"locked by another program", lockedByAnotherProgram, Outcome::KeptAsItWas, Saving::Off,
         "cannot be read (database is locked); this session starts from defaults and saves "
         "nothing",
         0},
        {"open in another Corvane",
         [](const fs::path& f) {
             saveProgress(f);
             // This store opens first and lives in the holder, so the one under test is the
             // second.
             return std::shared_ptr<void>(std::make_shared<PreferenceStore>(f));
         },
         Outcome::KeptAndUsed, Saving::InUse,
         "is in use by another Corvane; this one plays from its saved values and saves nothing",
         1087},
        {"a journal with a damaged frame", just(journalWithADamagedFrame), Outcome::KeptAndUsed,
         Saving::On, "-wal is damaged (frame 2 of ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        // The "gone" level is not created, so the store's parent folder is missing.
        const fs::path file = std::string(c.name) == "its folder missing"
                                  ? dir / "gone" / "prefs.sqlite"
                                  : dir / "prefs.sqlite";
        // Declared after dir, so the lock or store is released before the folder is removed.
        const auto holder = c.make(file);
        const bool existed = fs::exists(file);
        // A folder or a missing file gives an empty string here.
        const std::string before = fs::is_regular_file(file) ? bytesOf(file) : "";

        // Starts after the setup, so lines logged by the helper stores are not counted.
        engine::LogCapture logs;
        {
            PreferenceStore store(file);
            // Stops the test on a mismatch, as the checks below index the first line.
            ASSERT_EQ(logs.lines().size(), 1u);
            EXPECT_NE(logs.lines()[0].find(c.line), std::string::npos) << logs.lines()[0];
            EXPECT_NE(logs.lines()[0].find(file.string()), std::string::npos) << "names the file";
            EXPECT_EQ(store.saving(), c.saving);
            EXPECT_EQ(store.getInt("Currency"), c.currency);

            if (c.outcome == Outcome::SetAside) {
                EXPECT_EQ(bytesOf(store.setAsidePath()), before) << "kept aside as it was";
                EXPECT_NE(logs.lines()[0].find(store.setAsidePath().string()), std::string::npos);
                // Written to the fresh store and read back after this block has closed it;
                // reopening while it is open would find it in use.
                store.setInt("Currency", 5);
            } else {
                EXPECT_TRUE(store.setAsidePath().empty());
                EXPECT_EQ(fs::exists(file), existed);
                // A folder or a missing file has no bytes to compare, and a store that is used may
                // change its file.
                if (c.outcome == Outcome::KeptAsItWas && fs::is_regular_file(file)) {
                    EXPECT_EQ(bytesOf(file), before);
                }
            }
        }
        if (c.outcome == Outcome::SetAside) {
            PreferenceStore fresh(file);
            EXPECT_EQ(fresh.getInt("Currency"), 5) << "the fresh store saves";
        }
        if (std::string(c.name) == "a folder in its place") {
            EXPECT_EQ(bytesOf(file / "holiday.jpg"), "the user's own file");
        }
        if (std::string(c.name) == "its folder missing") {
            EXPECT_FALSE(fs::exists(file.parent_path())) << "no folder is made";
        }
    }
}

TEST(PrefsDamage, ADamagedJournalIsKeptAsideAsItWas) {
    testing_support::TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    journalWithADamagedFrame(file);
    // Read before the store opens the files, since opening may rewrite or remove the journal.
    const std::string journal = bytesOf(file.string() + "-wal");
    engine::LogCapture logs;
    PreferenceStore store(file);
    ASSERT_EQ(logs.lines().size(), 1u);
    const std::string& line = logs.lines()[0];
    const std::string marker = "kept a copy at ";
    ASSERT_NE(line.find(marker), std::string::npos) << line;
    // The path is taken as everything after the marker, so it has to be the last thing on the
    // line.
    EXPECT_EQ(bytesOf(line.substr(line.find(marker) + marker.size())), journal);
}

}  // namespace
