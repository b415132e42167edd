#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "node/subtree_digest.h"
#include "platform/build_arena.h"
#include "platform/com.h"
#include "platform/ref_count.h"
#include "qzdom/dom_node.h"
#include "qzdom/event_listener.h"
#include "qzdom/node_factory.h"

namespace qzdom {

/// The tag of a plain node that carries a text which the content itself lacks.
inline constexpr wchar_t kPlaceholderTag[] = L"qz:PH";

/// Whether a name may be stored in a node's attribute map.
bool IsValidAttributeName(std::wstring_view name) noexcept;

/// Whether the DLL made the node, so that it derives from CQZDomNode. A host may hand in an object of its own that
/// answers the node interface; the operations that take a node refuse it. Null is not a node of the DLL.
bool IsOwnNode(IQZDomNode* node) noexcept;

/// Where the page shows a break at the edges of a node, as at a block, a table cell, a list item or a line break.
struct TextBreaks {
    bool before = false;
    bool after = false;
};

/// The base of all nodes, and the class of the plain ones that have no content behind them.
/// A node starts with a count of 0; its creator takes the first reference.
class CQZDomNode : public IQZDomNode {
public:
    /// Its entries come from the build's arena, as the node does: a block of the arena stays valid for as long as its
    /// entry lives, so the references to names and values that the node hands out last as long as with the heap.
    using AttributeMap = std::map<std::wstring, std::wstring, std::less<>,
                                  BuildArenaAllocator<std::pair<const std::wstring, std::wstring>>>;

    /// Throws std::bad_alloc.
    CQZDomNode(RoleCode role, std::wstring tag, std::wstring_view text);
    CQZDomNode& operator=(const CQZDomNode&) = delete;
    /// A build makes its nodes in the order of its walk, and most go with its tree: they come from the build's arena.
    static void* operator new(size_t size) { return BuildArena::Allocate(size); }
    static void operator delete(void* block) noexcept { BuildArena::Free(block); }
    /// Its slots come after those of IQZDomNode, where no host looks.
    virtual ~CQZDomNode();

    // Lifetime and tree: node.cpp

    HRESULT QueryInterface(REFIID iid, void** object) noexcept override;
    /// The part of every node's QueryInterface that answers the DLL's private id of its own nodes: true when iid is
    /// that id, with the node in object. Unlike any other answer it adds no reference, so that a node under
    /// construction, whose count is still 0, can be asked.
    bool AnswerOwnNodeId(REFIID iid, void** object) noexcept;
    ULONG AddRef() noexcept override { return referenceCount_.Increment(); }
    ULONG Release() noexcept override;
    void* DeletingDestructor(uint32_t flags) noexcept final { return DestroyObject(this, flags); }
    IQZDomNode* Clone() noexcept override;
    void RemoveAllChildren() noexcept final;
    void AddChild(IQZDomNode* child) noexcept final;
    HRESULT InsertChild(IQZDomNode* child, int32_t index) noexcept final;
    void RemoveChildAt(uint64_t index) noexcept final;
    IQZDomNode* AppendNewChild(RoleCode role, const std::wstring& tag, const std::wstring& text) noexcept final;
    IQZDomNode* InsertNewChild(RoleCode role, const std::wstring& tag, const std::wstring& text,
                               int32_t index) noexcept final;
    uint64_t GetChildCount() noexcept final { return children_.size(); }
    IQZDomNode* GetChild(uint64_t index) noexcept final {
        return index < children_.size() ? children_[index].Get() : nullptr;
    }
    int32_t GetIndexInParent() noexcept final;
    IQZDomNode* GetParent() noexcept final { return parent_; }
    HRESULT SetParent(IQZDomNode* parent) noexcept final;
    IQZDomNode* GetSibling(Sibling which) noexcept final;
    IQZDomNode* GetRoot() noexcept final { return parent_ ? parent_->GetRoot() : this; }
    BOOL IsSelfOrAncestor(IQZDomNode* node) noexcept final;
    HRESULT SetListener(IQZDomEventListener* listener) noexcept final;
    IQZDomEventListener* GetListener() noexcept final;
    void SetFactory(IQZNodeFactory* factory) noexcept final { factory_ = factory; }
    IQZNodeFactory* GetFactory() noexcept final { return factory_ || !parent_ ? factory_ : parent_->GetFactory(); }
    HWND GetHwnd() noexcept final { return window_ || !parent_ ? window_ : parent_->GetHwnd(); }
    bool IsDirty() noexcept final { return dirty_; }
    void SetDirty(bool dirty) noexcept final { dirty_ = dirty; }
    uint32_t GetRefreshRequest() noexcept final { return refreshRequest_; }
    void SetRefreshRequest(uint32_t request) noexcept override;
    void RefreshDirty() noexcept final;

