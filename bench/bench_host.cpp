#include "bench_host.h"

#include <cstdlib>

void bench_host::wait(uint64_t deadline_ms)
{
    if (!ran_)
    {
        ran_ = true;
        on_first_idle_();
        std::exit(0);
    }
    if (deadline_ms != no_deadline && deadline_ms > clock_ms_)
        clock_ms_ = deadline_ms;
}
