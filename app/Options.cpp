/*
 * Turns the command line into an Options value and holds the help text. ParseOptions walks the
 * arguments from left to right through one chain of flag names, and flags with a value fetch it
 * through a shared lambda that also moves the loop index. The first bad argument ends the parse
 * with a message, leaving the options read so far in place, so the caller has to look at the error
 * before using them. A new flag needs a branch in the chain, a field in Options and a line in the
 * help text.
 */
#include "app/Options.h"

#include <charconv>

namespace sky
{
// Returns a string literal, so the caller never frees it. The defaults quoted in the text, such as
// 1280x720, are copies of those in Options and have to change with them.
const char* Usage()
{
    return "usage: skyward [options]\n"
           "\n"
           "  --help                 show this help and exit\n"
           "  --version              print the version and exit\n"
           "  --headless             run without a window, sound or GPU display, at a fixed frame time\n"
           "  --frames N             stop after N frames\n"
           "  --fullscreen           start in fullscreen\n"
           "  --windowed             start in a window (the default)\n"
           "  --size WxH             window or offscreen size (default 1280x720)\n"
           "  --data-dir DIR         keep the saved game in DIR (default: $SKYWARD_DATA_DIR,\n"
           "                         $XDG_DATA_HOME/skyward or ~/.local/share/skyward)\n"
           "  --content-dir DIR      read content files from DIR\n"
           "  --prefs-dump           print every saved key with its type and value as JSON and exit\n"
           "                         (after a --scenario run: what the run saved)\n"
           "  --scene NAME           start in the scene content/scenes/NAME.json\n"
           "  --screenshot OUT.png   render one frame offscreen (of --scene, else of the start scene)\n"
           "                         to OUT.png and exit\n"
           "  --scenario FILE.json   run a scripted flight headless and print its outcome as JSON\n"
           "  --trace FILE.jsonl     with --scenario: write the aircraft state every physics step\n"
           "  --mission NAME         fly the mission NAME from its spawn point\n"
           "  --list-missions        print the mission catalogue as JSON and exit\n"
           "  --list-aircraft        print the aircraft catalogue as JSON and exit\n"
           "  --log FILE             also append the log to FILE\n"
           "  --verbose              also log what only a developer chasing a fault wants\n"
           "                         (triggers entered, haptic pulses, camera switches)\n"
           "  --quality LEVEL        draw at Low, Medium or High for this run (the saved choice stays)\n"
           "  --fps N                show at most N frames a second; 0: as many as it can draw\n"
           "                         (default: the display's rate, with vertical sync where there is one)\n"
           "  --exit-on-screen NAME  quit once the first frame of the screen NAME (e.g. MainMenu) is drawn,\n"
           "                         printing the time since start as JSON (start-up benchmarks)\n"
           "  --audio-out OUT.wav    mix the game's sound into OUT.wav (48 kHz, 16-bit stereo) instead\n"
           "                         of the sound card, on the game's clock\n"
           "  --sound-to-wav NAME OUT.wav  synthesise the clip content/sounds/NAME.json into OUT.wav and exit\n";
}

// Expects the arguments without the program name, because an unknown word at index 0 is already an
// error. When a flag is repeated the last one wins, and --fullscreen and --windowed each clear the
// other. A value has to be a word of its own: "--frames=10" is an unknown option.
ParseResult ParseOptions(const std::vector<std::string>& args)
{
    ParseResult r;
    Options& o = r.options;
    // Steps i onto the value, so that the loop's own ++i then passes it: for --frames 10
    // --verbose, i goes from 0 to 1 here and the loop goes on at 2. An empty argument counts as
    // missing. A value that looks like a flag is taken as it stands, so "--scene --verbose" asks
    // for a scene called "--verbose".
    auto need = [&](size_t& i, const std::string& flag, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].empty())
        {
            r.error = flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        std::string v;
        // Help and version only set a flag and the parse goes on, so a bad argument after them
        // still comes back as an error.
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true, o.windowed = false;
        else if (a == "--windowed")
            o.windowed = true, o.fullscreen = false;
        else if (a == "--prefs-dump")
            o.prefsDump = true;
        else if (a == "--list-missions")
            o.listMissions = true;
        else if (a == "--list-aircraft")
            o.listAircraft = true;
        else if (a == "--frames")
        {
            if (!need(i, a, v))
                return r;
            int n = -1;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character it cannot use, so p has to be at the end:
            // "12x" reads 12 but leaves the x and is refused. A number too big for an int sets ec.
            // Negative counts are refused, which keeps -1 free to mean that no limit was given; 0
            // is accepted.
            if (ec != std::errc() || p != v.data() + v.size() || n < 0)
            {
                r.error = "--frames needs a whole number of frames, not '" + v + "'";
                return r;
            }
            o.frames = n;
        }
        else if (a == "--size")
        {
            if (!need(i, a, v))
                return r;
            // Splits at the first small x: in "1280x720" it is at index 4, so the width is read
            // from characters 0 to 3 and the height from 5 onwards.
            size_t x = v.find('x');
            int w = 0, h = 0;
            bool ok = x != std::string::npos;
            if (ok)
            {
                auto r1 = std::from_chars(v.data(), v.data() + x, w);
                auto r2 = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                // Both halves must be used up completely. "1280x720x2" fails because the second
                // number stops at the second x, and "x720" fails because its first half is empty.
                // Each side may be 16 to 16384, both included.
                ok = r1.ec == std::errc() && r1.ptr == v.data() + x && r2.ec == std::errc() &&
                     r2.ptr == v.data() + v.size() && w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
            }
            if (!ok)
            {
                r.error = "--size needs WIDTHxHEIGHT, e.g. 1280x720, not '" + v + "'";
                return r;
            }
            // Stored only once both numbers have passed, so a refused size leaves the earlier one
            // untouched.
            o.width = w;
            o.height = h;
        }
        else if (a == "--data-dir")
        {
            if (!need(i, a, o.dataDir))
                return r;
        }
        else if (a == "--content-dir")
        {
            if (!need(i, a, o.contentDir))
                return r;
        }
        else if (a == "--scene")
        {
            if (!need(i, a, o.scene))
                return r;
        }
        else if (a == "--screenshot")
        {
            if (!need(i, a, o.screenshot))
                return r;
        }
        else if (a == "--scenario")
        {
            if (!need(i, a, o.scenario))
                return r;
        }
        else if (a == "--trace")
        {
            if (!need(i, a, o.trace))
                return r;
        }
        else if (a == "--mission")
        {
            if (!need(i, a, o.mission))
                return r;
        }
        else if (a == "--quality")
        {
            if (!need(i, a, o.quality))
                return r;
            // Two spellings of each level pass, "Low" and "low" but not "LOW". The text is kept as
            // typed, so code that reads it has to accept both.
            if (o.quality != "Low" && o.quality != "Medium" && o.quality != "High" && o.quality != "low" &&
                o.quality != "medium" && o.quality != "high")
            {
                r.error = "--quality needs Low, Medium or High, not '" + o.quality + "'";
                return r;
            }
        }
        else if (a == "--fps")
        {
            if (!need(i, a, v))
                return r;
            int n = -1;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The same whole-word check as for --frames, with an upper limit. A negative rate is
            // refused, so -1 in Options still tells that the flag was not given, while 0 is a real
            // choice.
            if (ec != std::errc() || p != v.data() + v.size() || n < 0 || n > 1000)
            {
                r.error = "--fps needs a whole number of frames a second from 0 (uncapped) to 1000, not '" + v + "'";
                return r;
            }
            o.fps = n;
        }
        else if (a == "--exit-on-screen")
        {
            if (!need(i, a, o.exitOnScreen))
                return r;
        }
        else if (a == "--log")
        {
            if (!need(i, a, o.logFile))
                return r;
        }
        else if (a == "--sound-to-wav")
        {
            // The one flag with two values: each call moves i on by one, so the name has to come
            // before the output file. The || stops at the first missing value, and the error then
            // names the flag.
            if (!need(i, a, o.soundName) || !need(i, a, o.soundWav))
                return r;
        }
        else if (a == "--audio-out")
        {
            if (!need(i, a, o.audioOut))
                return r;
        }
        else if (a == "--verbose")
            o.verbose = true;
        else
        {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Checked after the loop, so that --trace may stand before --scenario on the command line.
    if (!o.trace.empty() && o.scenario.empty())
        r.error = "--trace needs --scenario";
    return r;
}
} // namespace sky
