#include "CIdentifier.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace vexil;

namespace {

struct NameCase {
    std::string_view name;
    bool identifier;
    bool keyword;
};

const NameCase NameCases[] = {
    { "charset", true, false },
    { "_x1", true, false },
    { "Seg14_Font", true, false },
    { "Int", true, false }, // keywords are in lower case
    { "class", true, false }, // C++ alone: C sources may use it
    { "", false, false },
    { "2x", false, false },
    { "a-b", false, false },
    { "a b", false, false },
    { "a\nb", false, false },
    { "f\xC3\xB6nt", false, false },
    { "$x", false, false },
    { "int", true, true },
    { "while", true, true },
    { "bool", true, true },
    { "nullptr", true, true },
    { "typeof_unqual", true, true },
    { "_Bool", true, true },
    { "_Thread_local", true, true },
};

} // namespace

TEST(CIdentifier, IdentifiersAndKeywords)
{
    for (const NameCase& c : NameCases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.name)));
        EXPECT_EQ(IsCIdentifier(c.name), c.identifier);
        EXPECT_EQ(IsCKeyword(c.name), c.keyword);
        EXPECT_EQ(IsCIdentifierNotKeyword(c.name), c.identifier && !c.keyword);
    }
    static_assert(IsCIdentifierNotKeyword("charset") && !IsCIdentifierNotKeyword("int"));
    // Every keyword is an identifier by its characters: the list holds no typing error.
    for (const std::string_view keyword : CKeywords)
        EXPECT_TRUE(IsCIdentifier(keyword)) << keyword;
}