    /// AddChild for callers inside the DLL, who want to hear of a failure: throws std::bad_alloc.
    void AdoptChild(ComPtr<IQZDomNode> child) { AdoptChildAt(std::move(child), children_.size()); }
    /// The same, before the child at the index, or last where there is none. Throws std::bad_alloc.
    void AdoptChildAt(ComPtr<IQZDomNode> child, size_t index);
    /// Removes any number of children in one pass, and leaves them without a parent.
    void RemoveChildrenIf(const std::function<bool(IQZDomNode&)>& test);
    /// For a new node that names a parent without being its child: it loses that parent when the parent goes. Events
    /// reach such a node whatever the host does, and lead to its ancestors. Throws std::bad_alloc.
    void StandBesideTree();
    /// Whether the node named its parent without being its child, and the parent is still there.
    bool StandsBesideTree() const noexcept { return outsiderOf_ && outsiderOf_ == parent_; }

    // Roles, flags and marks: node_flags.cpp

    RoleCode GetRole(bool raw) noexcept final;
    void SetRoleAndTag(RoleCode role, const wchar_t* tag) noexcept final;
    void ComputeRoleFlags() noexcept override;
    void ComputeAttributeFlags() noexcept override;
    BOOL CanHaveChildren() noexcept override { return !children_.empty(); }
    BOOL UsesNameAsText(RoleCode role) noexcept final;
    BOOL UsesNameAsLabel(RoleCode role) noexcept final;
    BOOL UsesValueAsText(RoleCode role) noexcept final;
    RoleFlags GetRoleFlags() noexcept final { return roleFlags_; }
    void SetRoleFlags(RoleFlags flags) noexcept final { roleFlags_ = flags; }
    BOOL IsContainer() noexcept final { return HasAny(roleFlags_, RoleFlags::Container); }
    BOOL IsReservedRoleFlagClear() noexcept final { return !HasAny(roleFlags_, RoleFlags::Reserved); }
    AttributeFlags GetAttributeFlags() noexcept final { return attributeFlags_; }
    void SetAttributeFlags(AttributeFlags flags) noexcept final { attributeFlags_ = flags; }
    CategoryFlags GetCategoryFlags() noexcept final { return categoryFlags_; }
    HRESULT SetCategoryFlags(CategoryFlags flags) noexcept final;
    HRESULT ClearCategoryFlags(CategoryFlags flags, bool recurse) noexcept final;
    HRESULT AddCategoryFlags(CategoryFlags flags, bool recurse) noexcept final;
    ExtraCategoryFlags GetExtraCategoryFlags() noexcept final { return extraCategoryFlags_; }
    HRESULT SetExtraCategoryFlags(ExtraCategoryFlags flags) noexcept final;
    HRESULT ClearExtraCategoryFlags(ExtraCategoryFlags flags) noexcept final;
    HRESULT AddExtraCategoryFlags(ExtraCategoryFlags flags) noexcept final;
    void SetHidden(bool hidden, bool recurse) noexcept final;
    bool IsHidden() noexcept final { return hidden_; }
    void SetHiddenByStyle(bool hidden) noexcept final { hiddenByStyle_ = hidden; }
    bool IsHiddenByStyle() noexcept final { return hiddenByStyle_; }
    void SetSuppressed(bool suppressed) noexcept final { suppressed_ = suppressed; }
    bool IsSuppressed() noexcept final { return suppressed_; }
    BOOL IsHiddenOrSuppressed() noexcept final { return hidden_ || suppressed_; }
    void SetExcluded(bool excluded, uint32_t exceptKey) noexcept final;
    bool IsExcluded() noexcept final { return excluded_; }
    void SetElementMark(uint8_t mark) noexcept final;
    uint8_t GetElementMark() noexcept final { return elementMark_; }
    void SetNodeMark(uint8_t mark) noexcept final { nodeMark_ = mark; }
    uint8_t GetNodeMark() noexcept final { return nodeMark_; }

