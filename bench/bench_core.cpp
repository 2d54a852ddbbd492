// Throughput of the charset file and the C source writer on large charsets.
// Each benchmark runs over 1,000 to 1,000,000 entries and reports its fitted
// complexity, which should come out as O(N). The table import reads a table of
// 65,536 entries whose segments are OR-ed names from a header.

#include "CharsetUnit.h"
#include "cimport/CTableImport.h"
#include "formats/CSourceWriter.h"
#include "formats/CharsetFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace vexil;

// Builds the test data from a fixed seed, so every run and every benchmark of the same size works
// on the same entries. The generator relies on unsigned arithmetic wrapping at 32 bits, and the
// word is taken from the upper half of its state: the first entry is code 0 with word 0xD3DC.
Charset MakeCharset(std::int64_t count)
{
    Charset charset;
    charset.reserve(static_cast<std::size_t>(count));
    std::uint32_t state = 12345;
    for (std::int64_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        // The casts are needed because braces refuse a narrowing conversion. Codes repeat after
        // 256 entries, so entry 256 has code 0 again.
        charset.append({ static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(state >> 16) });
    }
    return charset;
}

// The process id in the name keeps two benchmark processes running at once from writing over each
// other's files.
std::filesystem::path TempFile(const char* name)
{
    return std::filesystem::temp_directory_path()
        / (std::string("vexil-bench-") + std::to_string(::getpid()) + "-" + name);
}

void BM_FormatCharsetFile(benchmark::State& state)
{
    const Charset charset = MakeCharset(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The text is created and destroyed within the pass, so its allocation is part of the
        // measured time.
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
    // Declared outside the loop, so each pass after the first is handed the charset that the pass
    // before left behind.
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
    // The size is asked of the file itself, which exists only once the loop has written it, and
    // must be read before the file is removed.
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(path);
}

void BM_ReadCharsetFile(benchmark::State& state)
{
    const auto path = TempFile("read.chs");
    {
        // The block frees the source charset before the timed loop starts.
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

// A header of segment names, as driver libraries define them, and a table of
// (code, word) entries that ORs three to five of them in each word.
void BM_ImportOredNames(benchmark::State& state)
{
    const auto header = TempFile("segments.h");
    const auto table = TempFile("font.c");
    {
        // The stream's block ends before the import runs, which flushes and closes the file;
        // otherwise the import could read an incomplete header.
        std::ofstream out(header);
        out << "#ifndef SEGMENTS_H\n#define SEGMENTS_H\n";
        for (int bit = 0; bit < 7; ++bit)
            out << "#define SEG_" << bit << " (1u << " << bit << ")\n";
        // The upper seven names are typed constants and not macros, so the import has to resolve
        // both kinds.
        for (int bit = 7; bit < 14; ++bit)
            out << "static const uint16_t SEG14_" << bit << " = (1 << " << bit << ");\n";
        out << "#endif\n";
    }
    {
        std::ofstream out(table);
        out << "#include \"segments.h\"\nconst struct glyph font[] = {\n";
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            // Row 15 becomes { 0xf, SEG_1 | SEG14_8 | SEG_2 | SEG14_12 | (SEG_0 << 2) }, which is
            // 0x1106; a bit named twice changes nothing. Without the return to decimal, 13 would
            // be printed as d and give a name that the header lacks.
            out << "    { 0x" << std::hex << (i & 0xFF) << std::dec << ", SEG_" << i % 7
                << " | SEG14_" << 7 + i % 7 << " | SEG_" << (i / 7) % 7;
            if (i % 2)
                out << " | SEG14_" << 7 + (i / 3) % 7 << " | (SEG_0 << 2)";
            out << " },\n";
        }
        out << "};\n";
    }
    CTableSettings settings;
    settings.format = efByteArrayWithCode;
    // The header is handed over explicitly, as its file name carries the TempFile prefix and so
    // differs from the one in the table's #include.
    settings.includes = { header };
    for (auto _ : state) {
        const CTableImport result = ImportCTable(table, settings);
        benchmark::DoNotOptimize(result.charset.size());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(table)));
    std::filesystem::remove(header);
    std::filesystem::remove(table);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    // The multiplier has to be set before the range, which is expanded at once: 1,000, 10,000,
    // 100,000 and 1,000,000.
    b->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
    b->Complexity(benchmark::oN);
}

} // namespace

BENCHMARK(BM_FormatCharsetFile)->Apply(Sizes);
BENCHMARK(BM_ParseCharsetFile)->Apply(Sizes);
BENCHMARK(BM_WriteCSource)->Apply(Sizes);
BENCHMARK(BM_WriteCharsetFile)->Apply(Sizes);
BENCHMARK(BM_ReadCharsetFile)->Apply(Sizes);
// Runs at one size without Sizes, since a complexity cannot be fitted to a single point.
BENCHMARK(BM_ImportOredNames)->Arg(65536)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
