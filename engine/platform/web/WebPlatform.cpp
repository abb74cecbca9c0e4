#include "engine/platform/detail/WebPlatform.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/DeviceTilt.h"
#include "engine/platform/Platform.h"

// platform.js
extern "C"
{
    int skyward_web_take_hidden();
    int skyward_web_tilt(float* angles);
    int skyward_web_coarse_pointer();
    void skyward_web_persist();
    void skyward_web_scene_shown(const char* name);
    void skyward_web_loop_started();
    void skyward_web_stopped(int status);
}

namespace sky::platform::web
{
namespace
{
struct Loop
{
    std::function<int()> frame;
    std::function<void(bool)> paused;
    std::string shownScene;
    bool tiltChecked = false;
};
Loop& L()
{
    static Loop loop;
    return loop;
}

void Step()
{
    Loop& loop = L();
    // No frame ran while the tab was hidden: that time is not game time.
    if (skyward_web_take_hidden())
    {
        Platform::ResumeClock();
        if (loop.paused)
        {
            loop.paused(true);
            loop.paused(false);
        }
    }
    int status = -1;
    if (Platform::QuitRequested())
        status = 0;
    else if (!Platform::ShouldPause())
        status = loop.frame();
    if (status >= 0)
    {
        emscripten_cancel_main_loop();
        skyward_web_stopped(status);
        return;
    }
    if (const Scene* scene = SceneManager::GetActiveScene(); scene && scene->name() != loop.shownScene)
    {
        loop.shownScene = scene->name();
        skyward_web_scene_shown(loop.shownScene.c_str());
    }
}

// The saved game is SQLite on the browser's in-memory file system, copied to the page's
// persistent storage (IndexedDB) after every write: this file-system layer passes everything
// to the usual one and tells the page when a file changed. A commit is a run of writes in one
// call, so the page's copy (which runs once the call has returned) sees whole commits only.
struct WatchedFile
{
    sqlite3_file base; // first: SQLite sees this struct as the file
    sqlite3_file* real;
};

sqlite3_vfs* g_realVfs = nullptr;
sqlite3_io_methods g_methods{};
sqlite3_vfs g_vfs{};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f)->real; }

int WatchedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* w = reinterpret_cast<WatchedFile*>(file);
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    w->base.pMethods = nullptr;
    int rc = g_realVfs->xOpen(g_realVfs, name, w->real, flags, outFlags);
    if (w->real->pMethods)
    {
        // The methods table has the real one's version, so SQLite calls only what both have.
        g_methods.iVersion = w->real->pMethods->iVersion;
        w->base.pMethods = &g_methods;
    }
    return rc;
}

int WatchedDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    int rc = g_realVfs->xDelete(g_realVfs, name, syncDir);
    skyward_web_persist();
    return rc;
}

void InstallWatchedFileSystem()
{
    g_realVfs = sqlite3_vfs_find(nullptr);
    if (!g_realVfs)
    {
        Debug::LogError("web: SQLite has no file system; the saved game stays in this page only");
        return;
    }
    g_vfs = *g_realVfs;
    g_vfs.zName = "skyward-web";
    g_vfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + g_realVfs->szOsFile;
    g_vfs.xOpen = WatchedOpen;
    g_vfs.xDelete = WatchedDelete;

    g_methods.xClose = [](sqlite3_file* f) {
        sqlite3_file* r = Real(f);
        int rc = r->pMethods->xClose(r);
        r->pMethods = nullptr;
        return rc;
    };
    g_methods.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
        return Real(f)->pMethods->xRead(Real(f), buf, n, off);
    };
    g_methods.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
        skyward_web_persist();
        return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
    };
    g_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        skyward_web_persist();
        return Real(f)->pMethods->xTruncate(Real(f), size);
    };
    g_methods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    };
    g_methods.xLock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); };
    g_methods.xUnlock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); };
    g_methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    };
    g_methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    g_methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    g_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    g_methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    };
    g_methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    };
    g_methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    g_methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    };
    g_methods.xFetch = [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), off, n, out);
    };
    g_methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 off, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), off, p);
    };
    if (sqlite3_vfs_register(&g_vfs, 1) != SQLITE_OK)
        Debug::LogError("web: cannot watch the saved game's files; it stays in this page only");
}

// Before main: the saved game opens first thing.
const bool g_installed = (InstallWatchedFileSystem(), true);
} // namespace

void RunFrames(std::function<int()> frame, std::function<void(bool)> paused)
{
    L().frame = std::move(frame);
    L().paused = std::move(paused);
    skyward_web_loop_started();
    // The browser calls Step at its display rate. Returning to it unwinds this call's stack,
    // so what the frame needs must be owned by `frame`.
    emscripten_set_main_loop(Step, 0, 1);
    __builtin_unreachable();
}

void FeedSensors()
{
    Loop& loop = L();
    if (!loop.tiltChecked)
    {
        loop.tiltChecked = true;
        // Without keys to stand in for it, tilt on a touch screen is the sensor or nothing.
        if (skyward_web_coarse_pointer())
        {
            TiltEmulation none = Input::tiltEmulation();
            none.enabled = false;
            Input::SetTiltEmulation(none);
        }
    }
    float angles[3];
    if (skyward_web_tilt(angles) > 0)
        InputFeed::Acceleration(DeviceTilt::GravityFromOrientation(angles[0], angles[1], angles[2]));
}
} // namespace sky::platform::web
