#pragma once
// The timing every bench uses: the median of a number of runs, in ms.
#include <QElapsedTimer>

#include <algorithm>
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
