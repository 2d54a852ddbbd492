#include "CharsetUnit.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexil;

namespace {

Charset Make(const std::vector<TCharEntry>& entries)
{
    Charset charset;
    for (const TCharEntry& e : entries)
        charset.append(e);
    return charset;
}

} // namespace

TEST(Charset, KeepsDuplicateCodesInAppendOrder)
{
    Charset charset = Make({ { 0x41, 0x0001 }, { 0x41, 0x0002 } });
    ASSERT_EQ(charset.size(), 2u);
    EXPECT_EQ(charset[0], (TCharEntry { 0x41, 0x0001 }));
    EXPECT_EQ(charset[1], (TCharEntry { 0x41, 0x0002 }));
    EXPECT_FALSE(charset.charsetChanged()) << "list operations leave the flag alone";
}

TEST(Charset, MovesExchangeNeighboursAndKeepTheFlag)
{
    const TCharEntry a { 1, 0x1 }, b { 2, 0x2 }, c { 3, 0x3 };
    for (bool flag : { false, true }) {
        Charset charset = Make({ a, b, c });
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
    Charset charset = Make({ { 1, 0x1 }, { 2, 0x2 }, { 3, 0x3 } });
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

    charset = Make({ { 1, 0x1 }, { 2, 0x2 } });
    charset.setCharsetChanged(true);
    ClearCharset(charset);
    EXPECT_TRUE(charset.empty());
    EXPECT_TRUE(charset.charsetChanged());
}
