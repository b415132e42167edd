#include "node/node.h"

#include <optional>
#include <utility>

#include "node/node_queries.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// Joins the texts of the leaves below a node, in depth-first order. Each leaf decides for itself whether it is hidden:
/// a hidden container may hold a shown child. Where a break stands between two texts, one space keeps their words
/// apart unless white space stands there already; nothing is added before the first text or after the last.
class LeafTextJoiner {
public:
    LeafTextJoiner(std::wstring& text, bool includeHidden, bool includeHiddenLinkText) noexcept
        : text_(text), includeHidden_(includeHidden), includeHiddenLinkText_(includeHiddenLinkText) {}

    void AppendLeavesOf(IQZDomNode& parent) {
        for (uint64_t index = 0; IQZDomNode* const child = parent.GetChild(index); ++index) {
            // AddChild and InsertChild take only the DLL's own nodes.
            const TextBreaks breaks = static_cast<CQZDomNode*>(child)->GetTextBreaks();
            isBreakPending_ |= breaks.before;
            if (child->GetChildCount() == 0) {
                AppendLeaf(*child);
            } else if (!AppendChoiceName(*child)) {
                AppendLeavesOf(*child);
            }
            isBreakPending_ |= breaks.after;
        }
    }

private:
    /// A choice says its name, whatever it holds: its name is its text, and where it holds nothing the walk shows that
    /// name as its content. Reading its content in place of a name it has would make the name come and go with the
    /// content, and with it what a region tells. Whether the node was read as one.
    bool AppendChoiceName(IQZDomNode& node) {
        std::optional<std::wstring> name = NameReadInPlaceOfContent(node, includeHidden_, includeHiddenLinkText_);
        if (!name) {
            return false;
        }
        leafText_ = std::move(*name);
        AppendRead();
        return true;
    }

    void AppendLeaf(IQZDomNode& leaf) {
        leafText_.clear();
        ThrowIfOutOfMemory(leaf.GetText(leafText_, includeHidden_, false, includeHiddenLinkText_));
        AppendRead();
    }

    void AppendRead() {
        if (leafText_.empty()) {
            return;
        }
        if (std::exchange(isBreakPending_, false) && hasText_ && !IsWhitespace(text_.back()) &&
            !IsWhitespace(leafText_.front())) {
            text_ += L' ';
        }
        text_ += leafText_;
        hasText_ = true;
    }

    std::wstring& text_;
    const bool includeHidden_;
    const bool includeHiddenLinkText_;
    std::wstring leafText_;
    bool hasText_ = false;
    bool isBreakPending_ = false;
};

}  // namespace

