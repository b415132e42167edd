#pragma once

// All that a host may do with the library, as tables of calls whose arguments the dice choose. The results are
// thrown away: these calls are made for the crash, the trap or the leak that they might cause.

#include <span>
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "qzdom/qzdom.h"
#include "tests/robustness/dice.h"

namespace qzdom::test {

using HostCall = void (*)(IQZDomNode& node, Dice& dice);

/// These leave the tree and the page as they are.
std::span<const HostCall> ReadingCalls();
std::span<const HostCall> MeasuringCalls();
/// These may select, scroll, click, and change the page.
std::span<const HostCall> HighlightingCalls();
std::span<const HostCall> ActingCalls();
/// Each does nothing with a node that lacks its interface.
std::span<const HostCall> TextCalls();
/// These change the nodes.
std::span<const HostCall> MarkingCalls();

void MakeCalls(std::span<const HostCall> calls, IQZDomNode& node, Dice& dice);

/// Reads the window's lines through a screen model, and the text at a point.
void ReadScreen(HWND window, Dice& dice);

/// The tree of the window's document, built whole, with the listener; throws std::runtime_error when that fails.
ComPtr<IQZDomNode> BuildTree(IQZNodeFactory& factory, HWND window, IQZDomEventListener& listener);

/// The subtree in document order.
std::vector<ComPtr<IQZDomNode>> NodesOf(IQZDomNode& root);

/// The first place where a parent and its child disagree about each other; empty when there is none.
std::string FindBrokenLink(IQZDomNode& root);

}  // namespace qzdom::test
