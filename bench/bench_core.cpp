// Throughput of the charset file and the C source writer on large charsets.
// Each benchmark runs over 1,000 to 1,000,000 entries and reports its fitted
// complexity, which should come out as O(N).

#include "CSourceWriter.h"
#include "CharsetFile.h"
#include "CharsetUnit.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace vexil;

// The same count gives the same charset in every run, so timings are comparable. Codes are the
// index cut to 8 bits, so from entry 256 on they repeat, starting again at 0.
Charset MakeCharset(std::int64_t count)
{
    Charset charset;
    charset.reserve(static_cast<std::size_t>(count));
    std::uint32_t state = 12345;
    for (std::int64_t i = 0; i < count; ++i) {
        // The unsigned product wraps at 32 bits by design. The word is the upper half because the
        // low bits of such a generator repeat quickly: the first state is 3554416254, which gives
        // the word 0xD3DC. Words can therefore have bits 14 and 15 set.
        state = state * 1103515245u + 12345u;
        charset.append({ static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(state >> 16) });
    }
    return charset;
}

// Only builds the path and creates nothing. The process id keeps two runs at the same time out of
// each other's files.
std::filesystem::path TempFile(const char* name)
{
    return std::filesystem::temp_directory_path()
        / (std::string("vexil-bench-") + std::to_string(::getpid()) + "-" + name);
}

// The charset is built before the timed loop, so just the formatting is measured, including
// allocating and freeing the text.
void BM_FormatCharsetFile(benchmark::State& state)
{
    const Charset charset = MakeCharset(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = FormatCharsetFile(charset);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetComplexityN(state.range(0));
}

void BM_ParseCharsetFile(benchmark::State& state)
{
    const std::string text = FormatCharsetFile(MakeCharset(state.range(0)));
    Charset charset;
    for (auto _ : state) {
        ParseCharsetFile(text, charset);
        benchmark::DoNotOptimize(charset.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}

void BM_WriteCSource(benchmark::State& state)
{
    const Charset charset = MakeCharset(state.range(0));
    CSourceSettings settings;
    // A fixed date line keeps the output the same from run to run.
    settings.dateLine = "15.03.2010 16:41:07";
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = WriteCSource(charset, settings);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetComplexityN(state.range(0));
}

void BM_WriteCharsetFile(benchmark::State& state)
{
    Charset charset = MakeCharset(state.range(0));
    const auto path = TempFile("write.chs");
    for (auto _ : state)
        WriteCharsetFile(path, charset);
    // The size is read from the file itself, so this has to come before the removal: file_size
    // throws for a missing file.
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(path);
}

void BM_ReadCharsetFile(benchmark::State& state)
{
    const auto path = TempFile("read.chs");
    {
        // The scope frees the source charset before timing starts; only the file is needed from
        // here on.
        Charset source = MakeCharset(state.range(0));
        WriteCharsetFile(path, source);
    }
    Charset charset;
    for (auto _ : state) {
        ReadCharsetFile(path, charset);
        benchmark::DoNotOptimize(charset.size());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(path);
}

// Gives the sizes 1000, 10000, 100000 and 1000000. The multiplier must be set before Range, which
// uses it to fill in the steps. The fit takes its N from the SetComplexityN call in each
// benchmark.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
    b->Complexity(benchmark::oN);
}

} // namespace

BENCHMARK(BM_FormatCharsetFile)->Apply(Sizes);
BENCHMARK(BM_ParseCharsetFile)->Apply(Sizes);
BENCHMARK(BM_WriteCSource)->Apply(Sizes);
BENCHMARK(BM_WriteCharsetFile)->Apply(Sizes);
BENCHMARK(BM_ReadCharsetFile)->Apply(Sizes);

BENCHMARK_MAIN();
