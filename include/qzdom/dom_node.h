// A node of the accessible tree.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qzdom/node_flags.h"
#include "qzdom/node_search.h"
#include "qzdom/role_code.h"

// commdlg.h would rename IQZDomNode::FindText. Its dialog function stays available as FindTextW.
#undef FindText

namespace qzdom {

struct IQZDomEventListener;
struct IQZDomNode;
struct IQZNodeFactory;

/// Nodes without references of their own.
using NodeList = std::vector<IQZDomNode*>;

enum class Sibling : uint32_t { First = 1, Last = 2, Next = 3, Previous = 4 };

/// What stands behind a node. No node of qzdom has the reserved kind.
enum class NodeSourceKind : uint32_t { Plain = 0, Msaa = 8, IE = 9, Reserved10 = 10 };

enum class TextAlignment : uint32_t { Unknown = 0, Left = 1, Right = 2, Center = 3, Justify = 4 };

/// Where ScrollToCharRange puts its target.
enum class ScrollMode : uint32_t {
    Bottom = 0,
    Top = 1,
    PageDownThenTop = 2,  ///< A range goes to the top after the window has scrolled down by a page.
    RangeToBottom = 3,    ///< A range goes to the bottom, a whole element to the top.
};

/// The operations of every node. Their order is the binary interface and never changes.
///
/// Ownership. Nodes are reference counted, and a parent holds a reference to each child. The caller owns one
/// reference to a node from the factory or from Clone. Every other node pointer is lent: it is good until the tree is
/// refreshed or released, unless the caller adds a reference. A returned string reference is good while the node lives
/// and that string is not changed. No interface id leads to IQZDomNode, and only qzdom implements it: an operation that
/// takes a node refuses any other object with its failure value.
///
/// Failure. Nothing throws. A null pointer argument gives E_INVALIDARG, a lack of memory E_OUTOFMEMORY; an operation
/// without an HRESULT answers null, FALSE or 0 instead, or does nothing. Where a node has no answer of its own for its
/// window, factory, listener, rectangle, language, font or default action, its parent answers.
///
/// Threads. A tree has no lock. Use it on the thread of the browser's document.
struct IQZDomNode : IUnknown {
    // The tree

    /// Builds the node's children from its content, once. A node of web content builds its whole subtree. An Active
    /// Accessibility node builds one level, here and in Refresh, and the host asks each child in turn.
    virtual HRESULT BuildChildren() noexcept = 0;
    virtual void RemoveAllChildren() noexcept = 0;
    /// The copy names the same parent without being its child. Once that parent is gone, a copy of web content has
    /// none, and any other copy may only be released.
    virtual IQZDomNode* Clone() noexcept = 0;
    /// Takes over one reference from the caller, and passes the listener and the inherited flags on to the child.
    virtual void AddChild(IQZDomNode* child) noexcept = 0;
    /// Takes over one reference when it succeeds. An index beyond the last child appends.
    virtual HRESULT InsertChild(IQZDomNode* child, int32_t index) noexcept = 0;
    /// Releases the child and leaves its parent pointer as it is, for a caller who moves it elsewhere.
    virtual void RemoveChildAt(uint64_t index) noexcept = 0;
    /// Adds a plain node, which has no content behind it, and lends it.
    virtual IQZDomNode* AppendNewChild(RoleCode role, const std::wstring& tag, const std::wstring& text) noexcept = 0;
    /// Null for an index below 0 or above the child count.
    virtual IQZDomNode* InsertNewChild(RoleCode role, const std::wstring& tag, const std::wstring& text,
                                       int32_t index) noexcept = 0;
    virtual uint64_t GetChildCount() noexcept = 0;
    virtual IQZDomNode* GetChild(uint64_t index) noexcept = 0;
    /// -1 for a node that is nobody's child.
    virtual int32_t GetIndexInParent() noexcept = 0;
    virtual IQZDomNode* GetParent() noexcept = 0;
    virtual HRESULT SetParent(IQZDomNode* parent) noexcept = 0;
    virtual IQZDomNode* GetSibling(Sibling which) noexcept = 0;
    virtual IQZDomNode* GetRoot() noexcept = 0;
    /// Whether the subtree has pending changes; see RefreshDirty.
    virtual bool IsDirty() noexcept = 0;
    virtual void SetDirty(bool dirty) noexcept = 0;
    /// The parent of the nearest window above the node's that another thread owns, or null.
    virtual HWND GetHostWindow() noexcept = 0;
    virtual NodeSourceKind GetNodeSourceKind() noexcept = 0;

