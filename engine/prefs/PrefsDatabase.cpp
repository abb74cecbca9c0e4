#include "engine/prefs/detail/PrefsDatabase.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace sky::prefs
{
namespace
{
// The game writes from its only thread; the wait only matters when a second process (a
// --prefs-dump, a second copy of the game) holds the write lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

// `type` says what the value is for someone reading the file with the sqlite3 shell; the
// untyped `value` column keeps the storage class it was bound with, and the CHECK keeps the
// two in agreement.
constexpr const char* kCreateSchema = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE IF NOT EXISTS prefs (
    key TEXT NOT NULL PRIMARY KEY,
    type TEXT NOT NULL,
    value NOT NULL,
    CHECK ((type = 'int' AND typeof(value) = 'integer')
        OR (type = 'float' AND typeof(value) = 'real')
        OR (type = 'string' AND typeof(value) = 'text'))
) WITHOUT ROWID;
PRAGMA user_version = 1;
COMMIT;
)sql";

struct Column
{
    const char* name;
    const char* type;
    int notNull;
    int pk;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 1, 0}};

OpenStatus Classify(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenStatus::Broken : OpenStatus::Failed;
}

// Clears a cached statement for its next use, however the use ended.
struct StatementUse
{
    sqlite3_stmt* stmt;
    ~StatementUse()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

std::string ColumnText(sqlite3_stmt* stmt, int col)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    const int bytes = sqlite3_column_bytes(stmt, col);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

std::optional<Value> ColumnValue(sqlite3_stmt* stmt, int col)
{
    switch (sqlite3_column_type(stmt, col))
    {
    case SQLITE_INTEGER:
    {
        // Only a hand-edited file can hold an integer wider than SetInt writes.
        const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
        if (v < INT_MIN || v > INT_MAX)
            return std::nullopt;
        return Value(std::in_place_index<0>, static_cast<int>(v));
    }
    case SQLITE_FLOAT: return Value(std::in_place_index<1>, static_cast<float>(sqlite3_column_double(stmt, col)));
    case SQLITE_TEXT: return Value(std::in_place_index<2>, ColumnText(stmt, col));
    default: return std::nullopt;
    }
}

const char* TypeColumn(const Value& value)
{
    switch (value.index())
    {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
    }
}
} // namespace

PrefsDatabase::~PrefsDatabase() { Close(); }

OpenOutcome PrefsDatabase::OpenFile(const std::string& path)
{
    Close();
    // Root reads anything, so this only stops a player whose own file has lost its rights;
    // moving that file aside would hide their progress behind a fresh store.
    for (const char* suffix : {"", "-wal", "-shm"})
    {
        const std::string file = path + suffix;
        std::error_code ec;
        if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::regular)
            continue;
        if (access(file.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM))
            return {OpenStatus::Refused, std::string(suffix[0] ? "'s companion " + file + " " : "") +
                                             "cannot be read and written by this user (" + std::strerror(errno) +
                                             "): give it back read and write access (chmod u+rw " + file + ")"};
    }
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        // Something is in the way (a folder, a file we may not read): it is not a store we can
        // use. With nothing there, the folder itself is the problem.
        std::error_code ec;
        const bool present = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
        OpenOutcome out{present ? OpenStatus::Broken : OpenStatus::Failed,
                        std::string("cannot be opened (") + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)) + ")"};
        Close();
        return out;
    }
    OpenOutcome out = Setup(false);
    if (out.status != OpenStatus::Ok)
        Close();
    return out;
}

OpenOutcome PrefsDatabase::OpenInMemory()
{
    Close();
    const int rc = sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        Close();
        return {OpenStatus::Failed, std::string("in-memory store failed (") + sqlite3_errstr(rc) + ")"};
    }
    OpenOutcome out = Setup(true);
    if (out.status != OpenStatus::Ok)
        Close();
    return out;
}

