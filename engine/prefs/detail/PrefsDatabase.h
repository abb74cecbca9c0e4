#pragma once
// Private to engine/prefs: the SQLite connection behind PlayerPrefs, with its statements
// prepared once per open. Open checks that the file really is our store before anything is
// written to it; the caller decides what to do with a broken one.

#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sky::prefs
{
using Value = std::variant<int, float, std::string>;

enum class OpenStatus
{
    Ok,
    // The file is there but is not a store we can trust: it should be moved aside.
    Broken,
    // Nothing says the file is bad (missing folder, read-only, disk full, locked): leave it alone.
    Failed,
    // A store that may be good but must not be used or moved: one saved by a newer version of
    // the game, or one this user may not read or write. The player has to act.
    Refused
};

struct OpenOutcome
{
    OpenStatus status = OpenStatus::Ok;
    // Completes "<path> ...", e.g. "is not a database (file is not a database)".
    std::string reason;
};

class PrefsDatabase
{
public:
    static constexpr int kSchemaVersion = 1;

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Unless Ok, the connection is closed again on return.
    OpenOutcome OpenFile(const std::string& path);
    OpenOutcome OpenInMemory();
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    // Each returns false on failure, with the reason in LastError().
    bool Set(const std::string& key, const Value& value);
    bool Delete(const std::string& key);
    bool DeleteAll();
    // One transaction around several writes: Begin, the writes, then Commit or Rollback.
    bool Begin();
    bool Commit();
    void Rollback();
    // Absent keys and rows that cannot be read as one of our types leave `out` empty.
    bool Get(const std::string& key, std::optional<Value>& out);
    bool All(std::vector<std::pair<std::string, Value>>& out);

    const std::string& LastError() const { return m_lastError; }

private:
    OpenOutcome Setup(bool inMemory);
    OpenOutcome CheckExisting(bool& fresh);
    bool Exec(const char* sql);
    bool Prepare(sqlite3_stmt*& stmt, const char* sql);
    bool BindKey(sqlite3_stmt* stmt, const std::string& key);
    bool Fail(const char* what);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_all = nullptr;
    std::string m_lastError;
};
} // namespace sky::prefs
