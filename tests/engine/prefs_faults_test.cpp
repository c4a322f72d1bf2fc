// The preference store on a read-only folder and on a full disk, made real
// in a child process with its own mount table (root only; skipped otherwise):
// the file stays where it is with its values, the game plays on, and saving
// is tried again.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;
using Saving = engine::PreferenceStore::Saving;

namespace {

// Also serves as a return value: a caller that gets exactly this text skips its test instead of
// failing it.
constexpr const char* kSkip = "skip: no private mount table";

// Runs `body` in a child with a private mount table; returns what it reported.
std::string inOwnMounts(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string report = kSkip;
        // The order matters: the child needs root to get its own mount table, and the table must
        // be made private before the body mounts anything, or the mounts could spread to the
        // parent's. If a step fails, the report stays the skip text.
        if (geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
            report = body();
        const ssize_t written = write(pipeEnds[1], report.data(), report.size());
        // Leaves without unwinding, so the child neither runs on through the remaining tests nor
        // removes the temporary folder that the parent still uses.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    // While the parent held a write end, the read loop below would not see the end of the report.
    close(pipeEnds[1]);
    std::string report;
    char chunk[512];
    // Reads to the end before waiting for the child; the other way round, a report larger than the
    // pipe's buffer would block both.
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return report;
}

bool readOnly(const fs::path& folder) {
    // A bind mount does not take the read-only flag when it is made, so the folder is first
    // mounted onto itself and then remounted read-only. Root ignores plain file permissions, but
    // not this.
    return mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string linesOf(const engine::LogCapture& logs) {
    std::string joined;
    for (const auto& line : logs.lines())
        joined += line + "\n";
    return joined;
}

TEST(PrefsFaults, AReadOnlyFolderKeepsTheStoreAndItsValues) {
    testing_support::TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    {
        PreferenceStore store(file);
        store.setInt("Currency", 1087);
    }
    const std::string before = bytesOf(file);
    const std::string report = inOwnMounts([&] {
        if (!readOnly(dir.path()))
            return std::string(kSkip);
        // Outlives the store in the block below, so the line logged when the store closes is
        // captured too.
        engine::LogCapture logs;
        std::ostringstream out;
        {
            PreferenceStore store(file);
            out << "saving " << static_cast<int>(store.saving()) << "\n"
                << "currency " << store.getInt("Currency") << "\n";
            // The file cannot take the change, so the 2000 read back comes from memory.
            store.setInt("Currency", 2000);
            out << "after a write " << static_cast<int>(store.saving()) << " "
                << store.getInt("Currency") << "\n";
        }
        return out.str() + linesOf(logs);
    });
    // Checked first, as the skip text has none of the lines read below.
    if (report == kSkip)
        GTEST_SKIP() << "needs root for a read-only mount";
    std::istringstream lines(report);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "saving " + std::to_string(static_cast<int>(Saving::Retrying))) << report;
    std::getline(lines, line);
    EXPECT_EQ(line, "currency 1087") << "the saved values load";
    std::getline(lines, line);
    EXPECT_EQ(line,
              "after a write " + std::to_string(static_cast<int>(Saving::Retrying)) + " 2000");
    std::getline(lines, line);
    EXPECT_EQ(line, "Preference store " + file.string() +
                        " cannot be written (unable to open database file); playing on from its "
                        "saved values, keeping the changes and trying again");
    std::getline(lines, line);
    // Logged on closing: the one setInt of the session is still unsaved.
    EXPECT_EQ(line, "Preference store " + file.string() +
                        ": 1 change of this session could not be saved (the file is read-only)");
    EXPECT_FALSE(std::getline(lines, line)) << report;
    // Read in the parent after the child has ended, to show that neither opening nor closing
    // touched the file.
    EXPECT_EQ(bytesOf(file), before);
}

TEST(PrefsFaults, ADamagedStoreThatCannotBeMovedSaysSoAndSavesNothing) {
    testing_support::TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    std::ofstream(file) << std::string(4096, 'x');
    const std::string report = inOwnMounts([&] {
        if (!readOnly(dir.path()))
            return std::string(kSkip);
        engine::LogCapture logs;
        PreferenceStore store(file);
        // The text is put together while the store is still open, so it covers what opening logs
        // and nothing from closing.
        return std::to_string(static_cast<int>(store.saving())) + "\n" + linesOf(logs);
    });
    if (report == kSkip)
        GTEST_SKIP() << "needs root for a read-only mount";
    EXPECT_EQ(report, std::to_string(static_cast<int>(Saving::Off)) + "\nPreference store " +
                          file.string() +
                          " is damaged (file is not a database) and could not be moved aside "
                          "(Read-only file system); this session starts from defaults and saves "
                          "nothing\n");
    EXPECT_EQ(bytesOf(file), std::string(4096, 'x'));
}

TEST(PrefsFaults, AFullDiskKeepsTheStoreAndSavesOnceThereIsRoomAgain) {
    testing_support::TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    const std::string report = inOwnMounts([&] {
        // Covers the folder with an empty 256 KB disk in the child's mount table. The parent does
        // not see these files, so existence and values are checked inside the body.
        if (mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=256k") != 0)
            return std::string(kSkip);
        engine::LogCapture logs;
        std::ostringstream out;
        const fs::path filler = dir / "filler";
        {
            PreferenceStore store(file);
            store.setInt("Currency", 1087);
            {
                std::ofstream fill(filler, std::ios::binary);
                const std::string block(4096, 'f');
                // Flushing after each block brings the disk error into the stream's state, which
                // ends the loop once no block fits.
                while (fill.write(block.data(), block.size()))
                    fill.flush();
            }
            // Both changes fail to reach the disk but are logged as one line, not one per write.
            store.setInt("Currency", 1500);
            store.setInt("TotalPlayedCount", 4);
            out << "full " << static_cast<int>(store.saving()) << " " << store.getInt("Currency")
                << " file " << fs::exists(file) << "\n";
            // Makes room while the store is still open, so the kept changes can be saved by the
            // time it closes at the end of this block.
            fs::remove(filler);
        }
        // Opened after the first store has closed, so 1500 and 4 come from the file and not from
        // that store's memory.
        PreferenceStore reopened(file);
        out << "after " << reopened.getInt("Currency") << " " << reopened.getInt("TotalPlayedCount")
            << "\n";
        return out.str() + linesOf(logs);
    });
    if (report == kSkip)
        GTEST_SKIP() << "needs root for a small disk";
    EXPECT_EQ(report, "full " + std::to_string(static_cast<int>(Saving::Retrying)) +
                          " 1500 file 1\nafter 1500 4\nPreference store " + file.string() +
                          " cannot be saved (database or disk is full); playing on, keeping the "
                          "changes and trying again\nPreference store " +
                          file.string() + " saves again\n");
}

}  // namespace