    // Attributes. Names are compared exactly and ordered by their UTF-16 code units; a missing one reads as empty.

    /// FALSE for a name that is not made of letters, digits and "_-.:".
    virtual BOOL SetAttribute(const std::wstring& name, const std::wstring& value) noexcept = 0;
    virtual HRESULT GetAttributeCount(uint32_t* count) noexcept = 0;
    virtual HRESULT GetAttributeAt(uint32_t index, std::wstring& name, std::wstring& value, BOOL* found) noexcept = 0;
    virtual const std::wstring& GetAttributeValue(const wchar_t* name) noexcept = 0;
    virtual const std::wstring& GetAttributeValueAt(uint64_t index) noexcept = 0;
    /// Leaves the value as it is when the attribute is missing.
    virtual HRESULT GetAttribute(std::wstring name, std::wstring& value, BOOL* found) noexcept = 0;
    virtual const std::wstring& GetAttributeNameAt(uint64_t index) noexcept = 0;
    virtual BOOL HasAttribute(const wchar_t* name) noexcept = 0;

    // Searches, depth first

    virtual IQZDomNode* FindByElementKey(uint32_t key) noexcept = 0;
    virtual IQZDomNode* FindByUserData(uint64_t data) noexcept = 0;
    virtual IQZDomNode* FindByAccessibleIds(HWND window, int32_t objectId, int32_t childId) noexcept = 0;
    /// Appends at most max matches to out; without out it counts them all. The node itself is not tested.
    virtual HRESULT FindDescendants(NodeSearchCriteria* criteria, uint32_t max, uint32_t* count, NodeList* out,
                                    BOOL descendIntoMatches) noexcept = 0;
    /// The offset, which may be null, is that of MatchesCriteria.
    virtual IQZDomNode* FindAncestorOrSelf(NodeSearchCriteria* criteria, uint32_t* offset) noexcept = 0;
    /// The deepest node with the focus. For a focused ARIA widget that is its own first run of text, if it has one.
    virtual IQZDomNode* FindFocusedNode() noexcept = 0;

    // Style. Colours are 0x00RRGGBB.

    /// Adds to *style those bits of the mask that apply. The first answer is kept, whatever later masks ask for.
    virtual HRESULT GetFontStyle(uint64_t reserved, FontStyle mask, FontStyle* style) noexcept = 0;
    virtual HRESULT GetBackgroundColor(uint64_t reserved, uint32_t* color) noexcept = 0;
    virtual HRESULT GetTextColor(uint64_t reserved, uint32_t* color) noexcept = 0;
    virtual HRESULT GetFontName(uint64_t reserved, std::wstring& name) noexcept = 0;
    virtual HRESULT GetFontSize(uint64_t reserved, uint32_t* points) noexcept = 0;
    virtual HRESULT GetTextAlignment(TextAlignment* alignment) noexcept = 0;

    // Identity, flags and role

