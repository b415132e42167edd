#pragma once

// The ways to print a page. A view is one function, in a file named for it, and one row of the table below.

#include <string_view>

#include "shown_page.h"

namespace qzdom::example {

void PrintTree(const ShownPage& page);
void PrintTreeAsJson(const ShownPage& page);
void PrintScreen(const ShownPage& page);

struct View {
    /// As on the command line, where it may be several words.
    std::wstring_view name;
    PageMode mode;
    void (*print)(const ShownPage& page);
    std::wstring_view description;
};

/// The first is the default.
inline constexpr View kViews[] = {
    {L"tree", PageMode::Browse, PrintTree, L"the tree, indented, with roles, names, values, texts and states"},
    {L"tree --json", PageMode::Browse, PrintTreeAsJson, L"the tree as one JSON object a line, in pre-order"},
    {L"screen", PageMode::Browse, PrintScreen, L"the lines that the window shows, from top to bottom"},
};

}  // namespace qzdom::example