    // Attributes: node_attributes.cpp

    BOOL SetAttribute(const std::wstring& name, const std::wstring& value) noexcept final;
    HRESULT GetAttributeCount(uint32_t* count) noexcept final;
    HRESULT GetAttributeAt(uint32_t index, std::wstring& name, std::wstring& value, BOOL* found) noexcept final;
    const std::wstring& GetAttributeValue(const wchar_t* name) noexcept final;
    const std::wstring& GetAttributeValueAt(uint64_t index) noexcept final;
    HRESULT GetAttribute(std::wstring name, std::wstring& value, BOOL* found) noexcept final;
    const std::wstring& GetAttributeNameAt(uint64_t index) noexcept final;
    BOOL HasAttribute(const wchar_t* name) noexcept final;
    BOOL GetAttributeStrings(BSTR* names, BSTR* values) noexcept final;

    /// SetAttribute for callers inside the DLL: throws std::bad_alloc.
    bool StoreAttribute(std::wstring name, std::wstring value);
    /// The attribute's value, or null when the node lacks it.
    const std::wstring* FindAttribute(std::wstring_view name) const noexcept;
    /// Empty for a node that has none.
    const AttributeMap& Attributes() const noexcept;

    // Words and offsets: node_text.cpp

    const std::wstring& GetTagName() noexcept final { return tag_; }
    BOOL IsPlaceholder() noexcept final { return tag_ == kPlaceholderTag; }
    const std::wstring& GetName() noexcept final { return name_; }
    const std::wstring& GetLabel() noexcept final { return Rare().label; }
    HRESULT GetText(std::wstring& text, bool includeHidden, bool recurse, bool includeHiddenLinkText) noexcept final;
    HRESULT GetTextLength(uint32_t* length) noexcept final;
    /// A text that joins the texts of several nodes keeps one space at each of these breaks, so that the words on
    /// either side stay apart. A plain node has those that its role flags give.
    virtual TextBreaks GetTextBreaks() noexcept;
    /// Whether a refresh of the node goes on to its parent, as where wrongly nested tags give the parent's walk content
    /// that the node's element holds: what the node shows then depends on that walk. A plain node's does not.
    virtual bool RefreshReachesParent() noexcept { return false; }
    /// The parent that the page gives the node: where an owner has taken the node elsewhere, the one that it was built
    /// under, which its element lies in. Null for a root.
    virtual IQZDomNode* ParentOnPage() noexcept { return parent_; }
    /// For a node that is made only to be read, beside the tree: it hears no more of the page, so that a change that
    /// reaches its element is told by the tree's own node alone. A plain node hears nothing anyway.
    virtual void StopHearingThePage() noexcept {}
    /// A copy that stands beside the tree, as Clone's does, with the children that the node's walk gives one element
    /// of its content and nothing else: what a refresh of the whole node would show of that element, without building
    /// all the rest. Null where the node cannot walk a part, or the element is not one of its element's children.
    virtual ComPtr<IQZDomNode> CopyWithOnePart(IUnknown* /*part*/) noexcept { return nullptr; }
    void SetText(const std::wstring& text) noexcept final { CopyText(text, text_); }
    HRESULT GetValue(std::wstring& value) noexcept override { return CopyText(value_, value); }
    HRESULT GetDescription(std::wstring& description) noexcept final;
    HRESULT GetContextHelp(std::wstring& help) noexcept final { return CopyText(Rare().contextHelp, help); }
    HRESULT SetContextHelp(const std::wstring& help) noexcept final;
    HRESULT GetKeyboardShortcut(std::wstring& shortcut) noexcept final {
        return CopyText(Rare().keyboardShortcut, shortcut);
    }
    HRESULT GetAriaRole(std::wstring& role) noexcept final { return CopyText(Rare().ariaRole, role); }
    HRESULT GetLanguage(std::wstring& language) noexcept override;
    const std::wstring& GetContainerTextA() noexcept final {
        return IsContainer() ? Rare().containerTextA : EmptyText();
    }
    const std::wstring& GetContainerTextB() noexcept final {
        return IsContainer() ? Rare().containerTextB : EmptyText();
    }
    void SetContainerTextA(const wchar_t* text) noexcept final;
    void SetContainerTextB(const wchar_t* text) noexcept final;
    BOOL LookupString(std::wstring& keyInOut) noexcept final { return factory_ && factory_->LookupString(keyInOut); }
    void SetStartOffset(int32_t start) noexcept final;
    void SetEndOffset(int32_t end) noexcept final;
    BOOL GetOffsetRange(int32_t* start, int32_t* end) noexcept final;
    BOOL ContainsOffset(int32_t offset) noexcept final;