    virtual HRESULT GetAccessibleIds(int32_t* objectId, int32_t* childId) noexcept = 0;
    /// The low 32 bits of the identity of the node's content; nodes over one element have the same key.
    virtual uint32_t GetElementKey() noexcept = 0;
    virtual void SetElementKey(uint64_t key) noexcept = 0;
    virtual RoleFlags GetRoleFlags() noexcept = 0;
    virtual void SetRoleFlags(RoleFlags flags) noexcept = 0;
    virtual AttributeFlags GetAttributeFlags() noexcept = 0;
    virtual void SetAttributeFlags(AttributeFlags flags) noexcept = 0;
    virtual void SetControlState(ControlState state) noexcept = 0;
    virtual HRESULT GetControlState(ControlState* state) noexcept = 0;
    /// STATE_SYSTEM_ bits.
    virtual HRESULT GetMsaaState(uint32_t* state) noexcept = 0;
    virtual CategoryFlags GetCategoryFlags() noexcept = 0;
    /// Replaces the node's categories and adds them to those of its descendants.
    virtual HRESULT SetCategoryFlags(CategoryFlags flags) noexcept = 0;
    virtual HRESULT ClearCategoryFlags(CategoryFlags flags, bool recurse) noexcept = 0;
    virtual HRESULT AddCategoryFlags(CategoryFlags flags, bool recurse) noexcept = 0;
    virtual ExtraCategoryFlags GetExtraCategoryFlags() noexcept = 0;
    /// This and the next two reach the whole subtree.
    virtual HRESULT SetExtraCategoryFlags(ExtraCategoryFlags flags) noexcept = 0;
    virtual HRESULT ClearExtraCategoryFlags(ExtraCategoryFlags flags) noexcept = 0;
    virtual HRESULT AddExtraCategoryFlags(ExtraCategoryFlags flags) noexcept = 0;
    /// The node's own code when raw, else its base role.
    virtual RoleCode GetRole(bool raw) noexcept = 0;

    // Words. A single U+00A0 stands for an empty name, value or text where something must be presented.

    virtual HRESULT GetContextHelp(std::wstring& help) noexcept = 0;
    /// The node's own description, else the text of the nodes that describe it. Pass an empty string.
    virtual HRESULT GetDescription(std::wstring& description) noexcept = 0;
    virtual HRESULT GetKeyboardShortcut(std::wstring& shortcut) noexcept = 0;
    virtual HRESULT GetLanguage(std::wstring& language) noexcept = 0;
    virtual const std::wstring& GetName() noexcept = 0;
    virtual const std::wstring& GetLabel() noexcept = 0;
    /// The node's own text; without one, and with recurse, that of its leaves. Pass an empty string.
    virtual HRESULT GetText(std::wstring& text, bool includeHidden, bool recurse,
                            bool includeHiddenLinkText) noexcept = 0;
    /// The length of the subtree's shown text.
    virtual HRESULT GetTextLength(uint32_t* length) noexcept = 0;
    virtual void SetText(const std::wstring& text) noexcept = 0;
    virtual HRESULT GetValue(std::wstring& value) noexcept = 0;

    // Geometry and actions. Rectangles and points are in screen pixels.

    /// Of web content, only text, links, images, controls, lists, rows and cells answer; the rest give E_NOTIMPL.
    virtual HRESULT GetBoundingRect(RECT* rect) noexcept = 0;
    /// Only runs of text answer. The offsets count from the run's start.
    virtual HRESULT GetCharRangeRect(uint32_t start, uint32_t end, RECT* rect) noexcept = 0;
    virtual HRESULT DoDefaultAction() noexcept = 0;
    virtual HRESULT DoDefaultActionEx(VARIANT_BOOL allowMouseClick) noexcept = 0;
    /// Opens the "longdesc" address in a new window.
    virtual bool OpenLongDescription() noexcept = 0;
    virtual BOOL IsFocused() noexcept = 0;
    virtual BOOL IsFocusable() noexcept = 0;
    /// Gives 0 and E_NOTIMPL.
    virtual HRESULT GetReservedValue(uint32_t* value) noexcept = 0;
    virtual HRESULT SetFocus() noexcept = 0;

    // The content behind the node

