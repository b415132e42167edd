#pragma once

// The HTML of the measured pages. A larger page is a smaller one with more of the same.

#include <string>

namespace qzdom::bench {

/// Paragraphs with two links and an emphasis each. The first link of paragraph N, from 0, has the id "linkN".
std::string ProsePage(int elements);
inline constexpr int kElementsPerParagraph = 4;

std::string TablePage(int elements);
/// A table of kDataColumns columns of data under a row of column headers, each row led by a row header. The header of
/// column K, from 0, has the id "columnK" and the text "Column K"; that of data row R, from 1, "rowR" and "Row R".
/// With named headers, every data cell names both of its own in a "headers" attribute.
std::string HeadedTablePage(int cells, bool namedHeaders);
inline constexpr int kDataColumns = 9;
std::string ListPage(int elements);
std::string FormPage(int elements);
std::string AriaPage(int elements);

/// Sentences in which proofreading finds nothing, with a vocabulary that grows with the text.
std::string TextPage(int words, int wordsPerParagraph);

/// Lines of words and images in turn, each of which is one item of the screen model.
std::string ScreenPage(int items);
inline constexpr int kItemsPerLine = 10;

}  // namespace qzdom::bench
