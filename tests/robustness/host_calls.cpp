#include "tests/robustness/host_calls.h"

#include <stdexcept>

#include "msaa_uia/screen_model.h"
#include "msaa_uia/uia_ie_text.h"
#include "platform/com.h"
#include "platform/owners.h"
#include "platform/variant.h"
#include "tests/support/recording_listener.h"

namespace qzdom::test {
namespace {

/// An out-parameter that nobody reads. It lasts to the end of the statement.
template <typename T>
T* Out(T&& value = {}) {
    return &value;
}

POINT AnyPoint(Dice& dice) {
    return dice.OneIn(8) ? POINT{dice.Number(), dice.Number()} : POINT{100 + dice.Below(200), 100 + dice.Below(160)};
}

TextUnitCode AnyUnit(Dice& dice) {
    return static_cast<TextUnitCode>(dice.Of({0, 1, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18, 25, 27, 30}));
}

VARIANT_BOOL AnyVariantBool(Dice& dice) {
    return ToVariantBool(dice.Flip());
}

void ReadWords(IQZDomNode& node, Dice& dice) {
    for (const auto read : {&IQZDomNode::GetValue, &IQZDomNode::GetDescription, &IQZDomNode::GetContextHelp,
                            &IQZDomNode::GetKeyboardShortcut, &IQZDomNode::GetAriaRole, &IQZDomNode::GetLanguage}) {
        (node.*read)(*Out<std::wstring>());
    }
    for (const auto read : {&IQZDomNode::GetName, &IQZDomNode::GetLabel, &IQZDomNode::GetTagName,
                            &IQZDomNode::GetContainerTextA, &IQZDomNode::GetContainerTextB}) {
        (node.*read)();
    }
    node.GetText(*Out<std::wstring>(), dice.Flip(), dice.Flip(), dice.Flip());
    node.GetTextLength(Out<uint32_t>());
    node.LookupString(*Out<std::wstring>(L"key"));
}

void ReadAttributes(IQZDomNode& node, Dice& dice) {
    node.GetAttributeCount(Out<uint32_t>());
    node.GetAttributeAt(dice.Number(3), *Out<std::wstring>(), *Out<std::wstring>(), Out<BOOL>());
    node.GetAttribute(L"id", *Out<std::wstring>(), Out<BOOL>());
    node.GetAttributeValue(L"href");
    node.GetAttributeNameAt(dice.Number(3));
    node.GetAttributeValueAt(dice.Number(3));
    node.HasAttribute(L"title");
    node.GetAttributeStrings(Bstr().Put(), Bstr().Put());
}

void ReadStates(IQZDomNode& node, Dice& dice) {
    for (const auto read : {&IQZDomNode::IsFocused, &IQZDomNode::IsFocusable, &IQZDomNode::IsContainer,
                            &IQZDomNode::IsReservedRoleFlagClear, &IQZDomNode::IsPlaceholder,
                            &IQZDomNode::HasMarkupPositions, &IQZDomNode::IsHiddenOrSuppressed}) {
        (node.*read)();
    }
    for (const auto read : {&IQZDomNode::IsDirty, &IQZDomNode::IsHidden, &IQZDomNode::IsExcluded,
                            &IQZDomNode::IsHiddenByStyle, &IQZDomNode::IsSuppressed}) {
        (node.*read)();
    }
    for (const auto read : {&IQZDomNode::GetMsaaState, &IQZDomNode::GetMsaaRole, &IQZDomNode::GetSourceIndex,
                            &IQZDomNode::GetReservedValue}) {
        (node.*read)(Out<uint32_t>());
    }
    node.GetControlState(Out<ControlState>());
    node.GetRole(dice.Flip());
    node.GetPositionInfo(Out<int32_t>(), Out<int32_t>(), Out<int32_t>(), Out<int32_t>());
    node.GetAccessibleIds(Out<int32_t>(), Out<int32_t>());
    node.GetNativeObject(ComPtr<IUnknown>().Put());
    node.GetHostWindow();
    node.IsColorHighlightable(Out<BOOL>());
}

void ReadStyle(IQZDomNode& node, Dice& dice) {
    node.GetFontStyle(0, static_cast<FontStyle>(dice.Bits()), Out<FontStyle>());
    node.GetBackgroundColor(0, Out<uint32_t>());
    node.GetTextColor(0, Out<uint32_t>());
    node.GetFontName(0, *Out<std::wstring>());
    node.GetFontSize(0, Out<uint32_t>());
    node.GetTextAlignment(Out<TextAlignment>());
}

void ReadRelatives(IQZDomNode& node, Dice& dice) {
    IQZDomNode* const sibling = node.GetSibling(static_cast<Sibling>(1 + dice.Below(4)));
    node.IsInSameParagraph(sibling, Out<BOOL>());
    node.IsSelfOrAncestor(node.GetRoot());
    node.GetParagraph();
    node.FindAncestorOrSelfWithInterface(__uuidof(IQZTextDocument));
    for (const auto relation : {AriaRelationFlags::ControllerFor, AriaRelationFlags::DescribedBy,
                                AriaRelationFlags::FlowsTo, AriaRelationFlags::FlowsFrom, AriaRelationFlags::LabelledBy,
                                AriaRelationFlags::Owns, AriaRelationFlags::ActiveDescendant}) {
        NodeList related;
        node.GetRelatedNodes(relation, related);
        for (IQZDomNode* const target : related) {
            target->GetName();
        }
    }
}

void Search(IQZDomNode& node, Dice& dice) {
    NodeSearchCriteria criteria{.flags = static_cast<NodeSearchFlags>(1U << dice.Below(31) | 1U << dice.Below(31)),
                                .text = L"o",
                                .role = RoleCode::Link,
                                .point = AnyPoint(dice),
                                .rect = {0, 0, dice.Number(400), dice.Number(400)},
                                .offset = dice.Number(),
                                .attributeName = L"id"};
    node.FindDescendants(&criteria, dice.Number(), Out<uint32_t>(), Out<NodeList>(), dice.Flip());
    node.FindAncestorOrSelf(&criteria, Out<uint32_t>());
    node.FindByElementKey(node.GetElementKey() + dice.Below(2));
    node.FindByUserData(dice.Below(3));
    node.FindByAccessibleIds(node.GetHwnd(), dice.Number(), 0);
    node.FindFocusedNode();
    node.CountDescendantsWithRole(RoleCode::Link);
}

void ReadCopies(IQZDomNode& node, Dice& dice) {
    if (const auto copy = ComPtr<IQZDomNode>::Adopt(node.Clone())) {
        ReadWords(*copy, dice);
    }
    ComPtr<IQZDomNode> fresh;
    if (node.GetFactory() && SUCCEEDED(node.GetFactory()->CreateElementNodeFromNode(&node, fresh.Put(), Out<BOOL>()))) {
        ReadWords(*fresh, dice);
    }
}

constexpr HostCall kReadingCalls[] = {ReadWords,     ReadAttributes, ReadStates, ReadStyle,
                                      ReadRelatives, Search,         ReadCopies};

constexpr HostCall kMeasuringCalls[] = {
    [](IQZDomNode& node, Dice&) { node.GetBoundingRect(Out<RECT>()); },
    [](IQZDomNode& node, Dice& dice) { node.GetCharRangeRect(dice.Number(2), dice.Number(8), Out<RECT>()); },
    [](IQZDomNode& node, Dice& dice) { node.GetCharOffsetAtPoint(AnyPoint(dice)); },
    [](IQZDomNode& node, Dice& dice) { node.GetClickPoint(dice.Number(4), Out<POINT>()); },
    [](IQZDomNode& node, Dice& dice) { node.HitTest(AnyPoint(dice), dice.Flip(), dice.Flip()); },
    [](IQZDomNode& node, Dice& dice) {
        node.GetOffsetRange(Out<int32_t>(), Out<int32_t>());
        node.ContainsOffset(dice.Number());
        node.CharOffsetToMarkupPosition(dice.Number());
        node.MarkupPositionToTextOffset(dice.Number(100));
    },
};

constexpr HostCall kHighlightingCalls[] = {
    [](IQZDomNode& node, Dice& dice) {
        for (int count = 0; count < 2; ++count) {
            node.HighlightCharRange(dice.Number(3), dice.Number(8), 0, dice.Of({0xFF, 0xFF00, 0xE6E6EB}), dice.Flip(),
                                    dice.Flip());
        }
    },
    [](IQZDomNode& node, Dice&) { node.ReapplyHighlights(); },
    [](IQZDomNode& node, Dice&) { node.ClearHighlights(); },
    [](IQZDomNode& node, Dice&) { node.SaveOriginalColors(); },
    [](IQZDomNode& node, Dice&) { node.HighlightNode(Variant::FromString(L"red"), Variant::FromI4(0xFF)); },
    [](IQZDomNode& node, Dice&) { node.UnhighlightNode(); },
    [](IQZDomNode& node, Dice& dice) { node.ColorCharRange(dice.Number(3), dice.Number(8), 0xFF, 0, dice.Flip()); },
};

constexpr HostCall kActingCalls[] = {
    [](IQZDomNode& node, Dice&) { node.DoDefaultActionEx(VARIANT_FALSE); },
    [](IQZDomNode& node, Dice&) { node.SetFocus(); },
    [](IQZDomNode& node, Dice&) { node.OpenLongDescription(); },
    [](IQZDomNode& node, Dice& dice) {
        node.ScrollToCharRange(static_cast<ScrollMode>(dice.Below(4)), dice.Number(3), dice.Number(8));
    },
    [](IQZDomNode& node, Dice& dice) { node.SelectMarkupRange(dice.Number(), dice.Number(100)); },
    [](IQZDomNode& node, Dice& dice) { node.CopyCharRange(dice.Number(), dice.Number(100)); },
    [](IQZDomNode& node, Dice&) { node.RemoveFromTabOrder(); },
    [](IQZDomNode& node, Dice&) { node.RestoreTabOrder(); },
    [](IQZDomNode& node, Dice&) {
        if (const auto selection = QueryAs<IQZNodeSelection>(&node)) {
            selection->GetSelectedText(Bstr().Put());
        }
    },
};

void UseCaret(IQZTextDocument& text, Dice& dice) {
    text.ConfigureTextUnitEngine(AnyVariantBool(dice), AnyVariantBool(dice), nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    const int32_t start = dice.Number();
    text.SetSelection(start, dice.Flip() ? start : dice.Number());
    text.GetContentLength(Out<uint32_t>());
    text.IsCaretVisible(Out<VARIANT_BOOL>());
    text.IsReadOnly(Out<uint16_t>());
    text.GetSelectionRect(Out<RECT>());
    text.GetCaretPoint(Out<LONG>(), Out<LONG>());
    text.GetSelectionOffsetsVar(Variant().Put(), Variant().Put(), Out<uint16_t>());
}

void ReadUnit(IQZTextDocument& text, Dice& dice) {
    Variant offset = Variant::FromI4(dice.Number());
    offset.vt = dice.Of({VT_I4, VT_I4, VT_NULL});
    text.GetMarkedUpTextAtVar(&offset, AnyUnit(dice), static_cast<TextUnitMode>(dice.Below(3)), dice.Flip(),
                              Bstr().Put(), Bstr().Put(), Out<TextOutputType>(), Variant().Put(), Variant().Put(),
                              Out<int32_t>(), Out<int32_t>());
}

void ReadRange(IQZTextDocument& text, Dice& dice) {
    text.GetMarkedUpTextRange(dice.Number(8), dice.Number(), dice.Flip(), Bstr().Put(), Out<TextOutputType>());
    text.GetFontAtOffset(dice.Number(), Bstr().Put(), Out<int32_t>(), Out<FontStyle>(), Out<int32_t>());
}

void Move(IQZTextDocument& text, Dice& dice) {
    for (const auto unit : {TextUnitCode::Word, TextUnitCode::Line, TextUnitCode::Sentence, TextUnitCode::Paragraph}) {
        text.MoveByUnit(dice.Number(), unit, static_cast<TextDirection>(dice.Below(5)), Out<uint32_t>(), Out<POINT>());
    }
}

void ReadTable(IQZTextTable& table, Dice& dice) {
    const int32_t offset = dice.Number(20);
    VARIANT_BOOL ok = VARIANT_FALSE;
    for (const auto read : {&IQZTextTable::GetRowCount, &IQZTextTable::GetColumnCount, &IQZTextTable::GetCellsInRow,
                            &IQZTextTable::GetNestingLevel}) {
        (table.*read)(offset, Out<uint32_t>(), &ok);
    }
    for (const auto read : {&IQZTextTable::GetRowText, &IQZTextTable::GetColumnText}) {
        (table.*read)(offset, L",", L"%1 %2", L"blank", dice.Number(2), dice.Number(4), Bstr().Put(), &ok);
    }
    table.GetSummary(offset, Bstr().Put(), &ok);
    table.GetCaption(offset, Bstr().Put(), &ok);
    table.GetCellPosition(offset, AnyVariantBool(dice), Out<uint32_t>(), Out<uint32_t>(), &ok);
    table.GetCellSpans(offset, Out<uint32_t>(), Out<uint32_t>(), &ok);
    table.GetColumnHeader(offset, AnyVariantBool(dice), AnyVariantBool(dice), Bstr().Put(), &ok);
    table.GetRowHeader(offset, AnyVariantBool(dice), Bstr().Put(), &ok);
    table.GetTableCount(Out<uint32_t>());
    table.GetCellRange(offset, dice.Number(2), dice.Number(2), Out<CellRange>(), &ok);
    table.GetCaretCellText(dice.Number(2), dice.Number(2), Bstr().Put());
    table.GetCaretCellSpans(dice.Number(2), dice.Number(2), Out<uint32_t>(), Out<uint32_t>());
}

void MeasureUnit(IQZTextGeometry& geometry, Dice& dice) {
    geometry.GetUnitRect(dice.Number(), AnyUnit(dice), 0, Out<RECT>(), Out<VARIANT_BOOL>());
}

void FindWords(IQZTextSearch& search, Dice& dice) {
    search.GetWordList(AnyUnit(dice), dice.Number(), Bstr().Put());
    search.FindTextOffset(Bstr(L"one"), 0, static_cast<FindTextFlags>(dice.Bits()), Out<uint32_t>());
}

void Proofread(IQZTextProofing& proofing, Dice& dice) {
    const auto checks = static_cast<ProofCheckFlags>(dice.Bits());
    const auto pairs = static_cast<ProofPairFlags>(dice.Bits());
    proofing.GetIssueCount(AnyUnit(dice), checks, pairs, Out<uint32_t>());
    proofing.GetIssue(AnyUnit(dice), checks, pairs, dice.Number(2), Variant().Put(), Out<TextIssueKind>(),
                      Out<wchar_t>());
    proofing.FindNextIssue(static_cast<ProofDirectionFlags>(1 << dice.Below(4)), checks, pairs, nullptr,
                           Variant().Put(), Out<TextIssueKind>(), Out<wchar_t>(), Out<VARIANT_BOOL>());
}

/// A plain node, such as a list marker, is never read again by itself: the node that made it reads it again.
void AskToReadAgain(IQZDomNode& node) noexcept {
    IQZDomNode* reader = &node;
    while (reader->GetNodeSourceKind() == NodeSourceKind::Plain && reader->GetParent()) {
        reader = reader->GetParent();
    }
    reader->SetRefreshRequest(1);
}

void Replace(IQZTextEdit& edit, Dice& dice) {
    edit.ReplaceText(dice.Number(), dice.Number(), Bstr(dice.Of<const wchar_t*>({L"", L"new", L"a\r\nb"})));
}

template <typename Interface, void (*kUse)(Interface&, Dice&)>
void Through(IQZDomNode& node, Dice& dice) {
    if (const auto services = QueryAs<Interface>(&node)) {
        kUse(*services, dice);
    }
}

constexpr HostCall kTextCalls[] = {
    Through<IQZTextDocument, UseCaret>, Through<IQZTextDocument, ReadUnit>,  Through<IQZTextDocument, ReadRange>,
    Through<IQZTextDocument, Move>,     Through<IQZTextTable, ReadTable>,    Through<IQZTextGeometry, MeasureUnit>,
    Through<IQZTextSearch, FindWords>,  Through<IQZTextProofing, Proofread>, Through<IQZTextEdit, Replace>,
};

constexpr HostCall kMarkingCalls[] = {
    [](IQZDomNode& node, Dice& dice) {
        node.SetStartOffset(dice.Number());
        node.SetEndOffset(dice.Number());
    },
    [](IQZDomNode& node, Dice& dice) {
        node.SetUserData(dice.Below(3));
        node.SetElementMark(1);
        node.SetContainerTextA(L"start");
    },
    // A host that rearranges the children of a node asks for them to be read again, so that the tree may still be
    // compared with the page.
    [](IQZDomNode& node, Dice& dice) {
        node.InsertNewChild(RoleCode::Link, L"A", L"added", dice.Number(2));
        AskToReadAgain(node);
    },
    [](IQZDomNode& node, Dice&) {
        node.RemoveAllChildren();
        AskToReadAgain(node);
    },
    [](IQZDomNode& node, Dice&) { node.BuildChildren(); },
    [](IQZDomNode& node, Dice&) { node.SetRefreshRequest(1); },
    [](IQZDomNode& node, Dice&) { node.RefreshDirty(); },
    [](IQZDomNode& node, Dice&) {
        node.SetRefreshRequest(1);
        node.Refresh();
    },
};

void AppendNodes(IQZDomNode& node, std::vector<ComPtr<IQZDomNode>>& nodes) {
    nodes.emplace_back(&node);
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        AppendNodes(*child, nodes);
    }
}

}  // namespace

std::span<const HostCall> ReadingCalls() {
    return kReadingCalls;
}

std::span<const HostCall> MeasuringCalls() {
    return kMeasuringCalls;
}

std::span<const HostCall> HighlightingCalls() {
    return kHighlightingCalls;
}

std::span<const HostCall> ActingCalls() {
    return kActingCalls;
}

std::span<const HostCall> TextCalls() {
    return kTextCalls;
}

std::span<const HostCall> MarkingCalls() {
    return kMarkingCalls;
}

void MakeCalls(std::span<const HostCall> calls, IQZDomNode& node, Dice& dice) {
    for (const HostCall call : calls) {
        call(node, dice);
    }
}

void ReadScreen(HWND window, Dice& dice) {
    const ComPtr<IQZScreenModel> model = MakeRef<CQZScreenModel>(window);
    if (dice.OneIn(4)) {
        model->SetBounds(Out<RECT>({dice.Number(120), dice.Number(120), dice.Number(800), dice.Number(600)}));
    }
    for (int32_t y = INT_MIN; model->GetNextLine(y, &y) == S_OK;) {
        CharRecord* chars = nullptr;
        RECT* runRects = nullptr;
        uint32_t* runFlags = nullptr;
        model->GetLine(y, Bstr().Put(), Out<uint32_t>(), &chars, Bstr().Put(), Out<uint32_t>(), &runRects, &runFlags);
        CoTaskMemFree(chars);
        CoTaskMemFree(runRects);
        CoTaskMemFree(runFlags);
    }
    model->GetPrevLine(dice.Number(600), Out<int32_t>());

    const ComPtr<IQZUiaIEText> atPoint = MakeRef<CQZUiaIEText>(window);
    const POINT point = dice.Flip() ? AnyPoint(dice) : POINT{104, 108};
    atPoint->GetRangeTextAtPoint(point.x, point.y, Bstr().Put(), Out<RECT>());
    atPoint->GetWordAtPoint(point.x, point.y, Bstr().Put(), Out<RECT>());
}

std::vector<ComPtr<IQZDomNode>> NodesOf(IQZDomNode& root) {
    std::vector<ComPtr<IQZDomNode>> nodes;
    AppendNodes(root, nodes);
    return nodes;
}

ComPtr<IQZDomNode> BuildTree(IQZNodeFactory& factory, HWND window, IQZDomEventListener& listener) {
    ComPtr<IQZDomNode> root;
    if (FAILED(factory.CreateDocumentNode(window, OBJID_CLIENT, 0, &listener, root.Put())) ||
        FAILED(root->BuildChildren())) {
        throw std::runtime_error("cannot build the tree");
    }
    return root;
}

std::string FindBrokenLink(IQZDomNode& root) {
    for (const auto& node : NodesOf(root)) {
        for (uint64_t index = 0; index < node->GetChildCount(); ++index) {
            IQZDomNode* const child = node->GetChild(index);
            if (child->GetParent() != node.Get() || child->GetIndexInParent() != static_cast<int32_t>(index)) {
                return "child " + std::to_string(index) + " of " + RecordingListener::Describe(node);
            }
        }
    }
    return "";
}

}  // namespace qzdom::test
