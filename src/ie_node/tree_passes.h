#pragma once

#include "ie_node/walk_findings.h"

namespace qzdom {

/// Resolves what points forward or across the tree, and so has to wait until the walk is over: radio groups, active
/// descendants, ownership, ARIA trees and labels, in this order. The findings are those of a walk of the given node.
void RunTreePasses(const WalkFindings& findings, IQZDomNode& walked);

/// The first node below the owner with the ID that it names as its active item; null when there is none.
IQZDomNode* FindActiveDescendant(CQZDomNodeIE& owner);

/// Whether the node is a radio button or holds one, so that a refresh of it can change how groups are numbered.
bool HoldsRadioButtons(CQZDomNodeIE& node);

/// Numbers the radio buttons of the node's whole document again, in the order of its tree. A refreshed node is not
/// enough, since a group reaches as far as its buttons follow each other.
void RenumberRadioGroupsAround(CQZDomNodeIE& node);

/// After a refresh: gives the controls outside the node what the labels inside it have for them.
void GiveLabelsToControlsElsewhere(CQZDomNodeIE& node);

}  // namespace qzdom