void PrefsDatabase::Close()
{
    for (sqlite3_stmt** stmt : {&m_set, &m_get, &m_delete, &m_deleteAll, &m_all})
    {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

OpenOutcome PrefsDatabase::Setup(bool inMemory)
{
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    bool fresh = inMemory;
    if (!inMemory)
    {
        // Closing the last connection would otherwise fold a broken store's log into its main
        // file and delete the log; what gets moved aside must be what was found.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        OpenOutcome checked = CheckExisting(fresh);
        if (checked.status != OpenStatus::Ok)
            return checked;
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (sqlite3_db_readonly(m_db, "main") == 1)
            return {OpenStatus::Failed, "is read-only"};

        // WAL: a commit is one append to the log, so a write costs little on the main thread,
        // and a process killed at any point leaves every committed write in the log for the
        // next open. synchronous=NORMAL skips the fsync per commit: only a power cut or OS
        // crash can lose the last writes (never the file's integrity), which is the trade a
        // game that saves on every coin wants.
        std::string mode;
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            mode = ColumnText(stmt, 0);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW)
            return {Classify(rc), std::string("cannot be set up (") + sqlite3_errmsg(m_db) + ")"};
        if (mode != "wal")
            Debug::LogWarning("prefs: the store stays in " + mode + " journal mode (WAL unavailable)");
        if (!Exec("PRAGMA synchronous = NORMAL"))
            return {OpenStatus::Failed, "cannot be set up (" + m_lastError + ")"};
    }

    if (fresh && !Exec(kCreateSchema))
    {
        const std::string error = m_lastError;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return {OpenStatus::Failed, "cannot be written (" + error + ")"};
    }

    const bool prepared =
        Prepare(m_set, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
        Prepare(m_get, "SELECT value FROM prefs WHERE key = ?1") &&
        Prepare(m_delete, "DELETE FROM prefs WHERE key = ?1") && Prepare(m_deleteAll, "DELETE FROM prefs") &&
        Prepare(m_all, "SELECT key, value FROM prefs ORDER BY key");
    if (!prepared)
        return {OpenStatus::Failed, "cannot be used (" + m_lastError + ")"};
    return {};
}

OpenOutcome PrefsDatabase::CheckExisting(bool& fresh)
{
    // Every query here only reads, so nothing is changed in a file that turns out to be foreign.
    std::vector<std::string> rows;
    auto query = [&](const char* sql) {
        rows.clear();
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
        {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row += (c ? "|" : "") + ColumnText(stmt, c);
            rows.push_back(std::move(row));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE)
            return true;
        m_lastError = sqlite3_errmsg(m_db);
        return false;
    };
    auto failed = [&](int status) -> OpenOutcome {
        if ((status & 0xff) == SQLITE_NOTADB)
            return {OpenStatus::Broken, "is not a database (" + m_lastError + ")"};
        if ((status & 0xff) == SQLITE_CORRUPT)
            return {OpenStatus::Broken, "is corrupt (" + m_lastError + ")"};
        return {OpenStatus::Failed, "cannot be read (" + m_lastError + ")"};
    };

    if (!query("PRAGMA quick_check"))
        return failed(sqlite3_extended_errcode(m_db));
    if (rows.size() != 1 || rows[0] != "ok")
        return {OpenStatus::Broken,
                "is corrupt (quick_check: " + (rows.empty() ? std::string("no result") : rows[0]) + ")"};

    if (!query("PRAGMA user_version"))
        return failed(sqlite3_extended_errcode(m_db));
    const int version = rows.empty() ? 0 : std::atoi(rows[0].c_str());
    if (!query("SELECT count(*) FROM sqlite_master"))
        return failed(sqlite3_extended_errcode(m_db));
    const bool empty = !rows.empty() && rows[0] == "0";
    if (version == 0 && empty)
    {
        fresh = true;
        return {};
    }
    if (version > kSchemaVersion && !empty)
        return {OpenStatus::Refused, "was saved by a newer version of the game (store version " +
                                         std::to_string(version) + ", this game reads version " +
                                         std::to_string(kSchemaVersion) + "): play on with that version"};
    if (version != kSchemaVersion)
        return {OpenStatus::Broken, "has an unexpected schema (version " + std::to_string(version) + ", expected " +
                                        std::to_string(kSchemaVersion) + ")"};

    if (!query("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid"))
        return failed(sqlite3_extended_errcode(m_db));
    bool shapeOk = rows.size() == std::size(kColumns);
    for (size_t i = 0; shapeOk && i < rows.size(); ++i)
        shapeOk = rows[i] == std::string(kColumns[i].name) + "|" + kColumns[i].type + "|" +
                                 std::to_string(kColumns[i].notNull) + "|" + std::to_string(kColumns[i].pk);
    if (!shapeOk)
        return {OpenStatus::Broken, "has an unexpected schema (no prefs table of the expected columns)"};
    return {};
}

bool PrefsDatabase::Exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    m_lastError = error ? error : sqlite3_errmsg(m_db);
    sqlite3_free(error);
    return false;
}

bool PrefsDatabase::Prepare(sqlite3_stmt*& stmt, const char* sql)
{
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK)
        return true;
    return Fail("prepare");
}