    // Searches: node_search.cpp

    BOOL MatchesCriteria(NodeSearchCriteria* criteria, uint32_t* offset) noexcept final;
    HRESULT SearchSubtree(NodeSearchCriteria* criteria, uint32_t max, uint32_t* count, NodeList* out,
                          BOOL descendIntoMatches, IQZDomNode* node, IQZDomNode* root) noexcept final;
    HRESULT FindDescendants(NodeSearchCriteria* criteria, uint32_t max, uint32_t* count, NodeList* out,
                            BOOL descendIntoMatches) noexcept final;
    IQZDomNode* FindAncestorOrSelf(NodeSearchCriteria* criteria, uint32_t* offset) noexcept final;
    IQZDomNode* FindAncestorOrSelfWithInterface(REFIID iid) noexcept final;
    IQZDomNode* FindAncestorOrSelfByHook(uint64_t first, uint64_t second, uint64_t third) noexcept final;
    IQZDomNode* FindByElementKey(uint32_t key) noexcept final;
    IQZDomNode* FindByUserData(uint64_t data) noexcept final;
    IQZDomNode* FindByAccessibleIds(HWND window, int32_t objectId, int32_t childId) noexcept final;
    IQZDomNode* FindFocusedNode() noexcept override;
    uint32_t CountDescendantsWithRole(RoleCode role) noexcept final;
    IQZDomNode* GetParagraph() noexcept final;
    BOOL IsInSameParagraph(IQZDomNode* other, BOOL* bothInParagraph) noexcept final;
    BOOL FindText(const wchar_t* needle, uint32_t* position, BOOL caseSensitive) noexcept final;

    // Identity and state, and what a node without content asks of its parent: node_defaults.cpp

