// The whole import of a C table (ImportCTable) of 100,000 and 1,000,000
// entries in three forms, each beside `cat FILE > /dev/null` of the same file
// run as a process: the counter x_cat is the import's time over cat's. The
// lexer alone and the preprocessor alone on the same files, for the record.
//
//   ored:  { 0x41, SEG_A | SEG_D | ... } rows, the names #defined in a header
//          given as --include gives it
//   pairs: { 0x41, 0x1234 } rows of a [N][2] table
//   plain: a flat byte table of code, high and low byte

#include "cimport/CTableImport.h"
#include "cimport/Lexer.h"
#include "cimport/Preprocessor.h"
#include "file/FileAccess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace vexil;
using namespace vexil::cimport;
using Clock = std::chrono::steady_clock;

enum Form { Ored, Pairs, Plain };
constexpr const char* FormNames[] = { "ored", "pairs", "plain" };
constexpr const char* Segments[]
    = { "A", "B", "C", "D", "E", "F", "G", "H", "J", "K", "M", "N", "P", "R" };

std::filesystem::path Folder()
{
    return std::filesystem::temp_directory_path() / "vexil_bench_import";
}

std::filesystem::path Header()
{
    return Folder() / "segs.h";
}

// The table, written once per run of the benchmark.
const std::filesystem::path& Table(Form form, int entries)
{
    static std::map<std::pair<int, int>, std::filesystem::path> written;
    auto& path = written[{ form, entries }];
    if (!path.empty())
        return path;
    std::filesystem::create_directories(Folder());
    if (!std::filesystem::exists(Header())) {
        std::ofstream header(Header(), std::ios::binary);
        char line[64];
        for (int i = 0; i < 14; ++i) {
            std::snprintf(line, sizeof line, "#define SEG_%s 0x%04X\n", Segments[i], 1 << i);
            header << line;
        }
    }
    path = Folder() / (std::string(FormNames[form]) + std::to_string(entries) + ".c");
    std::ofstream out(path, std::ios::binary);
    char line[128];
    std::uint32_t random = 1;
    const auto segment = [&] {
        random = random * 1103515245u + 12345u;
        return Segments[(random >> 16) % 14];
    };
    out << (form == Plain ? "const uint8_t font[] = {\n" : "const uint16_t font[][2] = {\n");
    for (int i = 0; i < entries; ++i) {
        if (form == Ored) {
            const char* a = segment();
            const char* b = segment();
            const char* c = segment();
            const char* d = segment();
            std::snprintf(line, sizeof line, "    { 0x%02X, SEG_%s | SEG_%s | SEG_%s | SEG_%s },\n",
                i % 256, a, b, c, d);
        } else if (form == Pairs) {
            std::snprintf(line, sizeof line, "    { 0x%02X, 0x%04X },\n", i % 256, (i * 7) % 16384);
        } else {
            std::snprintf(
                line, sizeof line, "    0x%02X, 0x%02X, 0x%02X,\n", i % 256, (i * 7) % 64, i % 251);
        }
        out << line;
    }
    out << "};\n";
    return path;
}

CTableSettings SettingsOf(Form form)
{
    CTableSettings settings;
    if (form == Ored)
        settings.includes.push_back(Header());
    return settings;
}

// Milliseconds of one `cat FILE > /dev/null`, the median of runs.
double CatMilliseconds(const std::filesystem::path& path, int runs = 9)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const std::string file = path.string();
        char* argv[] = { const_cast<char*>("cat"), const_cast<char*>(file.c_str()), nullptr };
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        posix_spawn_file_actions_destroy(&actions);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs body once per iteration and reports its time against cat's.
template <class Body>
void AgainstCat(benchmark::State& state, const std::filesystem::path& path, Body body)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        body();
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    const double cat = CatMilliseconds(path);
    state.counters["cat_ms"] = cat;
    state.counters["x_cat"] = total / static_cast<double>(state.iterations()) / cat;
    state.SetBytesProcessed(
        state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_Cat(benchmark::State& state)
{
    const auto& path = Table(Form(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CatMilliseconds(path, 1));
}

void BM_Import(benchmark::State& state)
{
    const Form form = Form(state.range(0));
    const auto& path = Table(form, static_cast<int>(state.range(1)));
    const CTableSettings settings = SettingsOf(form);
    AgainstCat(state, path, [&] {
        const CTableImport imported = ImportCTable(path, settings);
        benchmark::DoNotOptimize(imported.charset.size());
    });
}

void BM_Lex(benchmark::State& state)
{
    const auto& path = Table(Form(state.range(0)), static_cast<int>(state.range(1)));
    AgainstCat(state, path, [&] {
        FileReader reader(path);
        Lexer lexer(reader);
        std::size_t tokens = 0;
        Token token;
        for (lexer.next(token); token.kind != TokenKind::End; lexer.next(token))
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    });
}

void BM_Preprocess(benchmark::State& state)
{
    const Form form = Form(state.range(0));
    const auto& path = Table(form, static_cast<int>(state.range(1)));
    AgainstCat(state, path, [&] {
        FileReader reader(path);
        Preprocessor preprocessor(reader, "font.c", path, PreprocessorSettingsOf(SettingsOf(form)));
        std::size_t tokens = 0;
        Token token;
        for (preprocessor.next(token); token.kind != TokenKind::End; preprocessor.next(token))
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    });
}

// Arguments: the form (0 OR-ed names, 1 pairs, 2 plain numbers), the entries.
void Forms(benchmark::internal::Benchmark* b)
{
    for (int form = 0; form < 3; ++form)
        for (int entries : { 100'000, 1'000'000 })
            b->Args({ form, entries });
    b->ArgNames({ "form", "entries" })->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_Cat)->Apply(Forms);
BENCHMARK(BM_Import)->Apply(Forms);
BENCHMARK(BM_Lex)->Apply(Forms);
BENCHMARK(BM_Preprocess)->Apply(Forms);

BENCHMARK_MAIN();
