#pragma once

// The HTML of the measured pages. A larger page is a smaller one with more of the same.

#include <string>

namespace qzdom::bench {

/// Paragraphs with two links and an emphasis each. The first link of paragraph N, from 0, has the id "linkN".
std::string ProsePage(int elements);
inline constexpr int kElementsPerParagraph = 4;

std::string TablePage(int elements);
std::string ListPage(int elements);
std::string FormPage(int elements);
std::string AriaPage(int elements);

/// Sentences in which proofreading finds nothing, with a vocabulary that grows with the text.
std::string TextPage(int words, int wordsPerParagraph);

/// Lines of words and images in turn, each of which is one item of the screen model.
std::string ScreenPage(int items);
inline constexpr int kItemsPerLine = 10;

}  // namespace qzdom::bench