    /// In upper case for an element; empty for a run of text.
    virtual const std::wstring& GetTagName() noexcept = 0;
    virtual HRESULT GetSourceIndex(uint32_t* index) noexcept = 0;
    virtual HWND GetHwnd() noexcept = 0;
    /// The caller owns a reference. E_FAIL when there is none.
    virtual HRESULT GetNativeObject(IUnknown** object) noexcept = 0;
    virtual IQZNodeFactory* GetFactory() noexcept = 0;
    /// Takes no reference.
    virtual void SetFactory(IQZNodeFactory* factory) noexcept = 0;
    /// A ROLE_SYSTEM_ value.
    virtual HRESULT GetMsaaRole(uint32_t* role) noexcept = 0;
    virtual HRESULT GetAriaRole(std::wstring& role) noexcept = 0;

    // Offsets. The host lays the text out, and tells each node where in it the node lies; -1 is unset.

    /// The offsets count from the node's start; a negative one scrolls the whole element.
    virtual HRESULT ScrollToCharRange(ScrollMode mode, int32_t start, int32_t end) noexcept = 0;
    /// This and the next widen the ranges of those ancestors that have one.
    virtual void SetStartOffset(int32_t start) noexcept = 0;
    virtual void SetEndOffset(int32_t end) noexcept = 0;
    /// FALSE while the start is unset. An unset end lies after the node's own text.
    virtual BOOL GetOffsetRange(int32_t* start, int32_t* end) noexcept = 0;
    /// The offset, from the node's start, of the character before the caret position nearest to the point. -1 for a
    /// point outside the node or at its very start.
    virtual int32_t GetCharOffsetAtPoint(POINT point) noexcept = 0;
    virtual BOOL GetClickPoint(int32_t charIndex, POINT* point) noexcept = 0;

    // Containers and tests

    virtual BOOL IsContainer() noexcept = 0;
    virtual BOOL IsReservedRoleFlagClear() noexcept = 0;
    /// Whether qzdom added this node to carry a text that the content lacks, such as a list item's number.
    virtual BOOL IsPlaceholder() noexcept = 0;
    /// The host's texts for the start (A) and the end (B) of a container; empty for other nodes.
    virtual const std::wstring& GetContainerTextA() noexcept = 0;
    virtual const std::wstring& GetContainerTextB() noexcept = 0;
    virtual void SetContainerTextA(const wchar_t* text) noexcept = 0;
    virtual void SetContainerTextB(const wchar_t* text) noexcept = 0;
    /// The offset, which may be null, becomes that of the text found, else the node's start offset.
    virtual BOOL MatchesCriteria(NodeSearchCriteria* criteria, uint32_t* offset) noexcept = 0;
    virtual BOOL ContainsOffset(int32_t offset) noexcept = 0;
    virtual BOOL HitTest(POINT point, BOOL testX, BOOL testY) noexcept = 0;

    // Hiding and refreshing

    virtual void SetHidden(bool hidden, bool recurse) noexcept = 0;
    virtual bool IsHidden() noexcept = 0;
    /// An excluded node is left out of every search and text.
    virtual bool IsExcluded() noexcept = 0;
    /// Marks the subtree. That of the node whose element key is exceptKey gets the opposite mark; 0 excepts none.
    virtual void SetExcluded(bool excluded, uint32_t exceptKey) noexcept = 0;
    /// Reads the content again. A node of web content or of Active Accessibility does so only when it has a request,
    /// and rebuilds its children.
    virtual void Refresh() noexcept = 0;
    virtual uint32_t GetRefreshRequest() noexcept = 0;
    virtual void SetRefreshRequest(uint32_t request) noexcept = 0;
    /// Refreshes the topmost nodes that are dirty and have a request. The root of web content is not dirty while it
    /// has a request of its own: call its Refresh first.
    virtual void RefreshDirty() noexcept = 0;

    // The host's data, the position in a set, and the listener

