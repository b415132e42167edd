/*
 * Checks that the language table turns an abbreviation into a language id, with 0 for one it
 * lacks, and that the shared table counts its references.
 */
#include "text_services/language_table.h"

#include <gtest/gtest.h>

namespace qzdom {
namespace {

TEST(LanguageTable, FindsTheFirstRowOfAnAbbreviationInAnyCase) {
    const std::pair<const wchar_t*, LANGID> cases[] = {
        {L"ENU", 1033}, {L"enu", 1033}, {L"Afk", 1078}, {L"VIT", 1066}, {L"AZE", 2092},
        {L"UZB", 2115}, {L"en", 0},     {L"en-US", 0},  {L"ENUS", 0},   {L"", 0},
    };
    for (const auto& [abbreviation, expected] : cases) {
        EXPECT_EQ(CQZLanguageTable::Get().LangIdFromAbbreviation(abbreviation), expected) << abbreviation;
    }
    EXPECT_EQ(CQZLanguageTable::Get().Rows().size(), 136u);
}

TEST(LanguageTable, IsSharedAndComesBackAfterItsLastRelease) {
    // Get() adds no reference of its own: the count goes from 1 to 2 and down to 0, and the next
    // Get() answers a table that stands at 1 again.
    EXPECT_EQ(CQZLanguageTable::Get().AddRef(), 2u);
    EXPECT_EQ(CQZLanguageTable::Get().Release(), 1u);
    EXPECT_EQ(CQZLanguageTable::Get().Release(), 0u);
    EXPECT_EQ(CQZLanguageTable::Get().GetRefCount(), 1u);
}

}  // namespace
}  // namespace qzdom