bool PrefsDatabase::Fail(const char* what)
{
    m_lastError = std::string(what) + ": " + sqlite3_errmsg(m_db);
    return false;
}

bool PrefsDatabase::BindKey(sqlite3_stmt* stmt, const std::string& key)
{
    // The key outlives the statement's use, so SQLite need not copy it.
    return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK || Fail("key");
}

bool PrefsDatabase::Set(const std::string& key, const Value& value)
{
    StatementUse use{m_set};
    if (!BindKey(m_set, key))
        return false;
    sqlite3_bind_text(m_set, 2, TypeColumn(value), -1, SQLITE_STATIC);
    int rc = SQLITE_OK;
    if (const int* i = std::get_if<0>(&value))
        rc = sqlite3_bind_int(m_set, 3, *i);
    else if (const float* f = std::get_if<1>(&value))
        rc = sqlite3_bind_double(m_set, 3, static_cast<double>(*f));
    else
    {
        const std::string& s = std::get<2>(value);
        rc = sqlite3_bind_text64(m_set, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        return Fail("bind");
    return sqlite3_step(m_set) == SQLITE_DONE || Fail("write");
}

bool PrefsDatabase::Delete(const std::string& key)
{
    StatementUse use{m_delete};
    if (!BindKey(m_delete, key))
        return false;
    return sqlite3_step(m_delete) == SQLITE_DONE || Fail("delete");
}

bool PrefsDatabase::Begin() { return Exec("BEGIN IMMEDIATE"); }

bool PrefsDatabase::Commit() { return Exec("COMMIT"); }

void PrefsDatabase::Rollback()
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool PrefsDatabase::DeleteAll()
{
    StatementUse use{m_deleteAll};
    return sqlite3_step(m_deleteAll) == SQLITE_DONE || Fail("delete");
}

bool PrefsDatabase::Get(const std::string& key, std::optional<Value>& out)
{
    StatementUse use{m_get};
    out.reset();
    if (!BindKey(m_get, key))
        return false;
    const int rc = sqlite3_step(m_get);
    if (rc == SQLITE_ROW)
        out = ColumnValue(m_get, 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail("read");
}

bool PrefsDatabase::All(std::vector<std::pair<std::string, Value>>& out)
{
    StatementUse use{m_all};
    int rc;
    while ((rc = sqlite3_step(m_all)) == SQLITE_ROW)
        if (std::optional<Value> value = ColumnValue(m_all, 1))
            out.emplace_back(ColumnText(m_all, 0), std::move(*value));
    return rc == SQLITE_DONE || Fail("read");
}
} // namespace sky::prefs
