// The flag sets of a node.
#pragma once

#include <cstdint>

#include "qzdom/flag_set.h"

namespace qzdom {

/// How a node is set apart from its neighbours when text is laid out.
enum class RoleFlags : uint32_t {
    None = 0,
    BreakBefore = 0x1,
    BreakAfter = 0x2,
    BlankLineBefore = 0x4,
    BlankLineAfter = 0x8,
    CellBefore = 0x10,
    CellAfter = 0x20,
    SoftBreakBefore = 0x40,
    SoftBreakAfter = 0x80,
    Container = 0x100,   ///< The node can have children.
    Reserved = 0x400,    ///< Only a host sets it.
    ListMarker = 0x800,  ///< The number or bullet of a list item.
};
QZDOM_FLAG_SET(RoleFlags);

/// What a node is, or lies within: descendants inherit these.
enum class CategoryFlags : uint32_t {
    None = 0,
    Text = 0x1,
    Table = 0x2,
    Cell = 0x4,
    List = 0x8,
    ListItem = 0x10,
    Heading = 0x40,
    Link = 0x80,
    Reserved = 0x100,  ///< Carried by OBJECT and EMBED elements.
    HeaderCell = 0x400,
    Control = 0x1000,
    Form = 0x2000,
    Frame = 0x4000,
    Graphic = 0x10000,
    StaticText = 0x20000,
    Anchor = 0x40000,
    ItemContainer = 0x80000,
    MultiLineText = 0x200000,
    EditableText = 0x400000,
    Application = 0x800000,
    TreeView = 0x2000000,
    MenuBar = 0x4000000,
    ToolBar = 0x8000000,
    Description = 0x10000000,  ///< The DESC of a drawing, whose text is kept although it lies in a graphic.
    Grid = 0x20000000,
    HiddenLinkText = 0x40000000,  ///< A hidden element inside a link that repeats the link's text.
    Landmark = 0x80000000,
};
QZDOM_FLAG_SET(CategoryFlags);

/// Further categories, inherited like CategoryFlags.
enum class ExtraCategoryFlags : uint32_t {
    None = 0,
    TabItem = 0x1,
};
QZDOM_FLAG_SET(ExtraCategoryFlags);

/// Facts read from the attributes of a node and its ancestors.
enum class AttributeFlags : uint32_t {
    None = 0,
    Interactive = 0x1,
    HasOnClick = 0x2,
    HasOnMouseOver = 0x4,
    HasLongDesc = 0x8,
    HasContextHelp = 0x10,
    HasAlt = 0x20,
    HasId = 0x40,
    HasName = 0x80,
    HasTitle = 0x100,
    DesignMode = 0x400,
    GrabbedFalse = 0x800,
    GrabbedTrue = 0x1000,
    DropEffect = 0x2000,
    HasTabIndex = 0x4000,
    TabStop = 0x8000,  ///< The tab index is 0 or more.
    HasAriaLive = 0x10000,
    SortAscending = 0x200000,
    SortDescending = 0x400000,
    SortOther = 0x800000,
};
QZDOM_FLAG_SET(AttributeFlags);

/// The state of a control or link.
enum class ControlState : uint32_t {
    None = 0,
    Checked = 0x1,
    Unchecked = 0x2,  ///< A check box or radio button that is neither checked nor mixed.
    Unavailable = 0x8,
    HasSubmenu = 0x10,
    Pressed = 0x20,
    TabExpanded = 0x40,
    TabCollapsed = 0x80,
    Selected = 0x100,
    Expanded = 0x800,
    Collapsed = 0x1000,
    Visited = 0x4000,
    Mixed = 0x8000,
    Required = 0x20000,
    Invalid = 0x80000,
    HasPopup = 0x8000000,
    ApplicationMode = 0x10000000,
};
QZDOM_FLAG_SET(ControlState);

/// The relations that a node has to others.
enum class AriaRelationFlags : uint32_t {
    None = 0,
    ControlledBy = 0x1,
    ControllerFor = 0x2,
    DescribedBy = 0x4,
    DescriptionFor = 0x8,
    EmbeddedBy = 0x10,
    Embeds = 0x20,
    FlowsFrom = 0x40,
    FlowsTo = 0x80,
    LabelFor = 0x100,
    LabelledBy = 0x200,
    MemberOf = 0x400,
    NodeChildOf = 0x800,
    ParentWindowOf = 0x1000,
    PopupFor = 0x2000,
    SubwindowOf = 0x4000,
    Owns = 0x8000,
    ActiveDescendant = 0x10000,
    NodeParentOf = 0x20000,
};
QZDOM_FLAG_SET(AriaRelationFlags);

/// The style of a text.
enum class FontStyle : uint32_t {
    None = 0,
    StyleRead = 0x1,  ///< Set in every answer for a node that is not a graphic.
    Bold = 0x2,
    Italic = 0x4,
    Underline = 0x8,
    StrikeOut = 0x10,
    Graphic = 0x20,  ///< Set in place of StyleRead for a graphic.
    Superscript = 0x800,
    Subscript = 0x1000,
};
QZDOM_FLAG_SET(FontStyle);

}  // namespace qzdom
