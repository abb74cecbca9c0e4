/*
 * Checks which preferences are still there after the process that wrote them has ended, normally
 * or by SIGKILL. Child processes started under a mode name do the writing, and the parent then
 * opens the same folder and reads the values back. Where the moment of the kill matters, the child
 * gets the number of a pipe's write end and reports through it. The parent waits for that report,
 * kills, reaps the child with waitpid and only then opens the store. The rules for nested and
 * abandoned transactions are first checked within the test process itself.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "PrefsTestSupport.h"

namespace sky::test
{
namespace
{
// There is no SetUp that opens a store, because a child must be able to use the folder first.
class PrefsDurabilityTest : public ::testing::Test
{
protected:
    void TearDown() override { PlayerPrefs::Close(); }
    TempDir m_dir;
};

TEST_F(PrefsDurabilityTest, ValuesOfEveryTypeSurviveARestart)
{
    const int status = RunChild({"write-values", m_dir.Str()});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;

    const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(m_dir.Str());
    ASSERT_FALSE(opened.inMemory || opened.movedAside) << opened.problem;
    const std::vector<PlayerPrefs::Entry> expected = SampleValues();
    for (const PlayerPrefs::Entry& e : expected)
    {
        SCOPED_TRACE(e.key);
        // Checked before the getters, since a getter cannot tell a missing key from one that holds
        // the default.
        ASSERT_TRUE(PlayerPrefs::HasKey(e.key));
        if (e.type == PrefType::Int)
            EXPECT_EQ(PlayerPrefs::GetInt(e.key, 12345), std::get<int>(e.value));
        else if (e.type == PrefType::Float)
            EXPECT_EQ(PlayerPrefs::GetFloat(e.key, 12345.0f), std::get<float>(e.value));
        else
            EXPECT_EQ(PlayerPrefs::GetString(e.key, "unset"), std::get<std::string>(e.value));
    }
    EXPECT_EQ(PlayerPrefs::All().size(), expected.size());
}

TEST_F(PrefsDurabilityTest, AKilledWriterKeepsEveryWriteThatReturned)
{
    // Far more writes than happen before the kill, so the child is always stopped mid-burst.
    constexpr int kWrites = 10'000'000;
    constexpr int kKillAfter = 400;

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int pid = StartChild({"burst", m_dir.Str(), std::to_string(fds[1]), std::to_string(kWrites)});
    // The parent must drop its own write end, or the final read up to end of file would block
    // forever after the child's death.
    close(fds[1]);
    ASSERT_GT(pid, 0);

    // Reports are 4-byte indices, written in order after each write returned.
    int reported = -1;
    std::string pending;
    // Runs twice: with false until kKillAfter reports have come in, then with true after the kill,
    // to drain what is left in the pipe.
    auto readReports = [&](bool untilEof) {
        char buffer[4096];
        while (untilEof || reported + 1 < kKillAfter)
        {
            pollfd waitFor{fds[0], POLLIN, 0};
            // A safety net against a hung child, not a measure of speed.
            if (!untilEof && poll(&waitFor, 1, 120'000) <= 0)
                return;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                return;
            // A read may end inside an index. Ten bytes give two indices and leave two bytes in
            // pending for the next round.
            pending.append(buffer, static_cast<size_t>(n));
            size_t used = 0;
            for (; pending.size() - used >= sizeof(int); used += sizeof(int))
            {
                int index;
                std::memcpy(&index, pending.data() + used, sizeof index);
                EXPECT_EQ(index, reported + 1);
                reported = index;
            }
            pending.erase(0, used);
        }
    };
    readReports(false);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Bytes already in the pipe outlive the writer. These writes had returned as well, so they
    // must be found too.
    readReports(true);
    close(fds[0]);

    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own (status " << status << ") after " << reported + 1 << " writes";
    ASSERT_GE(reported + 1, kKillAfter);

    const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(m_dir.Str());
    ASSERT_FALSE(opened.inMemory || opened.movedAside) << opened.problem;
    int missing = 0;
    // Every lost value is counted but only the first five are printed: twelve losses give five
    // messages and a final count of 12.
    for (int i = 0; i <= reported; ++i)
        if (const std::string problem = CheckBurstValue(i); !problem.empty() && ++missing <= 5)
            ADD_FAILURE() << problem << " (of " << reported + 1 << " reported writes)";
    EXPECT_EQ(missing, 0);
}
// Writes that belong together: kept all by a commit, none without one, none when one of them
// failed, and none when the process is killed before the commit.
TEST_F(PrefsDurabilityTest, ATransactionKeepsAllOfItsWritesOrNone)
{
    ASSERT_FALSE(PlayerPrefs::Open(m_dir.Str()).inMemory);
    {
        PlayerPrefs::Transaction save;
        PlayerPrefs::SetInt("A", 1);
        {
            PlayerPrefs::Transaction inner; // joins the outer one
            PlayerPrefs::SetString("B", "two");
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(PlayerPrefs::GetInt("A"), 1) << "a transaction reads its own writes";
        EXPECT_TRUE(save.Commit());
    }
    {
        // Leaving the scope without Commit undoes both writes, so A must still be 1 further down
        // and not 100.
        PlayerPrefs::Transaction abandoned;
        PlayerPrefs::SetInt("C", 3);
        PlayerPrefs::SetInt("A", 100);
    }
    {
        PlayerPrefs::Transaction save;
        PlayerPrefs::SetInt("D", 4);
        {
            // Its destructor runs without a Commit, which dooms the outer transaction:
            // save.Commit() returns false and D is dropped.
            PlayerPrefs::Transaction innerLeftWithoutCommit;
        }
        EXPECT_FALSE(save.Commit()) << "an inner part that gave up undoes the whole";
    }
    // Closing first makes the following reads come from what was stored on disk.
    PlayerPrefs::Close();
    ASSERT_FALSE(PlayerPrefs::Open(m_dir.Str()).inMemory);
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("B"), "two");
    EXPECT_FALSE(PlayerPrefs::HasKey("C"));
    EXPECT_FALSE(PlayerPrefs::HasKey("D"));
    PlayerPrefs::Close();

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A folder of its own, so that A and B from above do not upset the count of one entry at the
    // end.
    TempDir killed;
    const int pid = StartChild({"transaction", killed.Str(), std::to_string(fds[1])});
    close(fds[1]);
    char ready = 0;
    // Killing before this byte could hit the child before it had written anything, and the test
    // would prove nothing.
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(killed.Str());
    ASSERT_FALSE(opened.inMemory || opened.movedAside || opened.refused) << opened.problem;
    EXPECT_EQ(PlayerPrefs::GetInt("Before"), 1);
    EXPECT_EQ(PlayerPrefs::All().size(), 1u) << "nothing of the unfinished transaction";
}
} // namespace
} // namespace sky::test
