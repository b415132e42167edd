#pragma once

#include <string>
#include <vector>

#include "platform/com.h"
#include "qzdom/dom_node.h"
#include "qzdom/event_listener.h"
#include "qzdom/node_factory.h"

#include <mshtml.h>

namespace qzdom {

struct LiveRegionContext {
    ComPtr<IQZNodeFactory> factory;
    ComPtr<IQZDomEventListener> listener;
    HWND window = nullptr;
    /// The tree whose nodes still show the text from before the change; null when there is none. It is held, since the
    /// host may let go of it while it hears of a change.
    ComPtr<IQZDomNode> tree;
};

/// The elements that one change touched, so that each live region among them is announced once. The nearest
/// "aria-live" decides, so a region can switch a part of itself off.
///
/// A change record tells where a change begins, not how far it runs, so the text of a region is compared with what it
/// was: the text that the tree still shows, or the text that it had when it was last looked at, where that is newer.
class LiveRegionChanges {
public:
    void Add(IHTMLElement* changed);
    /// Each alert that a change reached, once it shows with text and again when its text grows, against what the
    /// context's tree shows where the tree has it; then each region in the order in which it was first met: an atomic
    /// one whole, another by the smallest element whose text holds all that its changes added. A change that added no
    /// text is not announced, and nothing is announced that the page does not show.
    void Announce(const LiveRegionContext& context);

private:
    struct Region {
        ComPtr<IHTMLElement> element;
        std::wstring politeness;
        ComPtr<IHTMLElement> changed;
    };
    /// What a region said when it was last looked at, which is newer than the tree until the tree shows other text.
    struct SeenText {
        ComPtr<IHTMLElement> region;
        std::wstring inTree;
        std::wstring text;
    };

    void Raise(const LiveRegionContext& context, const Region& region);
    std::optional<std::wstring> LastSeenText(IHTMLElement* region, const std::optional<std::wstring>& inTree) const;
    void RememberText(IHTMLElement* region, std::wstring inTree, std::wstring text);

    std::vector<ComPtr<IHTMLElement>> alerts_;
    std::vector<Region> regions_;
    /// The most recent first, a few at most.
    std::vector<SeenText> seen_;
};

/// Whether the tree shows what lies where the element is: not inside the markup of a frame, whose node shows the
/// frame's document in its place, nor inside an element whose node in the tree shows no content of its own, such as a
/// field, a picture or a combo box. An element that the tree has no node for is new, and what holds it decides. Without
/// a tree, only frames are known.
bool LiesWhereTheTreeShowsContent(IQZDomNode* tree, IHTMLElement* element);

/// Whether the element, or one around it, has the role "alert" or "alertdialog".
bool IsInAlert(IHTMLElement* element);

/// Whether the nearest "aria-live" around the element, or on it, asks for its changes to be told.
bool IsInLiveRegion(IHTMLElement* element);

/// Announces a changed element that lies in a live region or an alert.
void OnLiveRegionChange(const LiveRegionContext& context, IHTMLElement* changed);

}  // namespace qzdom