    NodeSourceKind GetNodeSourceKind() noexcept override { return NodeSourceKind::Plain; }
    uint32_t GetElementKey() noexcept final { return static_cast<uint32_t>(elementKey_); }
    void SetElementKey(uint64_t key) noexcept final;
    uint64_t GetUserData() noexcept final { return userData_; }
    void SetUserData(uint64_t data) noexcept final { userData_ = data; }
    HRESULT GetSourceIndex(uint32_t* index) noexcept final { return Answer(index, sourceIndex_); }
    HRESULT GetAccessibleIds(int32_t* objectId, int32_t* childId) noexcept final;
    HRESULT GetNativeObject(IUnknown** object) noexcept override;
    HWND GetHostWindow() noexcept override;
    HRESULT GetMsaaRole(uint32_t* role) noexcept override { return Answer(role, msaaRole_); }
    HRESULT GetMsaaState(uint32_t* state) noexcept override { return Answer(state, msaaState_); }
    HRESULT GetControlState(ControlState* state) noexcept override;
    void SetControlState(ControlState state) noexcept final { controlState_ = state; }
    BOOL IsFocused() noexcept override;
    BOOL IsFocusable() noexcept override;
    BOOL GetPositionInfo(int32_t* level, int32_t* position, int32_t* setSize, int32_t* childItems) noexcept final;
    void SetLevel(int32_t level) noexcept final { level_ = level; }
    void SetPositionInSet(int32_t position, int32_t setSize) noexcept final;
    void SetChildItemCount(int32_t count) noexcept final { childItemCount_ = count; }
    HRESULT DoDefaultAction() noexcept override;
    HRESULT DoDefaultActionEx(VARIANT_BOOL allowMouseClick) noexcept override;
    HRESULT SetFocus() noexcept override;
    HRESULT GetBoundingRect(RECT* rect) noexcept override;
    BOOL HitTest(POINT point, BOOL testX, BOOL testY) noexcept override;
    BOOL GetClickPoint(int32_t charIndex, POINT* point) noexcept override;
    HRESULT ScrollToCharRange(ScrollMode mode, int32_t start, int32_t end) noexcept override;
    HRESULT GetFontStyle(uint64_t reserved, FontStyle mask, FontStyle* style) noexcept override;
    HRESULT GetBackgroundColor(uint64_t reserved, uint32_t* color) noexcept override;
    HRESULT GetTextColor(uint64_t reserved, uint32_t* color) noexcept override;
    HRESULT GetFontName(uint64_t reserved, std::wstring& name) noexcept override;
    HRESULT GetFontSize(uint64_t reserved, uint32_t* points) noexcept override;
    BOOL HasMarkupPositions() noexcept override;
    int32_t CharOffsetToMarkupPosition(int32_t offset) noexcept override;
    int32_t MarkupPositionToTextOffset(int32_t position) noexcept override;
    HRESULT GetReservedValue(uint32_t* value) noexcept final;

    // What only a node over content can do

    HRESULT BuildChildren() noexcept override { return S_OK; }
    void Refresh() noexcept override {}
    void LoadAttributes() noexcept override {}
    void ComputeRole() noexcept override {}
    void CollectAttributes() noexcept override {}
    void ComputeNameAndValue() noexcept override {}
    void ComputeLanguageAndPosition() noexcept override {}
    AriaRelationFlags GetAriaRelationFlags() noexcept override { return AriaRelationFlags::None; }
    HRESULT GetRelatedNodes(AriaRelationFlags, NodeList&) noexcept override { return E_NOTIMPL; }
    HRESULT GetTextAlignment(TextAlignment*) noexcept override { return E_NOTIMPL; }
    HRESULT GetCharRangeRect(uint32_t, uint32_t, RECT*) noexcept override { return E_NOTIMPL; }
    int32_t GetCharOffsetAtPoint(POINT) noexcept override { return 0; }
    bool OpenLongDescription() noexcept override { return false; }
    HRESULT HighlightCharRange(int32_t, int32_t, COLORREF, COLORREF, BOOL, BOOL) noexcept override { return E_NOTIMPL; }
    HRESULT ColorCharRange(int32_t, int32_t, uint32_t, uint32_t, BOOL) noexcept override { return E_NOTIMPL; }
    HRESULT ReapplyHighlights() noexcept override { return E_NOTIMPL; }
    HRESULT IsColorHighlightable(BOOL* answer) noexcept override { return Answer(answer, FALSE); }
    HRESULT HighlightNode(VARIANT, VARIANT) noexcept override { return E_NOTIMPL; }
    HRESULT UnhighlightNode() noexcept override { return E_NOTIMPL; }
    HRESULT SaveOriginalColors() noexcept override { return E_NOTIMPL; }
    HRESULT ClearHighlights() noexcept override { return E_NOTIMPL; }
    BOOL CopyCharRange(uint32_t, uint32_t) noexcept override { return FALSE; }
    BOOL SelectMarkupRange(int32_t, int32_t) noexcept override { return FALSE; }
    BOOL RemoveFromTabOrder() noexcept override { return FALSE; }
    BOOL RestoreTabOrder() noexcept override { return FALSE; }

