#pragma once
// The timing every bench uses: the median of a number of runs, in ms.
// medianCpuMs counts the CPU time of the calling thread instead of the wall
// clock: on a machine busy with other work it varies far less. paired()
// runs a piece of work and its baseline in turn, A B A B ..., so that both
// see the same machine, and gives each one's median wall and CPU time and
// the median of the ratios pair by pair.
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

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

inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

template <typename F>
double medianCpuMs(int runs, F work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuMs();
        work();
        times.push_back(threadCpuMs() - start);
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

template <typename Work, typename Base>
Paired paired(int runs, Work work, Base base)
{
    std::vector<double> w, c, bw, bc, rw, rc;
    const auto timed = [](auto &f, std::vector<double> &wall, std::vector<double> &cpu) {
        QElapsedTimer t;
        const double start = threadCpuMs();
        t.start();
        f();
        wall.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - start);
    };
    // One of each first, not counted: files and caches warm.
    work();
    base();
    for (int i = 0; i < runs; ++i) {
        timed(work, w, c);
        timed(base, bw, bc);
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
