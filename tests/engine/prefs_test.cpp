#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/engine_fixture.h"

using engine::PreferenceStore;
using testing_support::TempDir;

namespace {

TEST(PrefsTest, ValuesSurviveReopeningAndTypesStayApart) {
    TempDir dir;
    const auto path = dir / "nested" / "prefs.sqlite";
    {
        PreferenceStore store(path);
        store.setInt("Currency", 1087);
        store.setFloat("volume", 0.35f);
        store.setString("name", "Car(Clone)");
        store.setInt("gone", 1);
        store.deleteKey("gone");
    }
    PreferenceStore store(path);
    EXPECT_EQ(store.getInt("Currency"), 1087);
    EXPECT_FLOAT_EQ(store.getFloat("volume"), 0.35f);
    EXPECT_EQ(store.getString("name"), "Car(Clone)");
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.getInt("currency", -1), -1) << "keys are case-sensitive";
    EXPECT_EQ(store.getInt("volume", 5), 5) << "a float is not read as an integer";
    EXPECT_EQ(store.getString("Currency", "none"), "none");
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("Currency"));
}

TEST(PrefsTest, KilledWriterLosesNoCompletedWriteAndLeavesAnIntactStore) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        PreferenceStore store(path);
        for (int i = 0;; ++i) {
            store.setInt("k" + std::to_string(i), i * 7);
            store.setString("last", std::to_string(i));
            if (write(acks[1], &i, sizeof i) != sizeof i)
                _exit(1);
        }
    }
    close(acks[1]);
    int confirmed = -1;
    while (confirmed < 400) {
        ASSERT_EQ(read(acks[0], &confirmed, sizeof confirmed),
                  static_cast<ssize_t>(sizeof confirmed));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    engine::LogCapture logs;
    PreferenceStore store(path);
    EXPECT_TRUE(logs.lines().empty())
        << "no damage reported: " << (logs.lines().empty() ? "" : logs.lines()[0]);
    for (int i = 0; i <= confirmed; ++i)
        ASSERT_EQ(store.getInt("k" + std::to_string(i), -1), i * 7) << i;
    EXPECT_GE(std::stoi(store.getString("last")), confirmed);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

TEST(PrefsTest, DamagedStoreIsSetAsideReportedAndReplacedByAFreshOne) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    {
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
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.getInt("Currency"), 5);
}

TEST(PrefsTest, DefaultLocationFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(PreferenceStore::defaultPath(), "/tmp/xdg-test/corvane/prefs.sqlite");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::defaultPath().filename(), "prefs.sqlite");
    EXPECT_NE(PreferenceStore::defaultPath().string().find(".local/share/corvane"),
              std::string::npos);
    if (saved)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

}  // namespace
