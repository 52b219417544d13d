// Throughput of the streamed minifier alone, without file input and output.
// The whole tool must stay within twice the CPU time of copying the tree, so
// the minifier has to run at a good fraction of memory-copy speed; the
// MemoryCopy case gives that yardstick on the same machine and data.
#include "SyntheticPage.h"

#include "engine/HtmlMinifier.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Only counts the output, so the benchmark measures the minifier rather than storing its result;
// DoNotOptimize keeps the compiler from treating the written data as unused.
class CountingSink : public ByteSink {
public:
    bool Write(const char* data, std::size_t size) override
    {
        benchmark::DoNotOptimize(data);
        m_nBytes += size;
        return true;
    }
    // Grows across every iteration and run of one benchmark, which is why the ratios below divide
    // by iterations times input size.
    std::size_t m_nBytes = 0;
};

// Input is fed in 64 KiB pieces, so the minifier works in streaming mode as it would on a file
// read in blocks.
constexpr std::size_t kChunk = 64 * 1024;

void Minify(const std::string& text, CountingSink& sink)
{
    // The first argument is the skip count, the same parameter the fuzzer passes; 0 skips no
    // lines.
    HtmlMinifier minifier(0, sink);
    for (std::size_t i = 0; i < text.size(); i += kChunk)
        minifier.Feed(text.data() + i, std::min(kChunk, text.size() - i));
    minifier.Finish();
}

const std::string& Synthetic(bool bCrLf)
{
    // Each 32 MiB page (32 << 20 bytes, seed 1) is built once per process on first use and then
    // shared by every run and by BM_MemoryCopy.
    static const std::string lf = MakeSyntheticPage(32u << 20, 1, false);
    static const std::string crlf = MakeSyntheticPage(32u << 20, 1, true);
    return bCrLf ? crlf : lf;
}

/// The HTML pages below TERSIVA_BENCH_CORPUS (default: the shared corpus).
const std::vector<std::string>& Corpus()
{
    // The corpus is read once, on first use; any directory error ends the walk quietly and keeps
    // the pages read so far.
    static const std::vector<std::string> pages = [] {
        std::vector<std::string> result;
        const char* root = std::getenv("TERSIVA_BENCH_CORPUS");
        const std::filesystem::path folder = root != nullptr ? root : "/work/shared/corpus";
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::string ext = it->path().extension().string();
            if (!it->is_regular_file() || (ext != ".html" && ext != ".htm"))
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            result.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return result;
    }();
    return pages;
}

void BM_MinifySynthetic(benchmark::State& state)
{
    const std::string& text = Synthetic(state.range(0) != 0);
    CountingSink sink;
    for (auto _ : state)
        Minify(text, sink);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // Output bytes over input bytes: for example, 24 MiB written for 32 MiB read gives 0.75.
    state.counters["ratio"] = static_cast<double>(sink.m_nBytes) / static_cast<double>(state.iterations() * text.size());
}
BENCHMARK(BM_MinifySynthetic)->Arg(0)->Arg(1)->ArgName("crlf")->Unit(benchmark::kMillisecond);

void BM_MinifyCorpus(benchmark::State& state)
{
    const std::vector<std::string>& pages = Corpus();
    std::size_t total = 0;
    for (const std::string& page : pages)
        total += page.size();
    // An empty or missing corpus folder marks the run as an error instead of dividing by zero
    // below.
    if (total == 0) {
        state.SkipWithError("no pages found (set TERSIVA_BENCH_CORPUS)");
        return;
    }
    CountingSink sink;
    for (auto _ : state) {
        for (const std::string& page : pages)
            Minify(page, sink);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
    state.counters["files"] = static_cast<double>(pages.size());
    state.counters["ratio"] = static_cast<double>(sink.m_nBytes) / static_cast<double>(state.iterations() * total);
}
BENCHMARK(BM_MinifyCorpus)->Unit(benchmark::kMillisecond);

void BM_MemoryCopy(benchmark::State& state)
{
    // Uses the same LF page as BM_MinifySynthetic with crlf 0, so its throughput can be set
    // directly beside the minifier's.
    const std::string& text = Synthetic(false);
    std::vector<char> buffer(kChunk);
    for (auto _ : state) {
        for (std::size_t i = 0; i < text.size(); i += kChunk) {
            std::memcpy(buffer.data(), text.data() + i, std::min(kChunk, text.size() - i));
            // Forces each copy to count as observable, so the copy loop cannot be dropped.
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemoryCopy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
