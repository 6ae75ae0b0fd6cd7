#pragma once
// The timing every bench uses: the median of a number of runs, in ms.
// medianCpuMs counts the CPU time of the whole process instead of the wall
// clock: on a machine busy with other work it varies far less, and work
// that Qt hands to threads of its own is counted too, as are the tools a
// baseline runs. paired() runs a piece of work and its baseline in turn, so
// that both see the same machine, the one first in one pair and the other
// first in the next (whichever runs second finds the caches as the first
// left them), and gives each one's median wall and CPU time and the median
// of the ratios pair by pair.
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <sys/resource.h>

template <typename F>
double medianMs(int runs, F work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The CPU time of every thread of this process, ended ones included, and of
// the child processes it has waited for (a baseline that runs a tool).
inline double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6 + ms(children.ru_utime) + ms(children.ru_stime);
}

template <typename F>
double medianCpuMs(int runs, F work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = processCpuMs();
        work();
        times.push_back(processCpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Paired {
    double wall = 0, cpu = 0;           // the work's medians, ms
    double baseWall = 0, baseCpu = 0;   // the baseline's
    double wallRatio = 0, cpuRatio = 0; // medians of the ratios pair by pair
};

struct NothingToPrepare {
    void operator()() const {}
};

// `prepare`, untimed, runs before every run of either side: it puts back
// what a run changes (rows a sort left sorted), so that each run starts
// from the same state.
template <typename Work, typename Base, typename Prepare = NothingToPrepare>
Paired paired(int runs, Work work, Base base, Prepare prepare = {})
{
    std::vector<double> w, c, bw, bc, rw, rc;
    const auto timed = [&prepare](auto &f, std::vector<double> &wall, std::vector<double> &cpu) {
        prepare();
        QElapsedTimer t;
        const double start = processCpuMs();
        t.start();
        f();
        wall.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(processCpuMs() - start);
    };
    // One of each first, not counted: files and caches warm.
    prepare();
    work();
    prepare();
    base();
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            timed(work, w, c);
            timed(base, bw, bc);
        } else {
            timed(base, bw, bc);
            timed(work, w, c);
        }
        rw.push_back(w.back() / std::max(bw.back(), 1e-6));
        rc.push_back(c.back() / std::max(bc.back(), 1e-6));
    }
    return {medianOf(w), medianOf(c), medianOf(bw), medianOf(bc), medianOf(rw), medianOf(rc)};
}

// One line: the work and its baseline, wall and CPU, and the ratios.
inline void reportPaired(const char *what, const char *against, const Paired &p)
{
    std::printf("  %-40s wall %9.2f ms  cpu %9.2f ms | %-36s wall %9.2f ms  cpu %9.2f ms | ratio wall %.2f cpu %.2f\n",
                what, p.wall, p.cpu, against, p.baseWall, p.baseCpu, p.wallRatio, p.cpuRatio);
}
