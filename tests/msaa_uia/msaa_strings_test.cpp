#include "msaa_uia/msaa_strings.h"

#include <gtest/gtest.h>

#include "platform/crc32.h"

namespace qzdom {
namespace {

TEST(MsaaStrings, DropsAcceleratorMarkersAndLeadingSpaces) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"&File", L"File"}, {L"R&&D", L"R&D"},   {L"Save & Exit", L"Save & Exit"},
        {L"Q&", L"Q&"},      {L"  &OK ", L"OK "}, {L"\tOK", L"\tOK"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(CleanAccessibleName(name), expected);
    }
}

TEST(MsaaStrings, ReadsPositionDescriptions) {
    const std::pair<const wchar_t*, std::vector<int32_t>> cases[] = {
        {L"L2 3 of 5", {2, 3, 5, -1}},
        {L" 3 OF about 10", {-1, 3, 10, -1}},
        {L"l1 9 of 4 with 2", {1, 9, 4, 2}},
        {L"L3 of 0", {3, -1, 0, -1}},
        {L"1of99999999999", {-1, 1, INT32_MAX, -1}},
        {L"L2 7 of 5", {}},
        {L"0 of 5", {}},
        {L"3 of many", {}},
        {L"L 2 3 of 5", {}},
        {L"L2, 3 of 5", {}},
        {L"Offer ends 3 May 2014", {}},
        {L"", {}},
    };
    for (const auto& [description, expected] : cases) {
        const auto place = ParsePositionDescription(description);
        const auto numbers = place ? std::vector{place->level, place->position, place->setSize, place->childItems}
                                   : std::vector<int32_t>();
        EXPECT_EQ(numbers, expected) << description;
    }
}

TEST(MsaaStrings, HashesWindowRoleAndNameOrAddress) {
    const auto window = reinterpret_cast<HWND>(0x1'0000'AB0C);
    const auto object = reinterpret_cast<void*>(0x2'00FE'0010);
    const std::wstring longText(300, L'x');
    EXPECT_EQ(IdentityHash(window, {43, L"ignored"}, L"OK", object), Crc32(L"ab0c2bOK"));
    EXPECT_EQ(IdentityHash(window, {}, L"", object), Crc32(L"ab0cfe0010"));
    EXPECT_EQ(IdentityHash(window, {0, longText}, longText, object), Crc32(L"ab0c" + std::wstring(79 + 254, L'x')));
}

}  // namespace
}  // namespace qzdom
