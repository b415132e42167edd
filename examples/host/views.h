#pragma once

// The ways to print a page. A view is one function, in a file named for it, and one row of the table below.

#include <string_view>

#include "shown_page.h"

namespace qzdom::example {

void PrintTree(const ShownPage& page);
void PrintTreeAsJson(const ShownPage& page);
void PrintWords(const ShownPage& page);
void PrintIssues(const ShownPage& page);
void PrintScreen(const ShownPage& page);
void PrintUnits(const ShownPage& page, TextUnitCode code);

template <TextUnitCode kCode>
void PrintUnits(const ShownPage& page) {
    PrintUnits(page, kCode);
}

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
    {L"units word", PageMode::Design, PrintUnits<TextUnitCode::Word>, L"each word as one JSON string a line"},
    {L"units sentence", PageMode::Design, PrintUnits<TextUnitCode::Sentence>, L"each sentence, likewise"},
    {L"units paragraph", PageMode::Design, PrintUnits<TextUnitCode::Paragraph>, L"each paragraph, likewise"},
    {L"units line", PageMode::Design, PrintUnits<TextUnitCode::Line>, L"each display line, likewise"},
    {L"words", PageMode::Design, PrintWords, L"the word-list markup of the whole document"},
    {L"proof", PageMode::Design, PrintIssues, L"the proofreading issues, as one JSON object a line"},
};

}  // namespace qzdom::example
