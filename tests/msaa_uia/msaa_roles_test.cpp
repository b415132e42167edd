#include "msaa_uia/msaa_roles.h"

#include <gtest/gtest.h>
#include <oleacc.h>

namespace qzdom {
namespace {

constexpr uint32_t kFocusable = STATE_SYSTEM_FOCUSABLE;
constexpr uint32_t kLinked = STATE_SYSTEM_LINKED;
constexpr uint32_t kReadOnly = STATE_SYSTEM_READONLY;

TEST(MsaaRoles, RoleCategoriesAndBehaviourFollowTheStateAndTheRoleString) {
    const struct {
        MsaaKind kind;
        RoleCode role;
        uint32_t categories;
        uint32_t behaviour;
    } cases[] = {
        {{ROLE_SYSTEM_TITLEBAR}, RoleCode::None, 0x1, 0x3},
        {{ROLE_SYSTEM_ROWHEADER}, RoleCode::RowHeader, 0x404, 0x103},
        {{1055}, RoleCode::Menu, 0x1, 0xC0},
        {{65}, RoleCode::None, 0x1, 0},
        {{0xFFFFFFFF}, RoleCode::None, 0x1, 0},
        {{ROLE_SYSTEM_LINK, L"", kLinked | STATE_SYSTEM_SELECTABLE}, RoleCode::Link, 0x80, 0x3},
        {{ROLE_SYSTEM_LINK, L"", STATE_SYSTEM_SELECTABLE}, RoleCode::Text, 0x40000, 0x3},
        {{ROLE_SYSTEM_LINK}, RoleCode::Text, 0, 0x3},
        {{ROLE_SYSTEM_LIST, L"", kFocusable}, RoleCode::ListBox, 0x81000, 0x103},
        {{ROLE_SYSTEM_LIST}, RoleCode::ListBox, 0x8, 0x103},
        {{ROLE_SYSTEM_LISTITEM, L"", kFocusable}, RoleCode::Option, 0x1000, 0x3},
        {{ROLE_SYSTEM_LISTITEM}, RoleCode::Option, 0x10, 0x3},
        {{ROLE_SYSTEM_TEXT, L"", kLinked | kFocusable}, RoleCode::Text, 0x80, 0},
        {{ROLE_SYSTEM_TEXT, L"", kReadOnly | kFocusable}, RoleCode::ReadOnlyEdit, 0x1000, 0x3},
        {{ROLE_SYSTEM_TEXT, L"", kReadOnly}, RoleCode::Text, 0x1, 0},
        {{ROLE_SYSTEM_TEXT, L"", STATE_SYSTEM_PROTECTED}, RoleCode::None, 0x1, 0},
        {{ROLE_SYSTEM_TEXT, L"", STATE_SYSTEM_PROTECTED | kFocusable}, RoleCode::PasswordEdit, 0x1000, 0x3},
        {{ROLE_SYSTEM_TEXT, L"", STATE_SYSTEM_FOCUSED}, RoleCode::Edit, 0x1, 0},
        {{0, L"H"}, RoleCode::Heading1, 0x40, 0x106},
        {{0, L"h6x"}, RoleCode::Heading6, 0x40, 0x106},
        {{0, L"h7"}, RoleCode::None, 0x40, 0x106},
        {{0, L"hr"}, RoleCode::None, 0x1, 0},
        {{0, L"IFRAME"}, RoleCode::Frame, 0x1, 0},
        {{0, L"Form"}, RoleCode::None, 0x2000, 0},
        {{ROLE_SYSTEM_ROW, L"tbody"}, RoleCode::None, 0x1, 0x103},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        EXPECT_EQ(RoleCodeOf(test.kind), test.role);
        EXPECT_EQ(ToNumber(CategoriesOf(test.kind)), test.categories);
        EXPECT_EQ(ToNumber(BehaviourOf(test.kind, {}, false)), test.behaviour);
    }
}

TEST(MsaaRoles, TheBreakOptionSparesTheTextOfLinksAndListItems) {
    EXPECT_EQ(ToNumber(BehaviourOf({ROLE_SYSTEM_STATICTEXT}, CategoryFlags::ListItem, true)), 0xC3u);
    EXPECT_EQ(ToNumber(BehaviourOf({ROLE_SYSTEM_TEXT}, {}, true)), 0x3u);
    EXPECT_EQ(ToNumber(BehaviourOf({ROLE_SYSTEM_TEXT}, CategoryFlags::ListItem, true)), 0u);
    EXPECT_EQ(ToNumber(BehaviourOf({ROLE_SYSTEM_TEXT, L"", kLinked}, {}, true)), 0u);
}

TEST(MsaaRoles, ControlStatesDependOnTheRole) {
    const std::pair<MsaaKind, uint32_t> cases[] = {
        {{ROLE_SYSTEM_PANE, L"", 0xFFFFFFFF}, 0x5909},
        {{ROLE_SYSTEM_CHECKBUTTON, L"", STATE_SYSTEM_CHECKED}, 0x1},
        {{ROLE_SYSTEM_RADIOBUTTON, L"", STATE_SYSTEM_MIXED}, 0x2},
        {{ROLE_SYSTEM_PUSHBUTTON, L"", STATE_SYSTEM_PRESSED | STATE_SYSTEM_TRAVERSED}, 0x20},
        {{1066, L"", STATE_SYSTEM_PRESSED | STATE_SYSTEM_EXPANDED}, 0x820},
        {{ROLE_SYSTEM_LINK, L"", STATE_SYSTEM_TRAVERSED}, 0x4000},
    };
    for (const auto& [kind, expected] : cases) {
        EXPECT_EQ(ToNumber(ControlStateOf(kind)), expected) << kind.role;
    }
}

}  // namespace
}  // namespace qzdom
