#pragma once

#include <gmock/gmock.h>

#include "factory/factory_ie.h"
#include "ie_node/text_node_creation.h"
#include "qzdom/text_interfaces.h"
#include "tests/support/browser_test.h"
#include "tests/support/rect_text.h"

namespace qzdom::test {

/// A text node as a host holds it. In the window, whose corner is (100, 100), a character takes 8 by 16 pixels.
class TextNodeTest : public BrowserTest {
protected:
    /// 10 columns by 3 rows.
    static constexpr RECT kSmallWindow = {100, 100, 180, 148};

    /// Opens the page in design mode and takes its document's node.
    void Edit(const sim::Source& source, sim::Options options = {}) {
        options.designMode = true;
        View(source, std::move(options));
    }

    void View(const sim::Source& source, sim::Options options = {}) {
        browser = &Open(source, std::move(options));
        root_ = CreateHtmlDocumentNode(browser->Window(), 0, 0, Page().Com(), &factory_, nullptr);
        Take(root_);
    }

    /// Takes the node of an element instead, made as the walk makes it: with the position of the start tag.
    void TakeField(std::wstring_view id) {
        const sim::Element field = browser->ById(id);
        const auto kind = field.Tag() == L"INPUT" ? IeNodeKind::NoScopeElement : IeNodeKind::ScopedElement;
        Take(CreateEditableElementNode(field.Com(), root_, kind, field.Outer().start));
    }

    template <typename Interface>
    ComPtr<Interface> As(REFIID iid = __uuidof(Interface)) const {
        ComPtr<Interface> part;
        node->QueryInterface(iid, part.PutVoid());
        return part;
    }

    sim::Page Page() const { return browser->TopPage(); }
    /// Offsets from the start of the BODY's content.
    int32_t OffsetOf(std::wstring_view text, size_t index = 0) const {
        return Page().Find(text, index).start - Origin();
    }
    void Select(int start, int end) const { Page().Select({Origin() + start, Origin() + end}); }
    void SetCaret(int offset, bool atLineEnd = false) const { Page().SetCaret(Origin() + offset, atLineEnd); }

    /// The name of a failure, for a helper that answers in text.
    static std::wstring NameOf(HRESULT result) {
        switch (result) {
            case E_FAIL:
                return L"E_FAIL";
            case E_INVALIDARG:
                return L"E_INVALIDARG";
            case E_NOTIMPL:
                return L"E_NOTIMPL";
            default:
                return L"result " + std::to_wstring(result);
        }
    }

    /// Such as "4-7 two".
    std::wstring Read(int32_t offset, TextUnitCode unit, TextUnitMode mode = TextUnitMode::Whole) const {
        Bstr text;
        TextOutputType type{};
        uint32_t start = 0;
        uint32_t end = 0;
        const HRESULT result =
            document->GetMarkedUpTextAt(offset, unit, mode, FALSE, text.Put(), nullptr, &type, &start, &end, nullptr);
        if (result != S_OK) {
            return NameOf(result);
        }
        EXPECT_EQ(type, TextOutputType::Plain);
        return std::to_wstring(start) + L"-" + std::to_wstring(end) + L" " + std::wstring(text.View());
    }

    /// Such as "4 (132,109)".
    static std::wstring PlaceText(int32_t offset, POINT point) {
        return std::to_wstring(offset) + L" (" + std::to_wstring(point.x) + L"," + std::to_wstring(point.y) + L")";
    }

    /// A VARIANT of any type, with a reserved word that VariantInit might have left as it was.
    static VARIANT OffsetVariant(VARTYPE type, LONG value) {
        VARIANT variant{};
        variant.vt = type;
        variant.wReserved1 = 0xCCCC;
        variant.lVal = value;
        return variant;
    }

private:
    int Origin() const { return browser->Body().Content().start; }

    void Take(ComPtr<IQZDomNode> taken) {
        node = std::move(taken);
        document = As<IQZTextDocument>();
        if (document) {
            document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {});
        }
    }

    // Declared first, since each must outlive the node.
    CQZNodeFactoryIE factory_;
    ComPtr<IQZDomNode> root_;

protected:
    sim::Browser* browser = nullptr;
    ComPtr<IQZDomNode> node;
    ComPtr<IQZTextDocument> document;
};

}  // namespace qzdom::test