    // Slots that the interface keeps and no node fills

    uint32_t ReservedQuery() noexcept final { return 0; }
    void DebugDump(int32_t) noexcept final {}
    void ReservedHookA() noexcept final {}
    void ReservedHookB() noexcept final {}
    BOOL MatchesAncestorHook(uint64_t, uint64_t, uint64_t) noexcept override { return FALSE; }
    BOOL MatchesCustomValue(uint32_t, uint32_t*) noexcept override { return FALSE; }
    BOOL MatchesCustomPair(uint32_t, uint32_t, uint32_t*) noexcept override { return FALSE; }
    BOOL MatchesCustomString(const wchar_t*, uint32_t*) noexcept override { return FALSE; }
    BOOL MatchesCustomNumber(double, uint32_t*) noexcept override { return FALSE; }
    BOOL MatchesCustomText(const wchar_t*, uint32_t*) noexcept override { return FALSE; }
    BOOL MatchesCustomChar(wchar_t, uint32_t*) noexcept override { return FALSE; }

private:
    /// First, because a search that passes the subtree over then reads nothing of the node but its very beginning.
    SubtreeDigest digest_;

protected:
    static constexpr int32_t kUnset = -1;

    CQZDomNode() noexcept { digest_.AddKey(GetElementKey()); }
    /// Copies what describes the content, for Clone. Children, factory, listener, position and marks stay behind.
    CQZDomNode(const CQZDomNode& source);

    /// Gives the copy a clone of each of this node's children.
    void CloneChildrenInto(CQZDomNode& copy) const;
    /// Runs the property hooks, each of which builds on those before it.
    void RunPropertyHooks() noexcept;

    uint64_t WholeElementKey() const noexcept { return elementKey_; }

    /// Adds the flags that the node got from its parent when it became its child.
    void TakeFlagsFromParent() noexcept;

    /// Told of each child once it is in place, and before it is released. The destructor tells nothing.
    virtual void OnChildAdded(IQZDomNode&) noexcept {}
    virtual void OnChildRemoved(IQZDomNode&) noexcept {}

    /// The texts that few nodes have. They live apart, so that a node without any pays one pointer for them all.
    struct RareTexts {
        std::wstring label;
        std::wstring description;
        std::wstring contextHelp;
        std::wstring keyboardShortcut;
        std::wstring ariaRole;  ///< Also holds an Active Accessibility role that is a string.
        // Kept for the host.
        std::wstring containerTextA;
        std::wstring containerTextB;
    };
    /// All empty for a node that has none.
    const RareTexts& Rare() const noexcept;
    /// Throws std::bad_alloc.
    RareTexts& EditRare();
    /// Stores a text without giving a node that has no rare texts any for an empty one. Throws std::bad_alloc.
    void SetRare(std::wstring RareTexts::*field, std::wstring_view text);
    /// Empties those that the node reads from its content, and keeps those that the host set. The texts themselves
    /// stay, as do the references to them that the node has handed out.
    void ForgetRareProperties() noexcept;

    /// Throws std::bad_alloc.
    AttributeMap& EditAttributes();
    /// The map itself stays, as do the references to it that the node has handed out.
    void ForgetAttributes() noexcept;
    void EraseAttribute(std::wstring_view name) noexcept;

    static HRESULT CopyText(std::wstring_view from, std::wstring& to) noexcept;
    static HRESULT CopyText(std::wstring_view from, ArenaText& to) noexcept;
    static const std::wstring& EmptyText() noexcept;

