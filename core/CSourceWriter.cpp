/*
 * Builds the C source of a charset as one string: a comment heading, then one array, or a code and
 * a data array, with the caller's own code before and after. WriteCSource chooses the heading, the
 * declaration and the columns by layout, and passes each entry's segment word through the mapper
 * to the Writer, which sets the byte order and the line ends. The date line arrives finished in
 * the settings; the last two functions compose such lines.
 */
#include "CSourceWriter.h"

#include "LargeBuffer.h"
#include "Utilities.h"

#include <chrono>
#include <cstdio>

namespace vexil {

namespace {

    // String views: the writer appends them a million times, without strlen.
    using namespace std::string_view_literals;

    constexpr std::string_view Rule = "// ---------------------------------";

    class Writer {
    public:
        explicit Writer(std::size_t expected)
        {
            // The size is an estimate, and the string still grows when the text is longer. The
            // reserve has to come first, because PreferHugePages is given the address and capacity
            // of the buffer that the text will fill.
            m_text.reserve(expected);
            PreferHugePages(m_text.data(), m_text.capacity());
        }

        void line(std::string_view text = {})
        {
            m_text += text;
            m_text += "\r\n"sv;
        }
        std::string& text() { return m_text; }

        // A code text as typed, its own lines ended by CR LF, and one CR LF after it.
        void codeText(std::string_view code)
        {
            for (std::size_t i = 0; i < code.size(); ++i) {
                // Only a line feed without a carriage return before it gets one, so text that
                // already has CR LF is not doubled. An empty code text still yields one blank
                // line.
                if (code[i] == '\n' && (i == 0 || code[i - 1] != '\r'))
                    m_text += '\r';
                m_text += code[i];
            }
            m_text += "\r\n"sv;
        }

        void byte(std::uint8_t value)
        {
            m_text += "0x"sv;
            AppendHex(m_text, value, 2);
        }

        // The pair of data bytes in the chosen order; "0x" before each, or one "0x"
        // for a 16-bit value.
        void word(std::uint16_t mapped, bool highFirst, bool asOneValue)
        {
            // For 0x1234 with the high byte first this writes 0x12, 0x34 or 0x1234; with the low
            // byte first, 0x34, 0x12 or 0x3412. As one value, the order therefore changes the
            // number itself.
            const std::uint8_t high = static_cast<std::uint8_t>(mapped >> 8);
            const std::uint8_t low = static_cast<std::uint8_t>(mapped & 0xFF);
            const std::uint8_t first = highFirst ? high : low;
            const std::uint8_t second = highFirst ? low : high;
            byte(first);
            if (asOneValue) {
                AppendHex(m_text, second, 2);
            } else {
                m_text += ", "sv;
                byte(second);
            }
        }

        void endEntry(bool last, bool comment, std::uint8_t code)
        {
            // The last entry gets a space in place of the comma, so the comments stay in one
            // column.
            m_text += last ? ' ' : ',';
            // The character goes into the comment as it is; a line feed there would end the
            // comment and leave the closing quote as code.
            if (comment && IsPrintableChar(code)) {
                m_text += "          // '"sv;
                m_text += static_cast<char>(code);
                m_text += '\'';
            }
            m_text += "\r\n"sv;
        }

