// The main of every benchmark program: Google Benchmark's own, except that a
// benchmark that cannot measure (SkipWithError: no main screen, a save that
// does not load) makes the program exit non-zero, so a table of figures is
// never read off runs that measured nothing.

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

class Watching : public benchmark::BenchmarkReporter {
public:
    explicit Watching(benchmark::BenchmarkReporter* shown) : mShown(shown) {}
    bool ReportContext(const Context& context) override { return mShown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.error_occurred) mFailed.push_back(r.benchmark_name() + ": " + r.error_message);
        mShown->ReportRuns(runs);
    }
    void Finalize() override { mShown->Finalize(); }
    const std::vector<std::string>& Failed() const { return mFailed; }

private:
    benchmark::BenchmarkReporter* mShown;
    std::vector<std::string> mFailed;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Watching watching(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&watching);
    benchmark::Shutdown();
    if (watching.Failed().empty()) return 0;
    for (const auto& f : watching.Failed()) std::cerr << "could not measure " << f << "\n";
    return 1;
}
