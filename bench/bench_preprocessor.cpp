// The C front end's lexer and preprocessor on a table of 1,000,000 entries of
// OR-ed segment names defined by #define, against reading the same bytes.

#include "cimport/Lexer.h"
#include "cimport/Preprocessor.h"
#include "file/FileAccess.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace vexil;
using namespace vexil::cimport;

// The table, written once: with names, or with the numbers they stand for.
const std::filesystem::path& Table(bool names)
{
    static const std::filesystem::path paths[2] = {
        std::filesystem::temp_directory_path() / "vexil_bench_pp_numbers.c",
        std::filesystem::temp_directory_path() / "vexil_bench_pp_names.c",
    };
    // Remembered per process only: the first use in each run writes the file anew, even if an
    // earlier run left one.
    static bool written[2] = { false, false };
    const std::filesystem::path& path = paths[names ? 1 : 0];
    if (!written[names ? 1 : 0]) {
        written[names ? 1 : 0] = true;
        std::ofstream out(path, std::ios::binary);
        static const char* const Segments[] = { "SEG_A", "SEG_B", "SEG_C", "SEG_D", "SEG_E",
            "SEG_F", "SEG_G1", "SEG_G2", "SEG_H", "SEG_J", "SEG_K", "SEG_L", "SEG_M", "SEG_N" };
        // Both files get these definitions, from SEG_A as 0x1 to SEG_N as 0x2000, so they differ
        // only in how the rows spell the values.
        for (int i = 0; i < 14; ++i)
            out << "#define " << Segments[i] << " 0x" << std::hex << (1 << i) << std::dec << "\n";
        out << "const unsigned short font[] = {\n";
        for (int entry = 0; entry < 1'000'000; ++entry) {
            out << "    ";
            bool first = true;
            for (int i = 0; i < 14; ++i) {
                // The wrapping product scatters the bits but depends on the entry alone, so both
                // files hold the same values. Every third segment is left out, which limits a row
                // to ten terms. Entry 1 gives SEG_A|SEG_E|SEG_G2|SEG_M|SEG_N, or
                // 0x1|0x10|0x80|0x1000|0x2000 in the other file.
                if (((entry * 2654435761u) >> i) & 1 && i % 3 != 2) {
                    if (!first)
                        out << "|";
                    first = false;
                    if (names)
                        out << Segments[i];
                    else
                        out << "0x" << std::hex << (1 << i) << std::dec;
                }
            }
            // Entry 0 has no bit set and still needs a value before its comma.
            if (first)
                out << "0";
            out << ", /* " << entry << " */\n";
        }
        out << "};\n";
    }
    return path;
}

// The baseline for the two benchmarks below: it opens the same file through the same reader in
// each pass, but only counts the bytes.
void BM_ReadBytes(benchmark::State& state)
{
    // The first call for a table writes it, so this has to stay ahead of the timed loop.
    const std::filesystem::path& path = Table(state.range(0) != 0);
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        FileReader reader(path);
        std::size_t total = 0;
        // A count of zero ends the loop, so the last, partly filled buffer is still added.
        while (const std::size_t count = reader.read(buffer.data(), buffer.size()))
            total += count;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(
        state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_Lex(benchmark::State& state)
{
    const std::filesystem::path& path = Table(state.range(0) != 0);
    for (auto _ : state) {
        FileReader reader(path);
        Lexer lexer(reader);
        std::size_t tokens = 0;
        Token token;
        // The first token is fetched before the test, and the End token is not counted.
        for (lexer.next(token); token.kind != TokenKind::End; lexer.next(token))
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(
        state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_Preprocess(benchmark::State& state)
{
    const std::filesystem::path& path = Table(state.range(0) != 0);
    for (auto _ : state) {
        FileReader reader(path);
        // Default settings are enough, because the table defines its names itself and includes no
        // header.
        Preprocessor preprocessor(reader, "font.c", path, {});
        std::size_t tokens = 0;
        Token token;
        for (preprocessor.next(token); token.kind != TokenKind::End; preprocessor.next(token))
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(
        state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

} // namespace

// Argument 1: OR-ed names; 0: the numbers they stand for, no macros used.
BENCHMARK(BM_ReadBytes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lex)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// Compare the two arguments by time as well as by throughput: the names make the file longer, so
// the bytes per second have a different base.
BENCHMARK(BM_Preprocess)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Defines main, so this source needs a program of its own, apart from other benchmarks that do the
// same.
BENCHMARK_MAIN();