    IQZDomNode* parent_ = nullptr;
    IQZNodeFactory* factory_ = nullptr;  ///< Null: the parent's.
    HWND window_ = nullptr;              ///< Null: the parent's.
    ComPtr<IQZDomEventListener> listener_;
    ComPtr<IAccessible> accessible_;  ///< Null: the parent acts and takes the focus.
    ComPtr<IUnknown> nativeObject_;
    std::vector<ComPtr<IQZDomNode>, BuildArenaAllocator<ComPtr<IQZDomNode>>> children_;

    std::wstring tag_;
    std::wstring name_;
    ArenaText text_;
    std::wstring value_;
    std::wstring language_;

    RECT bounds_{};  ///< All zero: the parent's.
    uint32_t sourceIndex_ = 0;
    int32_t objectId_ = 0;
    int32_t childId_ = 0;

    RoleCode role_ = RoleCode::None;
    RoleFlags roleFlags_{};
    CategoryFlags categoryFlags_{};
    ExtraCategoryFlags extraCategoryFlags_{};
    AttributeFlags attributeFlags_{};
    ControlState controlState_{};
    uint32_t msaaRole_ = 0;
    uint32_t msaaState_ = 0;

    int32_t startOffset_ = kUnset;
    int32_t endOffset_ = kUnset;
    int32_t level_ = kUnset;
    int32_t positionInSet_ = kUnset;
    int32_t setSize_ = kUnset;
    int32_t childItemCount_ = kUnset;

private:
    void UnlinkOutsiders() noexcept;
    /// Only for a node that IsOwnNode accepts.
    static SubtreeDigest& DigestOf(IQZDomNode& node) noexcept { return static_cast<CQZDomNode&>(node).digest_; }
    void NoteChildAdded(IQZDomNode& child) noexcept;
    void NoteChildRemoved(IQZDomNode& child) noexcept;

    int32_t EffectiveEndOffset() const noexcept;
    bool MatchesKind(const NodeSearchCriteria& criteria);
    bool MatchesPlace(const NodeSearchCriteria& criteria);
    bool MatchesHooks(const NodeSearchCriteria& criteria, uint32_t* offset);
    bool MatchesWords(const NodeSearchCriteria& criteria, uint32_t* offset);
    bool FindInOwnText(std::wstring_view needle, uint32_t* position, bool caseSensitive) const;

    /// The nodes that stand beside the tree and named this one as their parent. Null until there is one.
    std::unique_ptr<std::unordered_set<CQZDomNode*>> outsiders_;
    /// The node among whose outsiders this one is.
    CQZDomNode* outsiderOf_ = nullptr;

    uint64_t elementKey_ = reinterpret_cast<uintptr_t>(this);
    RefCount referenceCount_;
    uint32_t refreshRequest_ = 0;
    /// Where to start looking among the parent's children, so that stepping through siblings takes linear time.
    uint32_t indexHint_ = 0;
    bool dirty_ = false;
    bool hidden_ = false;
    bool hiddenByStyle_ = false;
    bool excluded_ = false;

    // Kept for the host.
    bool suppressed_ = false;
    uint8_t elementMark_ = 0;
    uint8_t nodeMark_ = 0;
    uint64_t userData_ = 0;
    std::unique_ptr<RareTexts> rare_;  ///< Null until the node has one of them.
    /// The map itself from the build's arena too.
    struct StoredAttributes : AttributeMap {
        using AttributeMap::AttributeMap;
        static void* operator new(size_t size) { return BuildArena::Allocate(size); }
        static void operator delete(void* block) noexcept { BuildArena::Free(block); }
    };
    /// Null until the node has an attribute. Most nodes are runs of text, which have none.
    std::unique_ptr<StoredAttributes> attributes_;
};

/// The node's parent on the page: where an owner has taken the node, the one that its element lies in.
inline IQZDomNode* ParentOnPageOf(IQZDomNode& node) noexcept {
    return IsOwnNode(&node) ? static_cast<CQZDomNode&>(node).ParentOnPage() : node.GetParent();
}

}  // namespace qzdom