    virtual void SetUserData(uint64_t data) noexcept = 0;
    virtual uint64_t GetUserData() noexcept = 0;
    /// Each value is -1 when unset. TRUE when there is something to tell.
    virtual BOOL GetPositionInfo(int32_t* level, int32_t* position, int32_t* setSize, int32_t* childItems) noexcept = 0;
    virtual void SetLevel(int32_t level) noexcept = 0;
    virtual void SetPositionInSet(int32_t position, int32_t setSize) noexcept = 0;
    virtual void SetChildItemCount(int32_t count) noexcept = 0;
    /// Takes a reference to the first listener it is given, and ignores later ones.
    virtual HRESULT SetListener(IQZDomEventListener* listener) noexcept = 0;
    /// Lent.
    virtual IQZDomEventListener* GetListener() noexcept = 0;

    // Highlights. Offsets count from the node's start; -1 stands for its start or its end.

    /// Paints over the text without changing the page. With scroll the range is the current one; with persist
    /// ReapplyHighlights brings it back; with neither it goes around the current one. The back colour 0xE6E6EB erases.
    virtual HRESULT HighlightCharRange(int32_t start, int32_t end, COLORREF textColor, COLORREF backColor, BOOL scroll,
                                       BOOL persist) noexcept = 0;
    /// Colours the text with the engine's editing commands, which changes the page.
    virtual HRESULT ColorCharRange(int32_t start, int32_t end, uint32_t textColor, uint32_t backColor,
                                   BOOL scroll) noexcept = 0;
    virtual HRESULT ReapplyHighlights() noexcept = 0;
    virtual HRESULT IsColorHighlightable(BOOL* answer) noexcept = 0;
    /// Recolours or dims the whole element. Call SaveOriginalColors first, or UnhighlightNode fails.
    virtual HRESULT HighlightNode(VARIANT textColor, VARIANT backColor) noexcept = 0;
    virtual HRESULT UnhighlightNode() noexcept = 0;
    virtual HRESULT SaveOriginalColors() noexcept = 0;
    virtual HRESULT ClearHighlights() noexcept = 0;

    // Markup positions, in which the engine counts every character and tag of a document; -1 is none.

    virtual IQZDomNode* FindAncestorOrSelfWithInterface(REFIID iid) noexcept = 0;
    virtual BOOL HasMarkupPositions() noexcept = 0;
    /// A negative offset stands for the end of the element's content.
    virtual int32_t CharOffsetToMarkupPosition(int32_t offset) noexcept = 0;
    /// The offset in the host's text, by the ranges that it set on the leaves.
    virtual int32_t MarkupPositionToTextOffset(int32_t position) noexcept = 0;
    /// Copies the selection, or without one the range between two markup positions, to the clipboard.
    virtual BOOL CopyCharRange(uint32_t start, uint32_t end) noexcept = 0;
    /// Gives 0.
    virtual uint32_t ReservedQuery() noexcept = 0;
    /// Equal positions clear the selection and give FALSE.
    virtual BOOL SelectMarkupRange(int32_t start, int32_t end) noexcept = 0;

    // Relations, marks and the rest

