// Wall time of the settings reader and writer against their peers, in one run: LoadIni
// against libinih parsing the same bytes into the same record, and SaveIni against the
// floor of any crash-safe save (the finished bytes written, forced to disk, renamed).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/alloc_count.h"
#include "bench/floor_writer.h"
#include "bench/inih_reader.h"
#include "bench/sample_files.h"
#include "fake_kernel.h"
#include "settings/mox_ini.h"

namespace {

// The stand-in kernel remembers each open; forget them without giving back the memory,
// so the benchmark neither grows nor allocates for it.
void ForgetKernelCalls() {
    fake::kernel().create_file_calls.clear();
}

template <typename Call>
double AllocationsOfOneCall(Call call) {
    const size_t before = AllocationsSoFar();
    call();
    return static_cast<double>(AllocationsSoFar() - before);
}

void LoadIniBench(benchmark::State& state, const SampleFile* file) {
    MoxIni ini;
    memset(&ini, 0, sizeof ini);
    fake::kernel().create_file_calls.reserve(16);
    for (auto _ : state) {
        ForgetKernelCalls();
        benchmark::DoNotOptimize(ini.LoadIni(file->name, "KAZ7"));
        benchmark::ClobberMemory();
    }
    ForgetKernelCalls();
    state.counters["allocs"] = AllocationsOfOneCall([&] { ini.LoadIni(file->name, "KAZ7"); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file->bytes.size()));
}

void InihBench(benchmark::State& state, const SampleFile* file) {
    MoxIni ini;
    memset(&ini, 0, sizeof ini);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadWithInih(ini, file->bytes.c_str(), "KAZ7"));
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] =
        AllocationsOfOneCall([&] { LoadWithInih(ini, file->bytes.c_str(), "KAZ7"); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file->bytes.size()));
}

// The record the file gives, as the launcher would save it.
MoxIni RecordOf(const SampleFile* file) {
    MoxIni ini;
    memset(&ini, 0, sizeof ini);
    ini.LoadIni(file->name, "KAZ7");
    return ini;
}

void SaveIniBench(benchmark::State& state, const SampleFile* file) {
    MoxIni ini = RecordOf(file);
    fake::kernel().create_file_calls.reserve(16);
    for (auto _ : state) {
        ForgetKernelCalls();
        benchmark::DoNotOptimize(ini.SaveIni("saved.ini"));
    }
    ForgetKernelCalls();
    state.counters["allocs"] = AllocationsOfOneCall([&] { ini.SaveIni("saved.ini"); });
}

void SaveFloorBench(benchmark::State& state, const SampleFile* file) {
    MoxIni ini = RecordOf(file);
    ini.SaveIni("saved.ini");
    FILE* in = fopen("saved.ini", "rb");
    std::string bytes(4096, '\0');
    bytes.resize(in ? fread(&bytes[0], 1, bytes.size(), in) : 0);
    if (in) fclose(in);
    for (auto _ : state) benchmark::DoNotOptimize(SaveBytesSafely("floor.ini", bytes));
    state.counters["allocs"] = AllocationsOfOneCall([&] { SaveBytesSafely("floor.ini", bytes); });
}

// Keeps each benchmark's per-call CPU times so the pairs' ratios can follow the table.
class PairReporter : public benchmark::ConsoleReporter {
  public:
    PairReporter() : ConsoleReporter(OO_Tabular) {}
    // Single runs, or the median of the repetitions when only aggregates are reported.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            times_[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const std::string& ours, const std::string& peer) {
        const double a = Median(ours), b = Median(peer);
        if (a <= 0 || b <= 0) return;
        printf("ratio %-36s / %-36s = %.3f\n", ours.c_str(), peer.c_str(), a / b);
    }

  private:
    double Median(const std::string& name) {
        auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) return 0;
        std::vector<double> t = found->second;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const SampleFile* files = SampleFiles();
    for (int i = 0; i < kSampleFileCount; ++i) {
        const SampleFile* f = &files[i];
        const std::string n = f->name;
        benchmark::RegisterBenchmark(("LoadIni/" + n).c_str(), LoadIniBench, f);
        benchmark::RegisterBenchmark(("inih/" + n).c_str(), InihBench, f);
        benchmark::RegisterBenchmark(("SaveIni/" + n).c_str(), SaveIniBench, f);
        benchmark::RegisterBenchmark(("save_floor/" + n).c_str(), SaveFloorBench, f);
    }
    printf("scratch folder: %s\n", ScratchFolder().c_str());
    for (int i = 0; i < kSampleFileCount; ++i) {
        printf("sample %-18s %8zu bytes\n", files[i].name, files[i].bytes.size());
    }
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("CPU time ratios (medians of the repetitions):\n");
    for (int i = 0; i < kSampleFileCount; ++i) {
        const std::string n = files[i].name;
        reporter.PrintRatio("LoadIni/" + n, "inih/" + n);
    }
    for (int i = 0; i < kSampleFileCount; ++i) {
        const std::string n = files[i].name;
        reporter.PrintRatio("SaveIni/" + n, "save_floor/" + n);
    }
    benchmark::Shutdown();
    return 0;
}