HRESULT CQZDomNode::CopyText(std::wstring_view from, std::wstring& to) noexcept try {
    to = from;
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNode::CopyText(std::wstring_view from, ArenaText& to) noexcept try {
    to = from;
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

const std::wstring& CQZDomNode::EmptyText() noexcept {
    static const std::wstring empty;
    return empty;
}

const CQZDomNode::RareTexts& CQZDomNode::Rare() const noexcept {
    static const RareTexts none;
    return rare_ ? *rare_ : none;
}

CQZDomNode::RareTexts& CQZDomNode::EditRare() {
    if (!rare_) {
        rare_ = std::make_unique<RareTexts>();
    }
    return *rare_;
}

void CQZDomNode::SetRare(std::wstring RareTexts::*field, std::wstring_view text) {
    if (rare_ || !text.empty()) {
        EditRare().*field = text;
    }
}

void CQZDomNode::ForgetRareProperties() noexcept {
    if (!rare_) {
        return;
    }
    for (std::wstring* text :
         {&rare_->label, &rare_->description, &rare_->contextHelp, &rare_->keyboardShortcut, &rare_->ariaRole}) {
        text->clear();
    }
}

HRESULT CQZDomNode::SetContextHelp(const std::wstring& help) noexcept try {
    SetRare(&RareTexts::contextHelp, help);
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNode::GetText(std::wstring& text, bool includeHidden, bool recurse, bool includeHiddenLinkText) noexcept
    try {
    if (excluded_ || (!includeHidden && IsHiddenOrSuppressed()) ||
        (!includeHiddenLinkText && HasAny(categoryFlags_, CategoryFlags::HiddenLinkText))) {
        return S_OK;
    }
    if (!text_.empty()) {
        text = text_;
    } else if (recurse) {
        LeafTextJoiner(text, includeHidden, includeHiddenLinkText).AppendLeavesOf(*this);
    }
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

TextBreaks CQZDomNode::GetTextBreaks() noexcept {
    constexpr RoleFlags kBefore =
        RoleFlags::BreakBefore | RoleFlags::BlankLineBefore | RoleFlags::CellBefore | RoleFlags::SoftBreakBefore;
    constexpr RoleFlags kAfter =
        RoleFlags::BreakAfter | RoleFlags::BlankLineAfter | RoleFlags::CellAfter | RoleFlags::SoftBreakAfter;
    return {HasAny(roleFlags_, kBefore), HasAny(roleFlags_, kAfter)};
}

HRESULT CQZDomNode::GetTextLength(uint32_t* length) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(length, 0));
    return Answer(length, ClampTo<uint32_t>(ShownTextOf(*this).size()));
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNode::GetDescription(std::wstring& description) noexcept try {
    if (const std::wstring& own = Rare().description; !own.empty()) {
        return CopyText(own, description);
    }
    std::wstring joined;
    for (IQZDomNode* describer : RelatedNodesOf(*this, AriaRelationFlags::DescribedBy)) {
        AppendWithSpace(joined, WholeTextOf(*describer));
    }
    description += joined;
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNode::GetLanguage(std::wstring& language) noexcept {
    return language_.empty() && parent_ ? parent_->GetLanguage(language) : CopyText(language_, language);
}

void CQZDomNode::SetContainerTextA(const wchar_t* text) noexcept try {
    if (text) {
        SetRare(&RareTexts::containerTextA, text);
    }
}
QZ_CATCH_RETURN()

void CQZDomNode::SetContainerTextB(const wchar_t* text) noexcept try {
    if (text) {
        SetRare(&RareTexts::containerTextB, text);
    }
}
QZ_CATCH_RETURN()

// In both setters, the nearest ancestor that must be widened goes on to widen those above it.

void CQZDomNode::SetStartOffset(int32_t start) noexcept {
    startOffset_ = start;
    const auto startsLater = [start](IQZDomNode& node) {
        const auto range = OffsetRangeOf(node);
        return range && range->start > start;
    };
    if (IQZDomNode* ancestor = start != kUnset ? FindUpward(parent_, startsLater) : nullptr) {
        ancestor->SetStartOffset(start);
    }
}

void CQZDomNode::SetEndOffset(int32_t end) noexcept {
    endOffset_ = end;
    const auto endsEarlier = [end](IQZDomNode& node) {
        const auto range = OffsetRangeOf(node);
        return range && range->end < end;
    };
    if (IQZDomNode* ancestor = end != kUnset ? FindUpward(parent_, endsEarlier) : nullptr) {
        ancestor->SetEndOffset(end);
    }
}

int32_t CQZDomNode::EffectiveEndOffset() const noexcept {
    return endOffset_ != kUnset ? endOffset_ : ClampedAdd(startOffset_, std::ssize(text_));
}

BOOL CQZDomNode::GetOffsetRange(int32_t* start, int32_t* end) noexcept {
    if (!start || !end || startOffset_ == kUnset) {
        return FALSE;
    }
    *start = startOffset_;
    *end = EffectiveEndOffset();
    return TRUE;
}

BOOL CQZDomNode::ContainsOffset(int32_t offset) noexcept {
    return startOffset_ >= 0 && offset >= startOffset_ && offset < EffectiveEndOffset();
}

}  // namespace qzdom
