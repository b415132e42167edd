/*
 * Prints a tree of nodes, one line per node, either indented for people or as JSON for programs.
 * PrintSubtree walks the tree and leaves the wording of a line to the function it is given,
 * IndentedLine or JsonLine. Both of these draw on ReadFacts, so they show the same text, value,
 * state and position.
 */
#include "names.h"
#include "views.h"

namespace qzdom::example {
namespace {

// A position or set size of -1 means that the node gave none. IndentedLine then omits the pair,
// while JsonLine prints the -1.
struct NodeFacts {
    std::wstring value;
    std::wstring text;
    ControlState state{};
    int32_t position = -1;
    int32_t setSize = -1;
};

/// A node that has no answer to a question leaves the default.
NodeFacts ReadFacts(IQZDomNode& node) {
    NodeFacts facts;
    node.GetValue(facts.value);
    // Without recursion, because descendants have lines of their own and their text would
    // otherwise be repeated at every level above them.
    node.GetText(facts.text, /*includeHidden=*/true, /*recurse=*/false, /*includeHiddenLinkText=*/true);
    node.GetControlState(&facts.state);
    int32_t level = 0;
    int32_t childItems = 0;
    node.GetPositionInfo(&level, &facts.position, &facts.setSize, &childItems);
    return facts;
}

std::wstring IndentedLine(IQZDomNode& node, size_t depth) {
    const NodeFacts facts = ReadFacts(node);
    const RoleCode role = node.GetRole(/*raw=*/true);
    // Two spaces per level, so a node at depth 3 starts after six.
    std::wstring line(2 * depth, L' ');
    line += role == RoleCode::None ? L'<' + node.GetTagName() + L'>' : RoleName(role);
    // Empty text adds nothing, not even its label.
    const auto addText = [&](const wchar_t* label, const std::wstring& text) {
        line += text.empty() ? L"" : label + JsonString(text);
    };
    addText(L" ", facts.text);
    addText(L" name=", node.GetName());
    addText(L" label=", node.GetLabel());
    addText(L" value=", facts.value);

    std::vector<std::wstring> marks = StateNames(facts.state);
    // Both numbers must be known: 2 and 5 give "2 of 5".
    if (facts.position > 0 && facts.setSize > 0) {
        marks.push_back(std::to_wstring(facts.position) + L" of " + std::to_wstring(facts.setSize));
    }
    if (node.IsHidden()) {
        marks.emplace_back(L"hidden");
    }
    // A checked, hidden node that is second of five ends in " [checked, 2 of 5, hidden]".
    return marks.empty() ? line : line + L" [" + Join(marks, L", ") + L']';
}

std::wstring AttributesAsJson(IQZDomNode& node) {
    uint32_t count = 0;
    // The count stays 0 if the node sets none, and the result is then "{}".
    node.GetAttributeCount(&count);
    std::vector<std::wstring> members;
    for (uint32_t index = 0; index < count; ++index) {
        members.push_back(JsonMember(node.GetAttributeNameAt(index), JsonString(node.GetAttributeValueAt(index))));
    }
    return JsonObject(members);
}

// Every member is present even when empty, and role and state stay numbers. JsonString escapes
// line breaks, so a node never spreads over several lines.
std::wstring JsonLine(IQZDomNode& node, size_t depth) {
    const NodeFacts facts = ReadFacts(node);
    return JsonObject({
        JsonMember(L"depth", depth),
        JsonMember(L"role", ToNumber(node.GetRole(/*raw=*/true))),
        JsonMember(L"tag", JsonString(node.GetTagName())),
        JsonMember(L"name", JsonString(node.GetName())),
        JsonMember(L"value", JsonString(facts.value)),
        JsonMember(L"text", JsonString(facts.text)),
        JsonMember(L"hidden", node.IsHidden() ? L"true" : L"false"),
        JsonMember(L"state", ToNumber(facts.state)),
        JsonMember(L"position", facts.position),
        JsonMember(L"set_size", facts.setSize),
        JsonMember(L"attributes", AttributesAsJson(node)),
    });
}

/// The DLL bounds the depth of its trees, so recursion is safe.
void PrintSubtree(IQZDomNode& node, size_t depth, std::wstring (*describe)(IQZDomNode&, size_t)) {
    // A parent comes before its children, so the depths alone are enough to rebuild the tree from
    // the lines.
    PrintLine(describe(node, depth));
    for (uint64_t index = 0; index < node.GetChildCount(); ++index) {
        PrintSubtree(*node.GetChild(index), depth + 1, describe);
    }
}

}  // namespace

void PrintTree(const ShownPage& page) {
    PrintSubtree(page.Root(), 0, IndentedLine);
}

void PrintTreeAsJson(const ShownPage& page) {
    PrintSubtree(page.Root(), 0, JsonLine);
}

}  // namespace qzdom::example
