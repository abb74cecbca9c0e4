/*
 * Checks how PlayerPrefs::Open treats folders and stores it cannot simply use: damaged, foreign,
 * newer, unreadable or already in use. Three outcomes are kept apart: the old store is moved aside
 * for a fresh one, the game runs in memory, or opening is refused and nothing is touched. Tests
 * build the situation on disk, with MakeFullStore writing through PlayerPrefs and RunSql changing
 * the file behind its back. They then compare the OpenResult, the log and the bytes on disk with
 * what was there before. The naming of stores moved aside is also tested directly through
 * AsideName and MoveAside.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <regex>

#include "PrefsTestSupport.h"
#include "engine/prefs/BrokenStore.h"

namespace sky::test
{
namespace
{
namespace fs = std::filesystem;

// A fixed seed gives the same bytes on every run, so a failing case can be repeated.
std::string RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xff);
    return bytes;
}

// Returns void because the ASSERT macros need it, and a failure here ends only this helper, not
// the calling test. The file is created when missing, which the cases with a foreign database rely
// on.
void RunSql(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // The message was allocated by SQLite and has to go back through its own free, which accepts
    // null.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A real store of a good few pages, closed so that everything sits in the main file.
void MakeFullStore(const fs::path& dir)
{
    ASSERT_FALSE(PlayerPrefs::Open(dir.string()).inMemory);
    // 500 values of 200 bytes make 100,000 bytes, well over the 65,536 checked below, so halving
    // the file or overwriting its middle hits real data.
    for (int i = 0; i < 500; ++i)
        PlayerPrefs::SetString("MissionData" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    PlayerPrefs::Close();
    // With a log left over, damage done to the main file alone would not cover the whole store.
    ASSERT_FALSE(fs::exists(dir / "prefs.db-wal"));
    ASSERT_GT(fs::file_size(dir / "prefs.db"), 16u * 4096u);
}

// What sits at `path`: the bytes of a file, or the names and bytes of what a folder holds.
std::string Snapshot(const fs::path& path)
{
    // A folder holding the file "left-behind" with content "x" becomes "folder:left-behind=x;". It
    // looks one level deep, and entries come in directory order, which is not sorted.
    if (!fs::is_directory(path))
        return ReadFile(path);
    std::string all = "folder:";
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        all += entry.path().filename().string() + "=" + ReadFile(entry.path()) + ";";
    return all;
}

class PrefsRecoveryTest : public ::testing::Test
{
protected:
    void TearDown() override { PlayerPrefs::Close(); }
    fs::path File() const { return m_dir.Path() / "prefs.db"; }
    TempDir m_dir;
};

TEST_F(PrefsRecoveryTest, ABrokenStoreIsMovedAsideAndAFreshOneStarted)
{
    // Each make function gets an empty folder and the path where the store belongs, and leaves
    // something unusable at that path.
    struct Case
    {
        const char* name;
        std::function<void(const fs::path& dir, const fs::path& file)> make;
    };
    const Case cases[] = {
        {"random bytes", [](const fs::path&, const fs::path& file) { WriteFile(file, RandomBytes(8192, 7)); }},
        {"truncated database",
         [](const fs::path& dir, const fs::path& file) {
             MakeFullStore(dir);
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"overwritten pages",
         [](const fs::path& dir, const fs::path& file) {
             MakeFullStore(dir);
             std::string bytes = ReadFile(file);
             const std::string noise = RandomBytes(2 * 4096, 11);
             // Overwrites bytes 12,288 to 20,479. The file header stays intact, so looking at the
             // header alone would not find this damage.
             bytes.replace(3 * 4096, noise.size(), noise);
             WriteFile(file, bytes);
         }},
        {"a folder in its place",
         [](const fs::path&, const fs::path& file) {
             // The folder is not empty, so its content has to travel along when it is moved.
             fs::create_directory(file);
             WriteFile(file / "left-behind", "x");
         }},
        {"another program's database",
         [](const fs::path&, const fs::path& file) {
             // A sound SQLite file that simply holds someone else's tables.
             RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER);");
         }},
        {"a prefs table of another shape",
         [](const fs::path&, const fs::path& file) {
             // The table name and the version number both fit; only the columns give it away.
             RunSql(file, "CREATE TABLE prefs (key TEXT, value TEXT); PRAGMA user_version = 1;");
         }},
        {"a schema version from before the first",
         [](const fs::path& dir, const fs::path& file) {
             MakeFullStore(dir);
             RunSql(file, "PRAGMA user_version = -1;");
         }},
    };
    // The optional number at the end is for a name that is already taken.
    const std::regex asideName(R"(prefs\.db\.broken-\d{8}-\d{6}(-\d+)?)");

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.db";
        c.make(dir.Path(), file);
        // Taken before Open, as the reference for the bytes that must turn up under the new name.
        const std::string original = Snapshot(file);

        LogCapture log;
        const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(dir.Str());
        ASSERT_TRUE(opened.movedAside) << log.All();
        EXPECT_FALSE(opened.inMemory);
        EXPECT_EQ(opened.path, file.string());
        const fs::path movedTo = opened.movedTo;
        EXPECT_EQ(movedTo.parent_path(), dir.Path());
        EXPECT_TRUE(std::regex_match(movedTo.filename().string(), asideName)) << movedTo;
        // Compared inside EXPECT_TRUE, so that a failure does not print thousands of binary bytes.
        EXPECT_TRUE(Snapshot(movedTo) == original);
        // The space after the path matters: the new name begins with the same path, so without it
        // that name alone would satisfy the first search text.
        EXPECT_EQ(log.Find(LogLevel::Error, {file.string() + " ", movedTo.string(), "fresh store"}).size(), 1u)
            << log.All();

        EXPECT_TRUE(PlayerPrefs::All().empty());
        PlayerPrefs::SetInt("PlayerCash", 55);
        // The fresh store must itself pass the checks made on opening, and keep what was written
        // to it.
        const PlayerPrefs::OpenResult again = PlayerPrefs::Open(dir.Str());
        EXPECT_FALSE(again.movedAside || again.inMemory) << again.problem;
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 55);
        // Closes the store before the folder object of this round goes out of scope.
        PlayerPrefs::Close();
    }
}

// The counterpart to the broken cases: a sound store must not set off any of the checks or log a
// complaint.
TEST_F(PrefsRecoveryTest, AHealthyStoreIsKept)
{
    MakeFullStore(m_dir.Path());
    LogCapture log;
    const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(m_dir.Str());
    EXPECT_FALSE(opened.movedAside || opened.inMemory) << opened.problem;
    EXPECT_TRUE(opened.problem.empty());
    EXPECT_EQ(PlayerPrefs::All().size(), 500u);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << log.All();
}

TEST_F(PrefsRecoveryTest, ItsLogMovesAsideUntouchedWithTheBrokenStore)
{
    // A store of a foreign layout whose last writes still sit in its log, as a killed process
    // leaves it: the log must travel with it, not be folded in or left beside the fresh store.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        // The extra note column makes the layout foreign, although the version number is the
        // accepted 1.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode = WAL;"
                               "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL, value NOT NULL,"
                               " note TEXT);"
                               "INSERT INTO prefs VALUES ('PlayerCash', 'int', 900, '');"
                               "PRAGMA user_version = 1;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closing the last connection normally folds the log into the main file and deletes it.
        // Switching that off leaves the files as a killed process would.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    const fs::path walFile = m_dir.Path() / "prefs.db-wal";
    // Makes sure the setup worked, as without a log the checks below would mean nothing.
    ASSERT_TRUE(fs::exists(walFile) && fs::exists(m_dir.Path() / "prefs.db-shm"));
    const std::string main = ReadFile(File()), wal = ReadFile(walFile);

    const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(m_dir.Str());
    ASSERT_TRUE(opened.movedAside) << opened.problem;
    EXPECT_TRUE(ReadFile(opened.movedTo) == main);
    EXPECT_TRUE(ReadFile(opened.movedTo + "-wal") == wal);
    // Only its presence is checked. SQLite uses this file as working memory, so its bytes may
    // change.
    EXPECT_TRUE(fs::exists(opened.movedTo + "-shm"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCash"));
    // The fresh store may have a log of its own at this path, so the content is compared rather
    // than the existence.
    EXPECT_FALSE(ReadFile(walFile) == wal);
}

TEST_F(PrefsRecoveryTest, AsideNamesNeverReuseATakenName)
{
    // A fixed time makes the names predictable. The stamp is in local time, so the expected text
    // is worked out with localtime_r instead of being written down.
    const std::time_t when = 1700000000;
    const fs::path first = prefs::AsideName(File(), when);
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    EXPECT_EQ(first, fs::path(File().string() + ".broken-" + stamp));

    WriteFile(first, "earlier broken store");
    EXPECT_EQ(prefs::AsideName(File(), when), fs::path(first.string() + "-1"));
    // Only the log name of "-1" exists, yet "-1" counts as taken, because a store moved there
    // would bring its own log to the same name.
    WriteFile(first.string() + "-1-wal", "its log");
    EXPECT_EQ(prefs::AsideName(File(), when), fs::path(first.string() + "-2"));

    WriteFile(File(), "newer broken store");
    fs::path movedTo;
    std::string error;
    // MoveAside has to find the free name "-2" by itself. A plain rename onto a taken name would
    // silently replace the earlier store.
    ASSERT_TRUE(prefs::MoveAside(File(), when, movedTo, error)) << error;
    EXPECT_EQ(movedTo, fs::path(first.string() + "-2"));
    EXPECT_EQ(ReadFile(first), "earlier broken store");
    EXPECT_EQ(ReadFile(movedTo), "newer broken store");
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefsRecoveryTest, WithoutAWritableFolderTheGameRunsInMemory)
{
    // A regular file where a folder should be stops even root from creating the store.
    WriteFile(m_dir.Path() / "not-a-folder", "x");
    const fs::path dataDir = m_dir.Path() / "not-a-folder" / "skyward";

    LogCapture log;
    const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(dataDir.string());
    EXPECT_TRUE(opened.inMemory);
    // An empty path tells the caller that no file stands behind the store.
    EXPECT_TRUE(opened.path.empty());
    EXPECT_FALSE(opened.problem.empty());
    EXPECT_EQ(log.Find(LogLevel::Error, {dataDir.string(), "in-memory"}).size(), 1u) << log.All();

    // Memory mode is a working store: values read back, and writes give no warning, unlike writes
    // with no store open.
    PlayerPrefs::SetInt("PlayerCash", 30);
    PlayerPrefs::SetString("PlayerRank", "Cadet");
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 30);
    EXPECT_EQ(PlayerPrefs::All().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.All();
}
// What only the player can put right is refused: nothing is opened, nothing moved or changed,
// and the message says what to do.
TEST_F(PrefsRecoveryTest, ANewerOrUnreadableStoreIsRefusedAndLeftAsItIs)
{
    // Shared checks for a refusal. Besides the flags it compares the store with its earlier
    // snapshot and looks through the whole folder for anything named "broken".
    auto expectRefusedUntouched = [&](const PlayerPrefs::OpenResult& opened, const std::string& before,
                                      const char* says) {
        EXPECT_TRUE(opened.refused);
        EXPECT_FALSE(opened.movedAside || opened.inMemory);
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        EXPECT_NE(opened.problem.find(says), std::string::npos) << opened.problem;
        EXPECT_TRUE(Snapshot(File()) == before) << "the store was changed";
        for (const fs::directory_entry& e : fs::directory_iterator(m_dir.Path()))
            EXPECT_EQ(e.path().filename().string().find("broken"), std::string::npos) << e.path();
    };

    // A newer version of the game wrote this store, its log included.
    MakeFullStore(m_dir.Path());
    // One above the version 1 that is accepted at the end of this test.
    RunSql(File(), "PRAGMA user_version = 2;");
    std::string before = Snapshot(File());
    LogCapture log;
    expectRefusedUntouched(PlayerPrefs::Open(m_dir.Str()), before, "newer version of the game");
    EXPECT_EQ(log.Find(LogLevel::Error, {File().string(), "newer version"}).size(), 1u) << log.All();
    PlayerPrefs::SetInt("PlayerCash", 1); // dropped, with a warning, not written anywhere
    EXPECT_TRUE(Snapshot(File()) == before);

    // A good store this user may not read or write. Root reads anything, so as root the open
    // runs in a child that has given up root.
    RunSql(File(), "PRAGMA user_version = 1;");
    // Taken again because resetting the version changed the file.
    before = Snapshot(File());
    // The folder is open to everyone, so the child could create or rename files in it. Any refusal
    // then comes from the mode of the store file alone.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(File().c_str(), 0600), 0);
    // No store is open in the parent here, which matters because an SQLite connection must not be
    // carried across a fork.
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (geteuid() == 0)
        {
            // The group goes first, since a process that has given up its user ID may no longer
            // change its group.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(10);
        }
        else if (chmod(File().c_str(), 0) != 0)
            _exit(11);
        const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(m_dir.Str());
        const bool ok = opened.refused && !opened.movedAside && !opened.inMemory &&
                        opened.problem.find("chmod u+rw " + File().string()) != std::string::npos;
        // The child reports through its exit code: 10 or 11 when the setup failed, 12 for a wrong
        // result. _exit skips destructors and exit handlers, so the child does not clean up
        // objects that belong to the parent.
        _exit(ok ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    // Access must be restored before the snapshot, as without root the child has set the mode to 0
    // and the file could not be read.
    chmod(File().c_str(), 0644);
    EXPECT_TRUE(Snapshot(File()) == before);
    const PlayerPrefs::OpenResult again = PlayerPrefs::Open(m_dir.Str());
    EXPECT_FALSE(again.refused || again.movedAside || again.inMemory) << again.problem;
    EXPECT_EQ(PlayerPrefs::All().size(), 500u) << "everything saved is still there";
}

// Two copies of the game on one data folder: the second is refused while the first lives, and
// a copy that was killed leaves no lock behind.
TEST_F(PrefsRecoveryTest, ASecondCopyOnTheSameFolderIsRefused)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int pid = StartChild({"hold", m_dir.Str(), std::to_string(fds[1])});
    // With the parent's write end closed, a child that dies early makes the read below return 0
    // instead of blocking.
    close(fds[1]);
    ASSERT_GT(pid, 0);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1) << "the first copy did not open its store";
    close(fds[0]);

    LogCapture log;
    const PlayerPrefs::OpenResult second = PlayerPrefs::Open(m_dir.Str());
    EXPECT_TRUE(second.refused);
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // The message must name the process that holds the store, which is the pid StartChild
    // returned.
    EXPECT_NE(second.problem.find("in use by another copy of the game (process " + std::to_string(pid) + ")"),
              std::string::npos)
        << second.problem;
    EXPECT_EQ(log.Find(LogLevel::Error, {"in use by another copy"}).size(), 1u) << log.All();

    kill(pid, SIGKILL);
    int status = 0;
    // SIGKILL leaves the child no chance to clean up, so its lock has to vanish with the process.
    // Waiting makes sure it is gone before the next Open.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const PlayerPrefs::OpenResult after = PlayerPrefs::Open(m_dir.Str());
    EXPECT_FALSE(after.refused || after.movedAside || after.inMemory) << after.problem;
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 77) << "what the first copy saved";
}
} // namespace
} // namespace sky::test
