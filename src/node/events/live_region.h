#pragma once

#include <optional>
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
    /// The tree that a change is read in, which the announcement reads beside and leaves as it is; null when there is
    /// none. It is held,
    /// since the host may let go of it while it hears of a change.
    ComPtr<IQZDomNode> tree;
    /// Whether the tree hears of every change, so that what it showed before a change tells what the change added. With
    /// the monitor muted it lags where no element's sink saw a change: the changed element is then told as it is built
    /// now, unless the tree shows no text where it lies.
    bool treeFollowsEveryChange = true;
};

/// The elements that one change touched, so that each live region among them is announced once. The nearest
/// "aria-live" decides, so a region can switch a part of itself off.
///
/// A change record tells where a change begins, not how far it runs, so the text of a region is compared with what it
/// was. Both are read as the context's tree shows it, before the change and once the host's refresh will have caught up
/// with it, since only the tree knows what the ancestors hide and where wrongly nested tags put the content.
class LiveRegionChanges {
public:
    /// Reads what the tree shows of the changed element and of those up to its region or alert, before the host
    /// refreshes it for the change. Where the element may be new with all that it holds, and the tree has no node for
    /// it, the alerts and the regions inside it are changed too.
    void Add(IHTMLElement* changed, IQZDomNode* tree, bool mayBeNew);
    /// Reads what the context's tree will show once the host has refreshed what the sinks marked, beside the tree,
    /// which it leaves as it is. Then each alert that a change reached is told once it shows with text and again when
    /// its text grows; then each region in the order in which it was first met: an atomic one whole, another by the
    /// smallest element whose text holds all that its changes added. A change that added no text is not announced, and
    /// nothing is announced that the tree, caught up with the page, will not show.
    void Announce(const LiveRegionContext& context);

    /// What the tree showed of an element: nothing where it had no node for it.
    struct TreeText {
        uint32_t key = 0;
        std::optional<std::wstring> text;
        /// Where the text of each of its runs starts and ends, counted in the text without white space: a run that went
        /// whole was removed, even where no white space stood beside it.
        std::vector<size_t> runEdges;
        /// Taken from what was told, since the tree still showed what came before it.
        bool told = false;
    };

    /// The outermost alerts and live regions that an element holds.
    struct Inside {
        std::vector<ComPtr<IHTMLElement>> alerts;
        std::vector<ComPtr<IHTMLElement>> regions;
    };

private:
    struct Region {
        ComPtr<IHTMLElement> element;
        std::wstring politeness;
        ComPtr<IHTMLElement> changed;
    };

    void AddAlert(IQZDomNode* tree, ComPtr<IHTMLElement> alert);
    void AddRegion(IQZDomNode* tree, ComPtr<IHTMLElement> region, std::wstring politeness, IHTMLElement* changed);
    void Remember(IQZDomNode* tree, IHTMLElement* element);
    void RememberAsTold(IQZDomNode* tree, IHTMLElement* element, TreeText read);

    std::vector<ComPtr<IHTMLElement>> alerts_;
    std::vector<Region> regions_;
    std::vector<TreeText> before_;
    /// What the last announcements read of their elements as the tree would show them after the host's refresh, which
    /// the tree shows only once the host has refreshed.
    struct Told {
        TreeText read;
        /// The element keys of the nodes that were marked around the element when it was read. Once the host has
        /// refreshed them, the tree shows what was read.
        std::vector<uint32_t> marks;
    };
    std::vector<Told> told_;
};

/// Whether the tree shows what lies where the element is: not inside the markup of a frame, whose node shows the
/// frame's document in its place, nor inside an element whose node in the tree shows no content of its own, such as a
/// field, a picture or a combo box. An element that the tree has no node for is new, and what holds it decides. Without
/// a tree, only frames are known. Where the tree lags behind the page, as it does with the monitor muted, no sink may
/// have told it that what holds the element took a new role: the holders are then judged by nodes that the factory
/// builds afresh.
bool LiesWhereTheTreeShowsContent(IQZDomNode* tree, IHTMLElement* element, IQZNodeFactory* lagging = nullptr);

/// Whether the element, or one around it, has the role "alert" or "alertdialog".
bool IsInAlert(IHTMLElement* element);

/// Whether an element below the element has the role "alert" or "alertdialog", or asks with "aria-live" for its changes
/// to be told.
bool HoldsAlertOrLiveRegion(IHTMLElement* element);

/// Whether the nearest "aria-live" around the element, or on it, asks for its changes to be told.
bool IsInLiveRegion(IHTMLElement* element);

}  // namespace qzdom
