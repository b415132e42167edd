// What a search of the tree looks for.
#pragma once

#include <windows.h>

#include <cstddef>

#include "qzdom/node_flags.h"
#include "qzdom/role_code.h"

namespace qzdom {

/// The tests that a node must all pass. An excluded node never matches, nor does a hidden or suppressed one without
/// IncludeHidden. The Custom tests are hooks that no node of qzdom passes.
enum class NodeSearchFlags : uint32_t {
    None = 0,
    CustomValue = 0x1,
    CustomPair = 0x2,
    CustomString = 0x4,
    CustomNumber = 0x8,
    Text = 0x10,           ///< The node's own text contains the text.
    Name = 0x20,           ///< Exactly this name.
    Value = 0x40,          ///< Exactly this value.
    BaseRole = 0x80,       ///< Compares base roles; a menu button counts as a button.
    Role = 0x100,          ///< Compares raw roles.
    ControlState = 0x200,  ///< Exactly this stored control state.
    Tag = 0x400,           ///< This tag, in any case.
    AllCategories = 0x800,
    CustomText = 0x1000,
    CustomChar = 0x2000,
    Point = 0x4000,      ///< Not a container with children, and at this point.
    Attribute = 0x8000,  ///< The attribute has this value, in any case.
    Offset = 0x10000,    ///< Not a container with children, and at this offset.
    PointX = 0x20000,    ///< Like Point, for x alone.
    PointY = 0x40000,    ///< Like Point, for y alone.
    Rect = 0x80000,
    HasName = 0x100000,
    ChildCount = 0x200000,
    ColorHighlightable = 0x400000,
    HasAttributeValue = 0x800000,
    SkipStartRole = 0x1000000,  ///< Passes over subtrees with the role of the node that the search starts at.
    Available = 0x2000000,      ///< Not ControlState::Unavailable.
    NonEmptyText = 0x4000000,
    MsaaState = 0x8000000,      ///< Any of these STATE_SYSTEM_ bits.
    NoCategories = 0x10000000,  ///< None of the categories. Not tested beside AllCategories.
    IncludeHidden = 0x20000000,
    SkipRoleSubtrees = 0x40000000,  ///< Passes over subtrees with either of the skipped roles.
};
QZDOM_FLAG_SET(NodeSearchFlags);

/// Start from `NodeSearchCriteria criteria{}` and fill the fields of the flags you set, which are named beside each.
/// A string ends at its NUL, or else with its field.
struct NodeSearchCriteria {
    NodeSearchFlags flags;
    uint32_t customValue;         ///< CustomValue
    wchar_t customString[256];    ///< CustomString
    double customNumber;          ///< CustomNumber
    uint32_t customFirst;         ///< CustomPair
    uint32_t customSecond;        ///< CustomPair
    wchar_t text[256];            ///< Text
    BOOL caseSensitive;           ///< Text
    wchar_t name[255];            ///< Name
    wchar_t value[255];           ///< Value
    RoleCode role;                ///< BaseRole, Role. A search with SkipStartRole overwrites it.
    RoleCode roleMaximum;         ///< BaseRole, Role: unless None, the roles from role to this one match.
    uint32_t state;               ///< ControlState, MsaaState
    wchar_t tag[256];             ///< Tag
    CategoryFlags categories;     ///< AllCategories, NoCategories
    wchar_t customText[255];      ///< CustomText
    wchar_t customChar;           ///< CustomChar
    POINT point;                  ///< Point, PointX, PointY; in screen pixels.
    RECT rect;                    ///< Rect; in screen pixels.
    int32_t offset;               ///< Offset
    wchar_t attributeName[255];   ///< Attribute, HasAttributeValue
    wchar_t attributeValue[259];  ///< Attribute
    RoleCode skippedRoles[2];     ///< SkipRoleSubtrees; None skips nothing.
    int32_t childCount;           ///< ChildCount
    uint32_t reserved;
};

static_assert(sizeof(NodeSearchCriteria) == 4184);
static_assert(offsetof(NodeSearchCriteria, flags) == 0);
static_assert(offsetof(NodeSearchCriteria, customValue) == 4);
static_assert(offsetof(NodeSearchCriteria, customString) == 8);
static_assert(offsetof(NodeSearchCriteria, customNumber) == 520);
static_assert(offsetof(NodeSearchCriteria, customFirst) == 528);
static_assert(offsetof(NodeSearchCriteria, customSecond) == 532);
static_assert(offsetof(NodeSearchCriteria, text) == 536);
static_assert(offsetof(NodeSearchCriteria, caseSensitive) == 1048);
static_assert(offsetof(NodeSearchCriteria, name) == 1052);
static_assert(offsetof(NodeSearchCriteria, value) == 1562);
static_assert(offsetof(NodeSearchCriteria, role) == 2072);
static_assert(offsetof(NodeSearchCriteria, roleMaximum) == 2076);
static_assert(offsetof(NodeSearchCriteria, state) == 2080);
static_assert(offsetof(NodeSearchCriteria, tag) == 2084);
static_assert(offsetof(NodeSearchCriteria, categories) == 2596);
static_assert(offsetof(NodeSearchCriteria, customText) == 2600);
static_assert(offsetof(NodeSearchCriteria, customChar) == 3110);
static_assert(offsetof(NodeSearchCriteria, point) == 3112);
static_assert(offsetof(NodeSearchCriteria, rect) == 3120);
static_assert(offsetof(NodeSearchCriteria, offset) == 3136);
static_assert(offsetof(NodeSearchCriteria, attributeName) == 3140);
static_assert(offsetof(NodeSearchCriteria, attributeValue) == 3650);
static_assert(offsetof(NodeSearchCriteria, skippedRoles) == 4168);
static_assert(offsetof(NodeSearchCriteria, childCount) == 4176);
static_assert(offsetof(NodeSearchCriteria, reserved) == 4180);

/// As the maximum of a search: all matches.
inline constexpr uint32_t kUnlimitedMatches = 0xFFFFFFFF;

}  // namespace qzdom
