// The benchmark programs' main: the runs happen inside one set of engine services, as the
// game's own do.
#include <benchmark/benchmark.h>

#include "engine/core/EngineServices.h"

int main(int argc, char** argv) {
    engine::EngineServices services;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
