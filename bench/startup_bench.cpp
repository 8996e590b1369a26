// Start-up of zuvka against a minimal Qt Widgets program, both under a
// private Xvfb: the time from the program's start to the first frame of each
// window (the first moment the window shows its own background colour), and
// the peak memory (VmHWM) once the last window has been idle for a second.
//
// zuvka_bench_startup <zuvka> <zuvka_minimal> [runs]
// Prints figures; never fails a build.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The shared objects a process has mapped, and those of them that are for sound.
struct Mapped {
    std::size_t libraries = 0;
    std::size_t sound = 0;
};

Mapped mapped(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> seen;
    Mapped m;
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") == std::string::npos || !seen.insert(path).second)
            continue;
        ++m.libraries;
        for (const char* name : {"Multimedia", "libpulse", "libsndfile", "zuvka_sound"})
            m.sound += path.find(name) != std::string::npos;
    }
    return m;
}

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A window to wait for: its size, and a point that shows `colour` once the
// program has drawn it (bottom-left origin so menu bars do not matter).
struct Frame {
    const char* label;
    int width, height; // height -1: any
    int x, yFromBottom;
    std::uint32_t colour;
};

struct Child {
    pid_t pid = -1;
    std::string runtime;
};

Child spawn(const std::string& program, const std::string& display)
{
    Child child;
    char tmpl[] = "/tmp/zuvka-bench-XXXXXX";
    child.runtime = mkdtemp(tmpl);
    chmod(child.runtime.c_str(), 0700);
    child.pid = fork();
    if (child.pid == 0) {
        const std::string dir = program.substr(0, program.rfind('/'));
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", child.runtime.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("PULSE_SERVER", "unix:/nonexistent/zuvka-bench", 1);
        unsetenv("QT_SCALE_FACTOR");
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

long peakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

std::optional<std::uint32_t> pixel(xcb_connection_t* c, xcb_window_t w, int x, int y)
{
    auto* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, std::int16_t(x), std::int16_t(y), 1, 1, ~0u),
        nullptr);
    if (!reply)
        return std::nullopt;
    std::uint32_t value = 0;
    if (xcb_get_image_data_length(reply) >= 4)
        std::memcpy(&value, xcb_get_image_data(reply), 4);
    std::free(reply);
    return value & 0xFFFFFF;
}

// Every top-level window of the screen: mapped children of the root.
std::vector<xcb_window_t> topLevels(xcb_connection_t* c, xcb_window_t root)
{
    std::vector<xcb_window_t> out;
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return out;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        auto* attr =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
        if (attr && attr->map_state == XCB_MAP_STATE_VIEWABLE)
            out.push_back(kids[i]);
        std::free(attr);
    }
    std::free(tree);
    return out;
}

// Waits until a window of the frame's size shows its colour; ms, or -1.
double waitForFrame(xcb_connection_t* c, xcb_window_t root, const Frame& f, Clock::time_point t0)
{
    while (msSince(t0) < 20000) {
        for (xcb_window_t w : topLevels(c, root)) {
            auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
            if (!g)
                continue;
            const bool fits = g->width == f.width && (f.height < 0 || g->height == f.height);
            const int h = g->height;
            std::free(g);
            if (fits && pixel(c, w, f.x, h - 1 - f.yFromBottom) == f.colour)
                return msSince(t0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return -1;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Result {
    std::vector<std::vector<double>> times; // per frame
    std::vector<double> peak;               // MiB
    Mapped mapped;                          // at idle, in the last run
};

Result measure(const std::string& program, const std::vector<Frame>& frames, int runs,
               xcb_connection_t* c, xcb_window_t root, const std::string& display)
{
    Result r;
    r.times.resize(frames.size());
    for (int run = 0; run < runs; ++run) {
        const auto t0 = Clock::now();
        Child child = spawn(program, display);
        bool ok = true;
        for (std::size_t i = 0; i < frames.size() && ok; ++i) {
            const double t = waitForFrame(c, root, frames[i], t0);
            ok = t >= 0;
            if (ok)
                r.times[i].push_back(t);
        }
        if (ok) {
            std::this_thread::sleep_for(std::chrono::seconds(1)); // idle
            r.peak.push_back(double(peakKiB(child.pid)) / 1024.0);
            r.mapped = mapped(child.pid);
        }
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
        std::string cleanup = "rm -rf '" + child.runtime + "'";
        if (std::system(cleanup.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", child.runtime.c_str());
        // Let the X server forget the windows before the next run.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return r;
}

void append(Result& into, const Result& run)
{
    into.times.resize(run.times.size());
    for (std::size_t i = 0; i < run.times.size(); ++i)
        into.times[i].insert(into.times[i].end(), run.times[i].begin(), run.times[i].end());
    into.peak.insert(into.peak.end(), run.peak.begin(), run.peak.end());
    if (!run.peak.empty())
        into.mapped = run.mapped;
}

void report(const char* name, const std::vector<Frame>& frames, const Result& r)
{
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& t = r.times[i];
        std::printf("%-14s first frame of %-12s median %7.1f ms  min %7.1f ms  (%zu runs)\n", name,
                    frames[i].label, median(t),
                    t.empty() ? -1.0 : *std::min_element(t.begin(), t.end()), t.size());
    }
    std::printf("%-14s peak memory (VmHWM), idle      median %7.1f MiB\n", name, median(r.peak));
    std::printf("%-14s shared objects mapped at idle  %zu, for sound %zu\n", name,
                r.mapped.libraries, r.mapped.sound);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zuvka_bench_startup <zuvka> <zuvka_minimal> [runs]\n");
        return 0;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    const pid_t xvfb = fork();
    if (xvfb == 0) {
        const std::string fd = std::to_string(fds[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    if (number.empty()) {
        std::printf("zuvka_bench_startup: Xvfb did not start, nothing measured\n");
        return 0;
    }
    const std::string display = ":" + number;
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        std::printf("zuvka_bench_startup: cannot reach %s\n", display.c_str());
        kill(xvfb, SIGTERM);
        return 0;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    // Background colours: zuvka's #C0C0FF; the minimal window's Fusion grey.
    const std::vector<Frame> zuvka = {{"the splash", 249, 97, 40, 16, 0xC0C0FF},
                                      {"main window", 780, -1, 3, 200, 0xC0C0FF}};
    const std::vector<Frame> minimal = {{"its window", 249, 97, 2, 2, 0xEFEFEF}};
    // The two take turns, so that a change in the machine's load falls on both alike.
    Result z, m;
    for (int run = 0; run < runs; ++run) {
        append(z, measure(argv[1], zuvka, 1, c, root, display));
        append(m, measure(argv[2], minimal, 1, c, root, display));
    }
    report("zuvka", zuvka, z);
    report("zuvka_minimal", minimal, m);
    std::printf("(the main window follows the splash after its 500 ms timer)\n");

    xcb_disconnect(c);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return 0;
}