    virtual HRESULT SetContextHelp(const std::wstring& help) noexcept = 0;
    /// This and the next two do nothing.
    virtual void DebugDump(int32_t depth) noexcept = 0;
    virtual void ReservedHookA() noexcept = 0;
    virtual void ReservedHookB() noexcept = 0;
    /// Computes the role and category flags anew. A null or empty tag keeps the old one.
    virtual void SetRoleAndTag(RoleCode role, const wchar_t* tag) noexcept = 0;
    virtual AriaRelationFlags GetAriaRelationFlags() noexcept = 0;
    /// The targets of one relation. S_FALSE when there are none.
    virtual HRESULT GetRelatedNodes(AriaRelationFlags relation, NodeList& nodes) noexcept = 0;
    /// Replaces a key by its localized text. FALSE, with the key unchanged, when there is none.
    virtual BOOL LookupString(std::wstring& keyInOut) noexcept = 0;
    virtual BOOL IsInSameParagraph(IQZDomNode* other, BOOL* bothInParagraph) noexcept = 0;
    /// All names and all values, each followed by a NUL. The caller frees both. FALSE without attributes.
    virtual BOOL GetAttributeStrings(BSTR* names, BSTR* values) noexcept = 0;
    /// This and the next answer whether the tab order was changed.
    virtual BOOL RemoveFromTabOrder() noexcept = 0;
    virtual BOOL RestoreTabOrder() noexcept = 0;
    /// Counts shown descendants by base role.
    virtual uint32_t CountDescendantsWithRole(RoleCode role) noexcept = 0;
    /// Whether the given node is this one or one of its ancestors.
    virtual BOOL IsSelfOrAncestor(IQZDomNode* node) noexcept = 0;
    /// Whether a style has put the node off the screen. Such a node may still be meant for a screen reader.
    virtual bool IsHiddenByStyle() noexcept = 0;
    virtual void SetHiddenByStyle(bool hidden) noexcept = 0;
    /// No node of qzdom matches, so the search that follows finds none.
    virtual BOOL MatchesAncestorHook(uint64_t first, uint64_t second, uint64_t third) noexcept = 0;
    virtual IQZDomNode* FindAncestorOrSelfByHook(uint64_t first, uint64_t second, uint64_t third) noexcept = 0;
    /// A mark kept for the host. A Text node passes it to its parent.
    virtual void SetElementMark(uint8_t mark) noexcept = 0;
    virtual uint8_t GetElementMark() noexcept = 0;
    /// The host's own way to leave a node out like a hidden one.
    virtual void SetSuppressed(bool suppressed) noexcept = 0;
    virtual bool IsSuppressed() noexcept = 0;
    virtual BOOL IsHiddenOrSuppressed() noexcept = 0;
    /// A mark kept for the host.
    virtual void SetNodeMark(uint8_t mark) noexcept = 0;
    virtual uint8_t GetNodeMark() noexcept = 0;
    virtual IQZDomNode* GetParagraph() noexcept = 0;

    // What nodes call on themselves. A host has no need of these.

    /// Destroys the node whatever its count, and frees it when bit 0 is set. A host calls Release instead.
    virtual void* DeletingDestructor(uint32_t flags) noexcept = 0;
    virtual void LoadAttributes() noexcept = 0;
    virtual void ComputeRole() noexcept = 0;
    virtual void CollectAttributes() noexcept = 0;
    virtual BOOL CanHaveChildren() noexcept = 0;
    virtual void ComputeRoleFlags() noexcept = 0;
    virtual void ComputeAttributeFlags() noexcept = 0;
    virtual void ComputeNameAndValue() noexcept = 0;
    virtual void ComputeLanguageAndPosition() noexcept = 0;
    virtual BOOL UsesNameAsText(RoleCode role) noexcept = 0;
    virtual BOOL UsesNameAsLabel(RoleCode role) noexcept = 0;
    virtual BOOL UsesValueAsText(RoleCode role) noexcept = 0;
    virtual HRESULT SearchSubtree(NodeSearchCriteria* criteria, uint32_t max, uint32_t* count, NodeList* out,
                                  BOOL descendIntoMatches, IQZDomNode* node, IQZDomNode* root) noexcept = 0;
    virtual BOOL MatchesCustomValue(uint32_t value, uint32_t* offset) noexcept = 0;
    virtual BOOL MatchesCustomPair(uint32_t first, uint32_t second, uint32_t* offset) noexcept = 0;
    virtual BOOL MatchesCustomString(const wchar_t* text, uint32_t* offset) noexcept = 0;
    virtual BOOL MatchesCustomNumber(double number, uint32_t* offset) noexcept = 0;
    /// Searches the node's own text. The position counts as the node's start offset does.
    virtual BOOL FindText(const wchar_t* needle, uint32_t* position, BOOL caseSensitive) noexcept = 0;
    virtual BOOL MatchesCustomText(const wchar_t* text, uint32_t* offset) noexcept = 0;
    virtual BOOL MatchesCustomChar(wchar_t character, uint32_t* offset) noexcept = 0;
};

}  // namespace qzdom
