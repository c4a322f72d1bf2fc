/*
 * Runs the on-disk preference store through writes, reopenings, a second instance, kills and
 * damage, and checks what a later instance reads from the same file. Most tests write inside a
 * scope so that the store is destroyed, and its lock released, before the next one opens the path.
 * A LogCapture made before a store collects what opening and writing report, which lets tests
 * demand an exact number of lines. The kill test writes from a forked child and sends
 * acknowledgements to the parent through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>

#include "support/engine_fixture.h"

using engine::PreferenceStore;
using testing_support::TempDir;

namespace {

TEST(PrefsTest, ValuesSurviveReopeningAndTypesStayApart) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    // The explicit length of 4 is needed because building from the literal alone would stop at the
    // NUL and leave just "a". The last byte, 0xff, is not valid UTF-8, so storing the value as
    // checked text would show up too.
    const std::string withNul("a\0b\xff", 4);
    {
        PreferenceStore store(path);
        store.setInt("Currency", 1087);
        store.setFloat("volume", 0.35f);
        store.setString("name", "Car(Clone)");
        store.setString("bytes", withNul);
        store.setString(withNul, "key with a NUL");
        store.setString("empty", "");
        store.setInt("gone", 1);
        store.deleteKey("gone");
    }
    {
        PreferenceStore store(path);
        EXPECT_EQ(store.getInt("Currency"), 1087);
        EXPECT_FLOAT_EQ(store.getFloat("volume"), 0.35f);
        EXPECT_EQ(store.getString("name"), "Car(Clone)");
        EXPECT_EQ(store.getString("bytes"), withNul) << "every byte, NUL included";
        EXPECT_EQ(store.getString(withNul), "key with a NUL");
        EXPECT_TRUE(store.hasKey("empty"));
        EXPECT_FALSE(store.hasKey("gone"));
        // The second argument is the fallback, picked to differ from the stored value so that a
        // wrong match cannot pass by accident. A key of another type is treated like a missing
        // one: the fallback comes back and nothing is converted.
        EXPECT_EQ(store.getInt("currency", -1), -1) << "keys are case-sensitive";
        EXPECT_EQ(store.getInt("volume", 5), 5) << "a float is not read as an integer";
        EXPECT_EQ(store.getString("Currency", "none"), "none");
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("Currency"));
    }
    PreferenceStore store(path);
    EXPECT_FALSE(store.hasKey("Currency")) << "clearing reaches the file";
}

TEST(PrefsTest, ANanIsRefusedWithOneLineAndTheOldValueStays) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    engine::LogCapture logs;
    {
        PreferenceStore store(path);
        store.setFloat("lens", 0.5f);
        store.setFloat("lens", std::numeric_limits<float>::quiet_NaN());
        EXPECT_FLOAT_EQ(store.getFloat("lens"), 0.5f);
        store.setFloat("far", std::numeric_limits<float>::infinity());
    }
    // Exactly one line also proves that infinity was stored without complaint, since that write
    // happened under the same capture.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0], "Preference 'lens' is not set: NaN is not a number the store keeps");
    PreferenceStore store(path);
    EXPECT_FLOAT_EQ(store.getFloat("lens"), 0.5f);
    EXPECT_EQ(store.getFloat("far"), std::numeric_limits<float>::infinity());
}

TEST(PrefsTest, ASecondInstanceReadsButNeverWritesOverTheFirst) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    engine::LogCapture logs;
    {
        PreferenceStore first(path);
        first.setInt("Currency", 100);
        // The first store is still alive here, so this one opens without the right to save, yet it
        // can read the 100 already written.
        PreferenceStore second(path);
        EXPECT_EQ(second.saving(), PreferenceStore::Saving::InUse);
        EXPECT_EQ(second.getInt("Currency"), 100);
        // Both credit a run from what they read; only the writer's reaches the file.
        first.setInt("Currency", first.getInt("Currency") + 50);
        // The second store keeps its own change in view, 100 + 70 = 170, while the file receives
        // the first store's 100 + 50 = 150. That is why the reopened store below must read 150 and
        // not 170 or 220.
        second.setInt("Currency", second.getInt("Currency") + 70);
        EXPECT_EQ(second.getInt("Currency"), 170);
    }
    EXPECT_EQ(logs.count("is in use by another Corvane"), 1u);
    PreferenceStore after(path);
    EXPECT_EQ(after.saving(), PreferenceStore::Saving::On) << "the lock goes with its store";
    EXPECT_EQ(after.getInt("Currency"), 150);
}

// Returns "ok" for an intact file, otherwise the first problem SQLite lists or the error text if
// no row comes back. The text is copied into the string before the finalize, because SQLite's
// column pointer does not outlive the statement.
std::string integrityVerdict(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    std::string verdict = sqlite3_step(check) == SQLITE_ROW
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : sqlite3_errmsg(db);
    sqlite3_finalize(check);
    sqlite3_close(db);
    return verdict;
}

// A writer killed again and again, each time after a random number of
// acknowledged writes: no acknowledged write is lost, the keys of a batch are
// all there or none, no start reports damage and the file stays intact.
// CORVANE_STORE_KILLS sets the number of kills (a quick few by default).
TEST(PrefsTest, KilledWriterLosesNoAcknowledgedWriteAndNeverHalfABatch) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    const char* asked = std::getenv("CORVANE_STORE_KILLS");
    const int kills = asked ? std::atoi(asked) : 8;
    // A fixed seed gives the same series of write counts on each run with the same C library; the
    // exact moment of the kill still varies.
    std::srand(11);
    for (int round = 0; round < kills; ++round) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With its copy of the read end closed, the child's next write fails or raises SIGPIPE
            // once the parent is gone, which ends the otherwise endless loop.
            close(acks[0]);
            PreferenceStore store(path);
            for (int i = 0;; ++i) {
                {
                    // The inner braces end the batch before the count is sent. An acknowledgement
                    // sent while the batch was still open would promise a write that a kill could
                    // undo.
                    PreferenceStore::Batch batch(store);
                    store.setInt("Currency", store.getInt("Currency") + 10);
                    store.setInt("TotalPlayedCount", store.getInt("TotalPlayedCount") + 1);
                    store.setString("last", std::to_string(i));
                }
                const int count = store.getInt("TotalPlayedCount");
                if (write(acks[1], &count, sizeof count) != sizeof count)
                    _exit(1);
            }
        }
        // The parent must drop its copy of the write end, or a read after the child's early death
        // would block forever instead of returning 0 and failing the assertion.
        close(acks[1]);
        // Gives 1 to 300 acknowledgements to wait for before the kill.
        const int wanted = 1 + std::rand() % 300;
        int confirmed = -1;
        for (int i = 0; i < wanted; ++i) {
            ASSERT_EQ(read(acks[0], &confirmed, sizeof confirmed),
                      static_cast<ssize_t>(sizeof confirmed));
        }
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child first makes sure the process and the locks it held are gone before the
        // parent opens the store.
        waitpid(child, &status, 0);
        close(acks[0]);
        // Tells a child ended by the signal from one that left through _exit.
        ASSERT_TRUE(WIFSIGNALED(status));

        engine::LogCapture logs;
        PreferenceStore store(path);
        ASSERT_TRUE(logs.lines().empty()) << "kill " << round << ": " << logs.lines()[0];
        const int count = store.getInt("TotalPlayedCount");
        // The stored count may be higher than the confirmed one, because the child can finish more
        // batches whose acknowledgements were still unread in the pipe.
        ASSERT_GE(count, confirmed) << "kill " << round;
        // Each batch adds 10 to one key and 1 to the other, so 37 batches must give 370; any other
        // ratio means that half a batch was kept.
        ASSERT_EQ(store.getInt("Currency"), count * 10) << "kill " << round;
    }
    ASSERT_EQ(integrityVerdict(path), "ok");
}

TEST(PrefsTest, DamagedStoreIsSetAsideReportedAndReplacedByAFreshOne) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    {
        // The scope closes the stream, so the bytes are in the file before the store opens it.
        std::ofstream junk(path, std::ios::binary);
        junk << "this is not a database, just some bytes the disk made up";
    }
    engine::LogCapture logs;
    PreferenceStore store(path);
    ASSERT_EQ(logs.lines().size(), 1u);
    const std::string& line = logs.lines()[0];
    EXPECT_NE(line.find(path.string()), std::string::npos);
    EXPECT_NE(line.find(store.setAsidePath().string()), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(store.setAsidePath()));
    std::ifstream kept(store.setAsidePath());
    std::string firstWord;
    kept >> firstWord;
    EXPECT_EQ(firstWord, "this") << "the damaged file is kept as it was";

    store.setInt("Currency", 5);
    // The first store is still open, so this one reads as a second instance; finding the 5 shows
    // that the replacement file really receives writes.
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.getInt("Currency"), 5);
}

TEST(PrefsTest, DefaultLocationFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied at once, since the pointer from getenv may no longer be valid after the setenv below.
    const std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(PreferenceStore::defaultPath(), "/tmp/xdg-test/corvane/prefs.sqlite");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::defaultPath().filename(), "prefs.sqlite");
    EXPECT_NE(PreferenceStore::defaultPath().string().find(".local/share/corvane"),
              std::string::npos);
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

}  // namespace