    private:
        std::string m_text;
    };

} // namespace

std::string WriteCSource(const Charset& charset, const CSourceSettings& settings)
{
    const auto& entries = charset.entries();
    const bool highFirst = settings.highByteFirst;
    const std::string& name = settings.arrayName;
    // The caller's code counts twice because the code-and-data layout writes it around both
    // arrays. That layout also has two lines per entry, hence its larger share.
    Writer out(400 + 2 * settings.precedingCode.size() + 2 * settings.succeedingCode.size()
        + entries.size() * (settings.format == efCodeAndDataArrays ? 48 : 36));

    out.line(Rule);
    out.line("// Exported charset from \"Vexilpad\"");
    out.line(Rule);
    out.line("// " + settings.dateLine);
    out.line();
    out.line();
    out.line();

    const char* order = highFirst ? "high-byte, data low-byte" : "low-byte, data high-byte";
    const char* wordOrder = highFirst ? "//   16 bit values with high-byte first"
                                      : "//   16 bit values with low-byte first";
    switch (settings.format) {
    case efByteArray:
        out.line("// Format:");
        out.line(std::string("//   data ") + order);
        break;
    case efByteArrayWithCode:
        out.line("// Format:");
        out.line(std::string("//   code, data ") + order);
        break;
    case efWordArray:
        out.line("// Format:");
        out.line(wordOrder);
        break;
    case efCodeAndDataArrays:
        // The format of the words is told further down, above the data array that holds them.
        out.line("// Code part of charset '" + name + "'");
        break;
    }

    out.codeText(settings.precedingCode);
    switch (settings.format) {
    case efByteArray:
    case efByteArrayWithCode:
        out.line("const unsigned char " + name + "[] =");
        break;
    case efWordArray:
        out.line("const unsigned int " + name + "[] =");
        break;
    case efCodeAndDataArrays:
        out.line("const unsigned char " + name + "_code[] =");
        break;
    }
    // Built once from the assignment; the loop below and the one for the data array share it.
    const SegmentWordMapper map(settings.assignment);
    out.line("{");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TCharEntry& entry = entries[i];
        const bool last = i + 1 == entries.size();
        const std::uint16_t mapped = map(entry.Data);
        out.text() += "    "sv;
        switch (settings.format) {
        case efByteArray:
            out.word(mapped, highFirst, false);
            out.endEntry(last, false, entry.Code);
            break;
        case efByteArrayWithCode:
            out.byte(entry.Code);
            out.text() += ", "sv;
            out.word(mapped, highFirst, false);
            out.endEntry(last, true, entry.Code);
            break;
        case efWordArray:
            out.word(mapped, highFirst, true);
            out.endEntry(last, false, entry.Code);
            break;
        case efCodeAndDataArrays:
            out.byte(entry.Code);
            out.endEntry(last, true, entry.Code);
            break;
        }
    }
    out.line("};");
    out.codeText(settings.succeedingCode);

    if (settings.format == efCodeAndDataArrays) {
        out.line();
        out.line();
        out.line("// Data part of charset '" + name + "'");
        out.line("// Format:");
        out.line(wordOrder);
        out.codeText(settings.precedingCode);
        out.line("const unsigned int " + name + "_data[] =");
        out.line("{");
        // The same entries in the same order as in the code array, so one index finds a
        // character's code and its data. The comment repeats the character, since the line holds
        // no code.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TCharEntry& entry = entries[i];
            out.text() += "    "sv;
            out.word(map(entry.Data), highFirst, true);
            out.endEntry(i + 1 == entries.size(), true, entry.Code);
        }
        out.line("};");
        out.codeText(settings.succeedingCode);
    }

    out.line();
    out.line();
    out.line();
    // text() returns a reference, so without the move the whole string would be copied. The writer
    // is not used after this.
    return std::move(out.text());
}

std::string MakeDateLine(const std::string& date, const std::string& time, bool midnight)
{
    return midnight ? date : date + " " + time;
}

std::string UtcDateLine(std::int64_t secondsSince1970)
{
    using namespace std::chrono;
    static constexpr const char* Months[12]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const sys_seconds moment { seconds { secondsSince1970 } };
    // floor rounds towards the past, also before 1970: -1 falls on 31 Dec 1969 with 23:59:59 left
    // over. Rounding towards zero would give 1 Jan 1970 and a negative time of day.
    const sys_days day = floor<days>(moment);
    const year_month_day date { day };
    const hh_mm_ss clock { moment - day };

    char dateText[32];
    std::snprintf(dateText, sizeof dateText, "%u %s %04d", static_cast<unsigned>(date.day()),
        Months[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()));
    char timeText[32];
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d UTC",
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()));
    // 0 gives "1 Jan 1970" alone, and 3661 gives "1 Jan 1970 01:01:01 UTC".
    return MakeDateLine(dateText, timeText, moment == day);
}

} // namespace vexil
