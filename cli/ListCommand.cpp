// "vexilpad-cli list": one line per entry, index, code and segment word.

#include "CommandTable.h"

#include "SegmentsUnit.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace vexil;

int RunList(const CommandRun& run)
{
    StandardOutput& out = run.out;
    Charset charset;
    const auto error = ReadInput(OneInput(run.args), charset);

    // Each code's text once rather than once per entry, in slots of a fixed
    // size so that copying one is a single move; lines are put together in a
    // buffer that is written out in large pieces and reused.
    struct CodeText {
        std::array<char, 16> bytes {};
        std::size_t size = 0;
    };
    std::array<CodeText, 256> codeTexts;
    for (std::size_t code = 0; code < codeTexts.size(); ++code) {
        const std::string text = CodeCellText(static_cast<std::uint8_t>(code)) + '\t';
        assert(text.size() <= codeTexts[code].bytes.size());
        std::copy(text.begin(), text.end(), codeTexts[code].bytes.begin());
        codeTexts[code].size = text.size();
    }
    constexpr std::size_t FlushSize = 1 << 16;
    constexpr std::size_t LongestLine = 24 + 4 + 1 + 16 + 8;
    std::string lines(FlushSize + LongestLine, '\0');
    char* const begin = lines.data();
    char* at = begin;
    // Indexes from 10000 on are the text of i / 10000, converted once for every
    // 10000 entries, and four digits from a table.
    std::vector<std::array<char, 4>> fourDigits(10000);
    for (std::size_t n = 0; n < fourDigits.size(); ++n) {
        fourDigits[n] = { static_cast<char>('0' + n / 1000), static_cast<char>('0' + n / 100 % 10),
            static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10) };
    }
    char high[24] = {};
    std::size_t highDigits = 0;
    std::size_t low = 0;
    for (std::size_t i = 0; i < charset.size(); ++i) {
        // Each copy stays within LongestLine of the line's start, which is
        // before FlushSize: within capacity() ASan would not see it otherwise.
        [[maybe_unused]] const auto fits = [lineStart = at](const char* to, std::size_t size) {
            return to + size <= lineStart + LongestLine;
        };
        assert(at < begin + FlushSize);
        if (low == fourDigits.size()) {
            low = 0;
            highDigits
                = static_cast<std::size_t>(std::to_chars(high, high + 20, i / 10000).ptr - high);
        }
        if (highDigits > 0) {
            assert(fits(at, sizeof high) && fits(at + highDigits, 4));
            std::memcpy(at, high, sizeof high);
            at += highDigits;
            std::memcpy(at, fourDigits[low].data(), 4);
            at += 4;
        } else {
            assert(fits(at, 20));
            at = std::to_chars(at, at + 20, i).ptr;
        }
        ++low;
        *at++ = '\t';
        const CodeText& code = codeTexts[charset[i].Code];
        assert(fits(at, code.bytes.size()) && fits(at + code.size, 8));
        std::memcpy(at, code.bytes.data(), code.bytes.size());
        at += code.size;
        const SegmentWord word = charset[i].Data;
        const auto& wordHigh = HexPairs[word >> 8 & 0xFF];
        const auto& wordLow = HexPairs[word & 0xFF];
        const char data[8] = { '0', 'x', wordHigh[0], wordHigh[1], wordLow[0], wordLow[1], '\n' };
        std::memcpy(at, data, sizeof data);
        at += 7;
        if (static_cast<std::size_t>(at - begin) >= FlushSize) {
            out.write(std::string_view(begin, static_cast<std::size_t>(at - begin)));
            at = begin;
        }
    }
    out.write(std::string_view(begin, static_cast<std::size_t>(at - begin)));
    out.finish();
    // The entries before a fault are printed, then the fault.
    if (error)
        throw *error;
    return 0;
}
