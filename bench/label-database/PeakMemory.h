#pragma once

#include <sys/resource.h>

// The largest resident size so far, in MB, of this process and of the tools it
// waited for (each counted alone: the kernel keeps the largest child's).
inline double PeakMegabytes(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}
