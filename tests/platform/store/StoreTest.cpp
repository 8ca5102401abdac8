/*
 * Runs the key-value store against real SQLite files, checking that what one Store writes a later
 * one reads back. Tests let a store go out of scope before reopening its path, so the second read
 * comes from disk. Failures take two routes: a damaged file is set aside and a fresh persistent
 * store takes its place, while a locked or unusable path leaves the file alone and keeps values in
 * memory, with persistent() false. The tests tell these apart by persistent(), the log text and
 * the files left in the folder.
 */
#include "platform/store/Store.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder and an empty log, so log matches and file counts
// concern that test alone.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        lp::log::set_console(false);
        lp::log::clear();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/lampion-store-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/progress.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every file in the folder other than the store itself and its WAL companions.
    std::vector<std::string> others() const {
        std::vector<std::string> names;
        // The WAL companions come and go with open connections and can outlive a killed process,
        // so they must not count as set-aside files.
        for (const auto& e : fs::directory_iterator(dir_)) {
            const auto name = e.path().filename().string();
            if (name != "progress.db" && name != "progress.db-wal" && name != "progress.db-shm")
                names.push_back(name);
        }
        return names;
    }

    std::string dir_;
    std::string path_;
};

TEST_F(StoreFile, ValuesOfEachKindSurviveReopening) {
    {
        // The inner scope closes this store before the next one opens the same path.
        auto s = lp::Store::open(path_);
        ASSERT_TRUE(s->persistent());
        s->set_int("duit", -25);
        s->set_float("SuaraBG", 0.06011676f);
        s->set_string("BeliKarakter3", "Mantap");
        s->set_int("gone", 1);
        s->remove("gone");
        s->set_int("changed", 5);
        s->set_float("changed", 2.5f); // a key takes the kind of its last write
    }
    auto s = lp::Store::open(path_);
    EXPECT_EQ(s->get_int("duit"), -25);
    // Compared exactly: a float widened to a double and narrowed again comes back unchanged.
    EXPECT_EQ(s->get_float("SuaraBG"), 0.06011676f);
    EXPECT_EQ(s->get_string("BeliKarakter3"), "Mantap");
    EXPECT_FALSE(s->has("gone"));
    EXPECT_EQ(s->get_float("changed"), 2.5f);
    // The float write replaced both the kind and the old 5, and reading it as an int gives 0
    // instead of a rounded 2.5.
    EXPECT_EQ(s->get_int("changed"), 0);
    const auto all = s->entries();
    // "gone" was removed and "changed" counts once despite two writes.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "BeliKarakter3"); // byte order: upper case first
    EXPECT_EQ(all[0].kind, lp::Store::Kind::string);
    EXPECT_EQ(all[3].key, "duit");
    EXPECT_EQ(all[3].int_value, -25);
}

TEST(Store, OtherKindsAndAbsentKeysReadZero) {
    auto s = lp::Store::open(":memory:");
    EXPECT_FALSE(s->persistent());
    s->set_float("PosX", 3.5f);
    s->set_string("flag", "Mantap");
    s->set_int("n", 9);
    EXPECT_EQ(s->get_int("PosX"), 0);
    EXPECT_EQ(s->get_int("flag"), 0);
    EXPECT_EQ(s->get_int("missing"), 0);
    EXPECT_EQ(s->get_float("n"), 0.0f);
    EXPECT_EQ(s->get_float("flag"), 0.0f);
    // Strings come back as an optional, so a missing key or another kind differs from stored empty
    // text; numbers have no such signal and read 0.
    EXPECT_EQ(s->get_string("n"), std::nullopt);
    EXPECT_EQ(s->get_string("missing"), std::nullopt);
    EXPECT_TRUE(s->has("PosX") && s->has("flag") && s->has("n"));
    EXPECT_FALSE(s->has("missing"));
    s->remove("missing"); // nothing to do, nothing breaks
}

TEST_F(StoreFile, KeysAndTextAreStoredExactlyAsGiven) {
    // Covers quotes, SQL syntax, wildcards, outer spaces, multi-byte UTF-8 and control characters.
    // The entry with a NUL passes its length, 3 + 1 + 6 = 10, because the constructor would
    // otherwise stop at the NUL.
    const std::string keys[] = {
        "it's",
        "say \"hi\"",
        "two words",
        " padded ",
        "Pasar Malam \xF0\x9F\x8E\xA1",
        "kunci\xE2\x80\x94\xC3\xA9",
        "x'); DROP TABLE progress; --",
        "%_*?",
        "",
        std::string("nul\0inside", 10),
        "a\nb\r\t",
    };
    {
        auto s = lp::Store::open(path_);
        // Each value is derived from its own key, so two keys that got mixed up or cut short would
        // show as a wrong value.
        for (std::size_t i = 0; i < std::size(keys); ++i)
            s->set_string(keys[i], keys[i] + "!");
    }
    auto s = lp::Store::open(path_);
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->entries().size(), std::size(keys));
    for (const auto& k : keys)
        EXPECT_EQ(s->get_string(k), k + "!") << k;
}

