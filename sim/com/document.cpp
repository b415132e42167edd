#include "sim/com/document.h"

#include "sim/model/text.h"
#include "sim/model/url.h"

namespace qzdom::sim::com {
namespace {

constexpr std::wstring_view kBlankUrl = L"about:blank";

}  // namespace

void Selection::Set(model::Extent extent) {
    start.MoveTo(*extent.markup, extent.start);
    end.MoveTo(*extent.markup, extent.end);
    caretAtLineEnd = false;
    control = nullptr;
}

Peer& Document::PeerOf(model::Element& element) {
    while (peers_.size() <= element.Serial()) {
        peers_.emplace_back();
    }
    return peers_[element.Serial()];
}

std::shared_ptr<Document> Document::Open(std::shared_ptr<Site> site, const Source& source, std::wstring url) {
    auto document = std::make_shared<Document>(site, source, std::move(url));
    document->readyState = site->options.readyState;
    document->designMode = site->options.designMode;
    document->window_ = site->window;
    site->window->Show(document);
    return document;
}

Document::Document(std::shared_ptr<Site> owner, const Source& source, std::wstring address)
    : site(std::move(owner)),
      tree(source.AsPage(site->options.mode, site->options.scripting), site->options.mode, site->options.scripting),
      url(std::move(address)) {
    tree.Observe([this](const model::Change& change) { changes.Record(change); });
    const int start = tree.Body() ? tree.Body()->Inner().start : model::kFirstPosition;
    selection.Set({&tree.Content(), start, start});
}

Document* Document::InnerOf(model::Element& host) {
    const bool isDocumentObject = host.Is(L"OBJECT") && (IsEditingControl(host) || host.Has(L"srcdoc") ||
                                                         site->options.pages.contains(std::wstring(host.Get(L"data"))));
    if (!host.IsAttached() || (!isDocumentObject && !host.Is(L"FRAME", L"IFRAME", L"VIEWLINK"))) {
        return nullptr;
    }
    Peer& peer = PeerOf(host);
    if (!peer.inner) {
        peer.inner = Load(host);
    }
    return peer.inner.get();
}

std::shared_ptr<Document> Document::Load(model::Element& host) {
    const std::wstring name(host.Get(host.Is(L"OBJECT") ? L"data" : L"src"));
    std::wstring address = name.empty() ? std::wstring(kBlankUrl) : model::ResolveUrl(url, name);
    const Source inlineSource = host.Get(L"srcdoc");
    const auto page = site->options.pages.find(name);
    // The engine leaves a frame blank that would repeat a page around it.
    const bool loads = page != site->options.pages.end() && !IsOrLiesIn(address);

    auto inner = std::make_shared<Document>(site, loads ? page->second : inlineSource, std::move(address));
    inner->parent_ = Share();
    inner->host_ = &host;
    inner->designMode = IsEditingControl(host);
    inner->window_ = window_;
    if (inner->HasOwnWindow() && IsWindow(window_->Handle())) {
        inner->window_ = std::make_shared<HostWindow>(site->options.windowClass, window_->Handle());
        inner->window_->Show(inner);
    }
    return inner;
}

bool Document::IsOrLiesIn(std::wstring_view address) const {
    const auto parent = Parent();
    return url == address || (parent && parent->IsOrLiesIn(address));
}

bool Document::IsOfOtherDomain() const {
    const auto parent = Parent();
    const std::wstring_view origin = model::OriginOf(url);
    return parent && !origin.empty() && !EqualsIgnoreCase(origin, model::OriginOf(parent->url));
}

HostWindow& Document::Window() {
    if (const auto parent = Parent(); parent && window_ != parent->window_) {
        window_->MoveTo(parent->view.ToScreen(parent->view.BoxOf(*host_)));
    }
    return *window_;
}

model::Element* Document::ActiveElement() {
    if (focused && focused->IsAttached()) {
        return focused;
    }
    return focused || !host_ ? tree.Body() : nullptr;
}

std::wstring TitleOf(Document& document) {
    const model::Elements& titles = document.tree.ByTag(L"TITLE");
    return titles.empty() || !titles.front()->Closest(L"HEAD") ? L"" : model::InnerText(*titles.front());
}

bool IsEditingControl(const model::Element& element) {
    return element.Is(L"OBJECT") &&
           IsOneOfIgnoreCase(element.Get(L"classid"), L"clsid:2D360200-FFF5-11D1-8D03-00A0C959BC0A",
                             L"clsid:2D360201-FFF5-11D1-8D03-00A0C959BC0A");
}

}  // namespace qzdom::sim::com
