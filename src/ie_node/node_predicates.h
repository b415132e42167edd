#pragma once

// The small tests and changes of nodes, tags and texts that the IE node's concerns share.

#include <string_view>

#include "ie_node/ie_node.h"

namespace qzdom {

/// Shown when the parent is missing or no IE node.
HiddenState GetParentHiddenState(IQZDomNode& node) noexcept;
bool IsParentHidden(IQZDomNode& node) noexcept;
bool IsParentControl(IQZDomNode& node) noexcept;
bool IsParentControlOrItemContainer(IQZDomNode& node) noexcept;

/// Whether the subtree holds anything but empty containers.
bool HasNonContainerLeaf(IQZDomNode& node) noexcept;
/// A button, radio button or check box with nothing in it to present.
bool IsChoiceWithoutContent(IQZDomNode& node) noexcept;
bool HasLinkDescendant(IQZDomNode& node);
bool HasImageDescendant(IQZDomNode& node);
/// The grouped list view of Windows' own web applications, which takes the keyboard as an application does.
bool IsGroupedListView(CQZDomNodeIE& node);

/// The search ends at the first node that is no IE node.
CQZDomNodeIE* FindAriaAncestorOrSelf(IQZDomNode& node) noexcept;
/// The node of the document, or the top of a tree that has none.
CQZDomNodeIE& DocumentAround(CQZDomNodeIE& node) noexcept;
bool IsAfterInSourceOrder(IQZDomNode& node, IQZDomNode& other) noexcept;

void AppendPlaceholder(CQZDomNodeIE& node, std::wstring_view text);
/// Turns the line breaks of the whole subtree into soft ones.
void SoftenBreakFlags(IQZDomNode& node) noexcept;
void SoftenChildBreakFlags(IQZDomNode& node) noexcept;
/// Links do not nest: takes the link around this node, if there is one, out of service.
void InvalidateEnclosingLink(IQZDomNode& node) noexcept;

/// Sends the refresh requests of the nodes between this one and one of its ancestors on to that ancestor.
void RefreshContainersThrough(IQZDomNode& node, const IQZDomNode* ancestor) noexcept;
/// The same for the whole subtree below a node, as when the node hides it: a node below, rebuilt alone, would show.
void RefreshDescendantsThrough(IQZDomNode& node) noexcept;
/// Hides the node with its whole subtree, which then refreshes through it.
void HideSubtree(IQZDomNode& node) noexcept;

bool IsValueWidgetRole(RoleCode role) noexcept;
bool IsSpanListCellOrHeadingTag(std::wstring_view tag) noexcept;

bool EqualsIgnoringOuterWhitespace(std::wstring_view a, std::wstring_view b) noexcept;
/// Only the word's first occurrence counts. Without delimiters any occurrence is a whole word.
bool ContainsWholeWord(std::wstring_view text, std::wstring_view word, std::wstring_view delimiters) noexcept;

}  // namespace qzdom
