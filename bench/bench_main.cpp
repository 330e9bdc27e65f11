// Starts the program on a measuring device and runs the benchmarks once its message loop
// is idle, so every measurement sees the real program on the real device.
#include "bench_host.h"

#include <benchmark/benchmark.h>

static int s_argc;
static char **s_argv;
static bench_host *s_pHost;

bench_host &the_bench_host()
{
    return *s_pHost;
}

int main(int argc, char **argv)
{
    s_argc = argc;
    s_argv = argv;
    benchmark::Initialize(&s_argc, s_argv);
    bench_host host([] { benchmark::RunSpecifiedBenchmarks(); });
    s_pHost = &host;
    plat::device_options options;
    options.default_vibration_settings = true;
    options.files_dir = plat::standard_files_dir();
    plat::device_start(host, options);
    return plat::device_run_program();
}
