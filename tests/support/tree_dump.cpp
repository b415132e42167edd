/*
 * Turns a node tree into text, so that a test can compare a whole tree with one expected string,
 * and looks up nodes in it. The short form and the full form begin each node with the same
 * heading, then go down through GetChild in child order. The nodes are only read, and nothing is
 * kept between calls that could change a later dump.
 */
#include "tests/support/tree_dump.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tests/support/utf8.h"

namespace qzdom::test {
namespace {

std::string Quoted(std::wstring_view text) {
    static const std::map<wchar_t, std::wstring> kEscapes = {
        {L'\u00A0', L"_"}, {L'\n', L"\\n"}, {L'\r', L"\\r"}, {L'\t', L"\\t"}, {L'\0', L"\\0"}};
    std::wstring quoted = L"'";
    for (const wchar_t c : text) {
        quoted += kEscapes.contains(c) ? kEscapes.at(c) : std::wstring(1, c);
    }
    // Converted as a whole at the end, since the loop works on UTF-16 units: the two halves of a
    // surrogate pair converted one by one would be lost.
    return Utf8(quoted + L"'");
}

// A placeholder or a node without a tag shows its quotes even when the text is empty, while an
// element gets "=" only for a text that is not. The placeholder test comes first, so a placeholder
// with a tag name still reads as PH.
std::string Heading(IQZDomNode& node) {
    std::wstring text;
    node.GetText(text, true, false, true);
    const std::string mark = node.IsHidden() ? "~" : "";
    if (node.IsPlaceholder() || node.GetTagName().empty()) {
        return mark + (node.IsPlaceholder() ? "PH" : "") + Quoted(text);
    }
    return mark + Utf8(node.GetTagName()) + (text.empty() ? "" : "=" + Quoted(text));
}

void WriteEverything(IQZDomNode& node, size_t depth, std::ostream& out) {
    out << std::string(depth, ' ') << Heading(node) << " role=" << ToNumber(node.GetRole(true))
        << " name=" << Quoted(node.GetName()) << " label=" << Quoted(node.GetLabel());
    for (const auto read : {&IQZDomNode::GetValue, &IQZDomNode::GetDescription, &IQZDomNode::GetContextHelp,
                            &IQZDomNode::GetKeyboardShortcut, &IQZDomNode::GetAriaRole, &IQZDomNode::GetLanguage}) {
        // Fresh for each getter, so that one which writes nothing shows as '' and does not repeat
        // the answer before it.
        std::wstring text;
        (node.*read)(text);
        out << ' ' << Quoted(text);
    }
    int32_t level = 0, position = 0, setSize = 0, childItems = 0;
    node.GetPositionInfo(&level, &position, &setSize, &childItems);
    ControlState state{};
    node.GetControlState(&state);
    // The closing std::dec matters because the children write to the same stream: without it a
    // level of 10 would read "a" from the next node on.
    out << " level=" << level << " position=" << position << '/' << setSize << " items=" << childItems
        << " at=" << node.CharOffsetToMarkupPosition(0) << std::hex << " state=" << ToNumber(state)
        << " roleFlags=" << ToNumber(node.GetRoleFlags()) << " categories=" << ToNumber(node.GetCategoryFlags()) << '+'
        << ToNumber(node.GetExtraCategoryFlags()) << " attributeFlags=" << ToNumber(node.GetAttributeFlags())
        << " relations=" << ToNumber(node.GetAriaRelationFlags()) << std::dec;
    // An empty name ends the attributes, as a null child ends the children below.
    for (uint64_t index = 0; !node.GetAttributeNameAt(index).empty(); ++index) {
        out << " @" << Utf8(node.GetAttributeNameAt(index)) << '=' << Quoted(node.GetAttributeValueAt(index));
    }
    out << '\n';
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        WriteEverything(*child, depth + 1, out);
    }
}

// Looks at the node before its children, so of several nodes with one id the first in document
// order wins.
IQZDomNode* FindById(IQZDomNode& node, std::wstring_view id) {
    IQZDomNode* found = node.GetAttributeValue(L"id") == id ? &node : nullptr;
    for (uint64_t index = 0; !found && index < node.GetChildCount(); ++index) {
        found = FindById(*node.GetChild(index), id);
    }
    return found;
}

}  // namespace

std::string DumpTree(IQZDomNode& node) {
    return Heading(node) + (node.GetChildCount() == 0 ? "" : "(" + DumpChildren(node) + ")");
}

std::string DumpChildren(IQZDomNode& node) {
    std::string dump;
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        dump += (index == 0 ? "" : " ") + DumpTree(*child);
    }
    return dump;
}

std::string DumpEverything(IQZDomNode& node) {
    std::ostringstream out;
    WriteEverything(node, 0, out);
    return out.str();
}

IQZDomNode& NodeById(IQZDomNode& root, std::wstring_view id) {
    IQZDomNode* const node = FindById(root, id);
    if (!node) {
        throw std::invalid_argument("no node has the id " + Utf8(id));
    }
    return *node;
}

// A leaf has height 0. For P('See ' A('this')) the texts give 0, A gives 1 and P gives 2.
size_t HeightOf(IQZDomNode& node) {
    size_t height = 0;
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        height = std::max(height, HeightOf(*child) + 1);
    }
    return height;
}

}  // namespace qzdom::test
