#pragma once

#include <string>

#include "sim/browser.h"
#include "tests/robustness/dice.h"

namespace qzdom::test {

/// Up to that many elements and texts, with the tags, attributes and styles that the library treats specially. They
/// share a few ids, so references among them often meet and go round in circles.
std::wstring RandomHtml(Dice& dice, int items);

/// The HTML either parsed, or with its tags left as badly nested as they were written.
sim::Source RandomSource(Dice& dice, int items);

/// One thing that a script or the user does to the page, or to the page of one of its frames.
void DisturbPage(sim::Page page, Dice& dice);

/// One change to what a name, a description, a relation or a state is read from: an attribute, a check box's state or
/// the focus, on the page or in any of its frames.
void ChangeNameOrState(sim::Page page, Dice& dice);

/// One change that a script makes to what the tree works out across elements: the cells and rows of a table, the items
/// and numbering of a list, labels and the controls they name, the styles and attributes that hide, the document of a
/// frame, the runs of text, and the end tags of an old document mode.
void ReshapePage(sim::Page page, Dice& dice);

}  // namespace qzdom::test