TEST_F(StoreFile, KilledRightAfterWritingLosesNothing) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened after the fork on purpose: a SQLite connection must not be carried from parent to
        // child.
        auto s = lp::Store::open(path_);
        for (int i = 0; i < 50; ++i)
            s->set_int("k" + std::to_string(i), i);
        s->set_float("PosX", -59.9f);
        s->set_string("last", "Mantap");
        raise(SIGKILL); // no destructor, no close, no checkpoint
        // Reached only if the signal fails to kill. _exit keeps the child from running the rest of
        // the test program, and the parent then sees a normal exit and fails at WIFSIGNALED.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    auto s = lp::Store::open(path_);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(s->get_int("k" + std::to_string(i)), i);
    EXPECT_EQ(s->get_float("PosX"), -59.9f);
    EXPECT_EQ(s->get_string("last"), "Mantap");
}

TEST_F(StoreFile, DamagedFileIsSetAsideAndAFreshStoreUsed) {
    {
        std::ofstream f(path_, std::ios::binary);
        // The text sits where SQLite expects its file header, so the file cannot be read as a
        // database at all.
        f << "this is not a progress store, just text that happens to be here" << std::string(4096, 'x');
    }
    auto s = lp::Store::open(path_);
    EXPECT_TRUE(s->persistent());
    EXPECT_TRUE(s->entries().empty());
    s->set_int("duit", 10);
    EXPECT_TRUE(lp::log::contains("is kept as"));
    const auto aside = others();
    ASSERT_EQ(aside.size(), 1u);
    // rfind with position 0 tests for a prefix, leaving the rest of the name open.
    EXPECT_EQ(aside[0].rfind("progress.db.damaged-", 0), 0u);
    std::ifstream kept(dir_ + "/" + aside[0]);
    std::string head;
    std::getline(kept, head);
    EXPECT_EQ(head.rfind("this is not a progress store", 0), 0u); // kept as it was
    // Closes the replacement store, so the next line proves that it was writing to disk.
    s.reset();
    EXPECT_EQ(lp::Store::open(path_)->get_int("duit"), 10);
}

TEST_F(StoreFile, CorruptPagesAreCaughtByTheCheck) {
    {
        // 200 values of 100 bytes fill several pages, so the damage below lands inside the file.
        auto s = lp::Store::open(path_);
        for (int i = 0; i < 200; ++i)
            s->set_string("key" + std::to_string(i), std::string(100, 'v'));
    }
    {
        // Scribble over the table's pages, leaving the header intact.
        std::fstream f(path_, std::ios::binary | std::ios::in | std::ios::out);
        // With 4096-byte pages this is 100 bytes into the second page. The first page still looks
        // like a database, so the damage shows only when the contents are checked.
        f.seekp(4096 + 100);
        const std::string junk(8000, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    auto s = lp::Store::open(path_);
    EXPECT_TRUE(s->persistent());
    EXPECT_TRUE(s->entries().empty());
    EXPECT_EQ(others().size(), 1u);
    EXPECT_TRUE(lp::log::contains("damaged"));
}

TEST_F(StoreFile, LockedFileFallsBackToMemoryAndIsLeftAlone) {
    {
        // Creates the progress table that the child inserts into, and the value that must still be
        // there at the end.
        auto s = lp::Store::open(path_);
        s->set_int("duit", 77);
    }
    // Two pipes order the processes without sleeping: the child reports on one that it holds the
    // lock, then waits on the other until the parent is done.
    int locked[2], release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another copy of the game holding the file exclusively.
        sqlite3* db = nullptr;
        if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) _exit(1);
        // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode
        // shuts them out as well. The insert is never committed, so it is gone once the child
        // exits.
        if (sqlite3_exec(
                db,
                "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO progress (key, kind, ival) "
                "VALUES ('other', 1, 1);",
                nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(2);
        char c = 'L';
        if (write(locked[1], &c, 1) != 1) _exit(3);
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has the lock, so the open below is sure to meet it.
    ASSERT_EQ(read(locked[0], &c, 1), 1);
    auto s = lp::Store::open(path_);
    EXPECT_FALSE(s->persistent());
    EXPECT_TRUE(lp::log::contains("locked by another process"));
    s->set_int("duit", 5); // the run goes on in memory
    EXPECT_EQ(s->get_int("duit"), 5);
    ASSERT_EQ(write(release[1], &c, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(others().empty()); // a busy file is never taken for a damaged one
    // With the lock gone the file still holds 77: the 5 lived only in memory.
    EXPECT_EQ(lp::Store::open(path_)->get_int("duit"), 77);
}

TEST_F(StoreFile, UnusablePathsFallBackToMemory) {
    // One path lacks its parent folders, the other names a folder; neither can be opened as a
    // file.
    fs::create_directory(dir_ + "/folder");
    for (const std::string& p : {dir_ + "/no/such/dir/progress.db", dir_ + "/folder"}) {
        lp::log::clear();
        auto s = lp::Store::open(p);
        EXPECT_FALSE(s->persistent()) << p;
        // The store goes on reporting the path it was asked for, even when running in memory.
        EXPECT_EQ(s->path(), p);
        EXPECT_TRUE(lp::log::contains("cannot be opened")) << p;
        s->set_int("duit", 1);
        EXPECT_EQ(s->get_int("duit"), 1);
    }
    EXPECT_TRUE(fs::is_directory(dir_ + "/folder"));
}

TEST_F(StoreFile, FailedWriteIsLoggedAndTheValueKept) {
    auto s = lp::Store::open(path_);
    ASSERT_TRUE(s->persistent());
    // Another program holds the file for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // Takes the write lock only, so the store stays open and readable while its own write times
    // out.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->set_int("duit", 40);
    EXPECT_TRUE(lp::log::contains("could not save \"duit\""));
    EXPECT_EQ(s->get_int("duit"), 40);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

} // namespace
