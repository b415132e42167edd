#include "sim/com/accessible.h"

#include "sim/com/events.h"
#include "sim/com/html_element.h"
#include "sim/com/text_pattern.h"
#include "sim/model/accessibility.h"
#include "sim/model/forms.h"
#include "sim/model/url.h"

namespace qzdom::sim::com {
namespace {

using model::Members;

/// IAccessible over a few plain questions. Every child is an object of its own, to which a child id is passed on.
class Accessible : public Implements<DocumentObject, IAccessible, IServiceProvider, IOleWindow> {
public:
    using Implements::Implements;

    virtual ComPtr<Accessible> Parent() = 0;
    virtual LONG ChildCount() = 0;
    virtual ComPtr<Accessible> Child(LONG index) = 0;
    virtual LONG Role() = 0;
    virtual LONG State() { return 0; }
    virtual std::wstring Name() { return {}; }
    virtual std::wstring Value() { return {}; }
    virtual HRESULT TakeFocus() { return S_FALSE; }
    virtual HRESULT DoDefaultAction() { return DISP_E_MEMBERNOTFOUND; }

    virtual RECT Location() {
        const model::Point scroll = document_.view.Scroll();
        const model::Point size = document_.view.Size();
        return document_.view.ToScreen(model::Box{0, 0, size.x, size.y}.Moved(scroll.x, scroll.y));
    }

    HRESULT OnGetAccParent(IDispatch** result) override {
        Give(Parent(), result);
        return *result ? S_OK : S_FALSE;
    }

    HRESULT OnGetAccChildCount(LONG* result) override { return Answer(result, ChildCount()); }

    HRESULT OnGetAccChild(VARIANT child, IDispatch** result) override {
        return With(child, [&](Accessible& object) { return Give(ComPtr(&object), result); });
    }

    HRESULT OnGetAccRole(VARIANT child, VARIANT* result) override {
        return With(child, [&](Accessible& object) { return Give(Variant::FromI4(object.Role()), result); });
    }

    HRESULT OnGetAccState(VARIANT child, VARIANT* result) override {
        return With(child, [&](Accessible& object) { return Give(Variant::FromI4(object.State()), result); });
    }

    HRESULT OnGetAccName(VARIANT child, BSTR* result) override {
        return With(child, [&](Accessible& object) { return GiveIfAny(object.Name(), result); });
    }

    HRESULT OnGetAccValue(VARIANT child, BSTR* result) override {
        return With(child, [&](Accessible& object) { return GiveIfAny(object.Value(), result); });
    }

    HRESULT OnGetAccSelection(VARIANT* result) override {
        for (LONG index = 0, count = ChildCount(); index < count; ++index) {
            if (const auto child = Child(index); child->State() & STATE_SYSTEM_SELECTED) {
                return Give(Variant::FromDispatch(child), result);
            }
        }
        return S_FALSE;
    }

    HRESULT OnAccLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (!left || !top || !width || !height) {
            return E_POINTER;
        }
        return With(child, [&](Accessible& object) {
            const RECT rect = object.Location();
            *left = rect.left;
            *top = rect.top;
            *width = rect.right - rect.left;
            return Answer(height, rect.bottom - rect.top);
        });
    }

    HRESULT OnAccSelect(LONG flags, VARIANT child) override {
        return With(child,
                    [&](Accessible& object) { return flags & SELFLAG_TAKEFOCUS ? object.TakeFocus() : S_FALSE; });
    }

    HRESULT OnAccDoDefaultAction(VARIANT child) override {
        return With(child, [](Accessible& object) { return object.DoDefaultAction(); });
    }

    HRESULT OnGetWindow(HWND* result) override { return Answer(result, document_.Window().Handle()); }

    HRESULT OnQueryService(REFGUID service, REFIID iid, void** result) override {
        return GiveDocumentService(document_, service, iid, result);
    }

private:
    static HRESULT GiveIfAny(std::wstring_view text, BSTR* result) {
        return text.empty() ? S_FALSE : Give(text, result);
    }

    template <typename Action>
    HRESULT With(const VARIANT& child, Action action) {
        if (child.vt != VT_I4 || child.lVal < 0 || (child.lVal != CHILDID_SELF && child.lVal > ChildCount())) {
            return E_INVALIDARG;
        }
        const ComPtr<Accessible> object = child.lVal == CHILDID_SELF ? ComPtr(this) : Child(child.lVal - 1);
        return action(*object);
    }
};

ComPtr<Accessible> WindowOf(Document& document);
ComPtr<Accessible> ClientOf(Document& document);
ComPtr<Accessible> ForElement(Document& document, model::Element* element);

class WindowAccessible : public Accessible {
public:
    using Accessible::Accessible;

    ComPtr<Accessible> Parent() override {
        const auto parent = document_.Parent();
        return parent ? ForElement(*parent, document_.Host()) : nullptr;
    }
    LONG ChildCount() override { return 1; }
    ComPtr<Accessible> Child(LONG) override { return ClientOf(document_); }
    LONG Role() override { return ROLE_SYSTEM_WINDOW; }

    HRESULT OnQueryService(REFGUID service, REFIID iid, void** result) override {
        // The window of the editing control is the control's, which keeps its document to itself.
        const bool ofControl = document_.Host() && IsEditingControl(*document_.Host());
        return ofControl ? E_NOINTERFACE : Accessible::OnQueryService(service, iid, result);
    }
};

class ClientAccessible : public Accessible {
public:
    using Accessible::Accessible;

