#include "CharsetUnit.h"
#include "Errors.h"
#include "TestCharset.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

} // namespace

TEST(Charset, KeepsDuplicateCodesInAppendOrder)
{
    Charset charset = MakeCharset({ { 0x41, 0x0001 }, { 0x41, 0x0002 } });
    ASSERT_EQ(charset.size(), 2u);
    EXPECT_EQ(charset[0], (TCharEntry { 0x41, 0x0001 }));
    EXPECT_EQ(charset[1], (TCharEntry { 0x41, 0x0002 }));
    EXPECT_FALSE(charset.charsetChanged()) << "list operations leave the flag alone";
}

TEST(Charset, MovesExchangeNeighboursAndKeepTheFlag)
{
    const TCharEntry a { 1, 0x1 }, b { 2, 0x2 }, c { 3, 0x3 };
    for (bool flag : { false, true }) {
        Charset charset = MakeCharset({ a, b, c });
        charset.setCharsetChanged(flag);
        charset.moveDown(0);
        EXPECT_EQ(charset.entries(), (std::vector<TCharEntry> { b, a, c }));
        charset.moveUp(2);
        EXPECT_EQ(charset.entries(), (std::vector<TCharEntry> { b, c, a }));
        charset.moveUp(1);
        EXPECT_EQ(charset.entries(), (std::vector<TCharEntry> { c, b, a }));
        EXPECT_EQ(charset.charsetChanged(), flag);
    }
}

TEST(Charset, OverwriteAndRemoveClosesTheGap)
{
    Charset charset = MakeCharset({ { 1, 0x1 }, { 2, 0x2 }, { 3, 0x3 } });
    charset.overwrite(1, { 0x20, 0xC000 });
    charset.remove(0);
    EXPECT_EQ(charset.entries(), (std::vector<TCharEntry> { { 0x20, 0xC000 }, { 3, 0x3 } }));
    charset.remove(1);
    charset.remove(0);
    EXPECT_TRUE(charset.empty());
}

TEST(Charset, ClearCharsetLeavesTheFlagToTheCaller)
{
    Charset charset;
    ClearCharset(charset); // empty list: nothing happens
    EXPECT_TRUE(charset.empty());

    charset = MakeCharset({ { 1, 0x1 }, { 2, 0x2 } });
    charset.setCharsetChanged(true);
    ClearCharset(charset);
    EXPECT_TRUE(charset.empty());
    EXPECT_TRUE(charset.charsetChanged());
}

// Past the limit an entry is refused with the message the user sees, and the
// entries stay as they were; a removal makes room again.
TEST(Charset, AppendStopsAtTheLimit)
{
    Charset charset;
    // Capped at the limit, so even this reserves no more than the limit needs.
    charset.reserve(std::numeric_limits<std::size_t>::max());
    for (std::size_t i = 0; i < Charset::MaxEntries; ++i)
        charset.append({ static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(i) });
    ASSERT_EQ(charset.size(), std::size_t { 16777216 });
    const TCharEntry last = charset[Charset::MaxEntries - 1];

    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            charset.append({ 0x41, 0x0001 });
            ADD_FAILURE() << "appended past the limit";
        } catch (const VexilError& error) {
            EXPECT_EQ(
                std::string(error.what()), "Too many entries: a charset holds at most 16777216");
        }
        EXPECT_EQ(charset.size(), Charset::MaxEntries);
        EXPECT_EQ(charset[Charset::MaxEntries - 1], last);
    }

    charset.remove(0);
    charset.append({ 0x41, 0x0001 });
    EXPECT_EQ(charset[Charset::MaxEntries - 1], (TCharEntry { 0x41, 0x0001 }));
}
