#pragma once
// The preferences store: the player's saved game, one process-wide table of int, float and string
// values under string keys, kept in the database file "prefs.db" in the data folder.
//
// Lifecycle: the app calls Open(folder) once at start-up (DefaultDirectory() unless --data-dir
// says otherwise); Open again closes the previous store first; Close() at shutdown (it also
// happens at process exit). Every Set/Delete is committed before it returns, so Save() has
// nothing left to do and a killed process keeps every write that returned. While no store is
// open, writes log a warning and are dropped and reads give their defaults.
//
// A store that cannot be read (not a database, corrupt, unknown layout) is moved aside in the
// same folder and a fresh one started; if no file can be written at all the session runs on an
// in-memory store. Either way the game starts, and the log says what happened.
//
// Three things are refused instead, with nothing opened and nothing moved (OpenResult::refused),
// because only the player can put them right: a store saved by a newer version of the game, a
// store this user may not read or write, and a data folder another copy of the game is using
// (each open store holds a lock on its folder's "prefs.lock" until it is closed).
//
// Several writes that belong together (a mission's completion and its reward) go in one
// Transaction: a killed process then keeps all of them or none.
//
// Transient data: the vectors and strings returned are copies; keep them as long as you like.
// Main thread only (the game has one thread; there are no locks here).

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace sky
{
enum class PrefType
{
    Int,
    Float,
    String
};

// "int", "float" or "string": the names used in the dump.
const char* PrefTypeName(PrefType type);

class PlayerPrefs
{
public:
    struct OpenResult
    {
        // The database file in use; empty when running in memory.
        std::string path;
        bool inMemory = false;
        // A broken store was found and moved aside to movedTo.
        bool movedAside = false;
        std::string movedTo;
        // Nothing was opened and nothing moved: `problem` says what the player must do.
        bool refused = false;
        // What went wrong, for the caller's own message; empty when the store opened cleanly.
        std::string problem;
    };

    // Writes made while it lives are committed together by Commit(): all of them, or none when
    // a write fails, Commit is never reached or the process dies first. A Transaction opened
    // inside another joins it; the outermost one commits.
    class Transaction
    {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        Status Commit();

    private:
        bool m_Outer = false;
        bool m_Done = false;
    };

    struct Entry
    {
        std::string key;
        PrefType type = PrefType::Int;
        std::variant<int, float, std::string> value;
    };

    // lookOnly: for tools that only read the saved game (--prefs-dump). No lock is taken, so it
    // works beside a running game, and a broken store is reported but not moved.
    static OpenResult Open(const std::string& directory, bool lookOnly = false);
    // A store that lives only in this process: for runs that must not touch the player's saved
    // game (listing the missions).
    static OpenResult OpenInMemory();
    static void Close();
    static bool IsOpen();
    // The data folder of the store open on a file (other files the game keeps for the player sit
    // beside it); empty while the store is in memory or closed.
    static const std::string& Directory();

    // $SKYWARD_DATA_DIR, else $XDG_DATA_HOME/skyward, else $HOME/.local/share/skyward (empty
    // variables count as unset).
    static std::string DefaultDirectory();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    // NaN has no stored form; it is refused with a warning and the old value kept.
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, std::string defaultValue = "");

    // A getter of the wrong type treats the key as absent and returns its default.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Kept as the flush point callers expect; every write is already committed.
    static void Save();

    // Every stored value, sorted by key (bytewise).
    static std::vector<Entry> All();
    // All() as one JSON object: {"key":{"type":"int","value":120},...}. Bytes that are not
    // valid UTF-8 show as U+FFFD; non-finite floats as null.
    static std::string DumpJson();
};
} // namespace sky