    ComPtr<Accessible> Parent() override { return WindowOf(document_); }
    LONG ChildCount() override { return document_.tree.Body() ? 1 : 0; }
    ComPtr<Accessible> Child(LONG) override { return ForElement(document_, document_.tree.Body()); }
    LONG Role() override { return ROLE_SYSTEM_CLIENT; }
};

/// The list that drops down from a SELECT, and holds its options.
class DropDownList : public Accessible {
public:
    DropDownList(Document& document, model::Element& select) : Accessible(document), select_(select) {}

    ComPtr<Accessible> Parent() override { return ForElement(document_, &select_); }
    LONG ChildCount() override { return static_cast<LONG>(Options().size()); }
    ComPtr<Accessible> Child(LONG index) override { return ForElement(document_, Options()[index]); }
    LONG Role() override { return ROLE_SYSTEM_LIST; }
    LONG State() override { return STATE_SYSTEM_INVISIBLE; }
    RECT Location() override { return {}; }

private:
    const model::Elements& Options() { return document_.tree.MembersOf(select_, Members::Options); }

    model::Element& select_;
};

class ElementAccessible : public Accessible {
public:
    ElementAccessible(Document& document, model::Element& element) : Accessible(document), element_(element) {}

    ComPtr<Accessible> Parent() override {
        model::Element* parent = element_.Parent();
        while (parent && !model::IsAccessibleChild(*parent)) {
            parent = parent->Parent();
        }
        if (parent) {
            return model::IsDropDown(*parent) ? ListOf(*parent) : ForElement(document_, parent);
        }
        const auto outer = document_.Parent();
        return outer && !document_.HasOwnWindow() ? ForElement(*outer, document_.Host()) : ClientOf(document_);
    }

    LONG ChildCount() override {
        if (Document* const inner = document_.InnerOf(element_)) {
            return inner->tree.Body() ? 1 : 0;
        }
        return model::IsDropDown(element_) ? 1 : static_cast<LONG>(Children().size());
    }

    ComPtr<Accessible> Child(LONG index) override {
        if (Document* const inner = document_.InnerOf(element_)) {
            return inner->HasOwnWindow() ? WindowOf(*inner) : ForElement(*inner, inner->tree.Body());
        }
        return model::IsDropDown(element_) ? ListOf(element_) : ForElement(document_, Children()[index]);
    }

    LONG Role() override { return model::AccessibleRole(element_); }

    LONG State() override {
        const auto& visited = document_.site->options.visited;
        const bool traversed = model::IsLink(element_) && std::ranges::find(visited, Address()) != visited.end();
        return model::AccessibleState(element_) | (HasFocus() ? STATE_SYSTEM_FOCUSED : 0) |
               (traversed ? STATE_SYSTEM_TRAVERSED : 0);
    }

    std::wstring Name() override { return IsBody() ? TitleOf(document_) : model::AccessibleName(element_); }

    std::wstring Value() override {
        if (IsBody()) {
            return document_.url;
        }
        return model::IsLink(element_) ? Address() : model::AccessibleValue(element_);
    }

    RECT Location() override {
        if (IsBody()) {
            return Accessible::Location();
        }
        const bool shown = element_.IsAttached() && element_.CurrentStyle().displayed;
        return shown ? document_.view.ToScreen(document_.view.BoxOf(element_)) : RECT{};
    }

    HRESULT TakeFocus() override {
        RecordAction(document_, L"take focus", element_);
        return TryFocus(document_, element_);
    }

    HRESULT DoDefaultAction() override {
        RecordAction(document_, L"default action", element_);
        Click(document_, element_);
        return S_OK;
    }

    HRESULT OnQueryService(REFGUID service, REFIID iid, void** result) override {
        if (service == __uuidof(IAccessibleEx) && IsBody()) {
            return GiveService(AutomationElementOf(document_), iid, result);
        }
        return service == __uuidof(IHTMLElement) ? GiveService(HtmlElementOf(document_, &element_), iid, result)
                                                 : Accessible::OnQueryService(service, iid, result);
    }

private:
    bool IsBody() const { return element_.Is(L"BODY", L"FRAMESET"); }
    std::wstring Address() const { return model::ResolveUrl(document_.url, element_.Get(L"href")); }
    const model::Elements& Children() { return document_.tree.MembersOf(element_, Members::Accessible); }

    ComPtr<Accessible> ListOf(model::Element& select) {
        return Object::In<DropDownList>(document_.PeerOf(select).dropDownList, document_, select);
    }

    /// An element with an active descendant passes its focus on to it.
    bool HasFocus() const {
        const model::Element* const active = document_.ActiveElement();
        const bool delegates = active && !active->Get(L"aria-activedescendant").empty();
        const model::Element* const descendant =
            delegates ? document_.tree.ById(active->Get(L"aria-activedescendant")) : nullptr;
        return &element_ == (descendant ? descendant : active);
    }

    model::Element& element_;
};

ComPtr<Accessible> WindowOf(Document& document) {
    return Object::In<WindowAccessible>(document.windowAccessible, document);
}

ComPtr<Accessible> ClientOf(Document& document) {
    return Object::In<ClientAccessible>(document.clientAccessible, document);
}

ComPtr<Accessible> ForElement(Document& document, model::Element* element) {
    return element ? Object::In<ElementAccessible>(document.PeerOf(*element).accessible, document, *element) : nullptr;
}

}  // namespace

ComPtr<IAccessible> WindowAccessibleOf(Document& document) {
    return WindowOf(document);
}

ComPtr<IAccessible> ClientAccessibleOf(Document& document) {
    return ClientOf(document);
}

ComPtr<IAccessible> AccessibleOf(Document& document, model::Element* element) {
    return ForElement(document, element);
}

}  // namespace qzdom::sim::com
