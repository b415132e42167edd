#include "dom/markup_reader.h"

#include <algorithm>

#include "platform/numbers.h"

namespace qzdom {
namespace {

constexpr LONG kStepLength = 32'767;

}  // namespace

HRESULT MarkupReader::Open(IMarkupServices& services, IHTMLElement* element) {
    QZ_RETURN_IF_FAILED(CreateMarkupPointer(services, pointer_));
    if (SUCCEEDED(pointer_->MoveAdjacentToElement(element, ELEM_ADJ_BeforeEnd))) {
        end_ = MarkupPositionOf(pointer_);
    }
    buffer_ = std::make_unique_for_overwrite<wchar_t[]>(kStepLength + 1);
    scopes_.clear();
    stayedNested_ = true;
    QZ_RETURN_IF_FAILED(pointer_->MoveAdjacentToElement(element, ELEM_ADJ_AfterBegin));
    scopes_.emplace_back(element);
    next_ = {element, ELEM_ADJ_AfterBegin, 0};
    return S_OK;
}

HRESULT MarkupReader::OpenAt(IMarkupServices& services, IHTMLElement* element, IHTMLElement* child) {
    QZ_RETURN_IF_FAILED(CreateMarkupPointer(services, pointer_));
    QZ_RETURN_IF_FAILED(pointer_->MoveAdjacentToElement(child, ELEM_ADJ_BeforeEnd));
    end_ = MarkupPositionOf(pointer_);
    if (!end_) {
        return E_FAIL;
    }
    buffer_ = std::make_unique_for_overwrite<wchar_t[]>(kStepLength + 1);
    scopes_.clear();
    stayedNested_ = true;
    QZ_RETURN_IF_FAILED(pointer_->MoveAdjacentToElement(child, ELEM_ADJ_BeforeBegin));
    scopes_.emplace_back(element);
    next_ = {child, ELEM_ADJ_BeforeBegin, 0};
    return S_OK;
}

std::optional<MarkupToken> MarkupReader::Next() {
    const auto position = MarkupPositionOf(pointer_);
    if (!position || (end_ >= 0 && position > end_)) {
        return std::nullopt;
    }
    MarkupToken token{CONTEXT_TYPE_None, *position, nullptr, {}};
    LONG length = kStepLength;
    if (FAILED(pointer_->Right(TRUE, &token.context, token.element.Put(), &length, buffer_.get())) ||
        token.context == CONTEXT_TYPE_None) {
        return std::nullopt;
    }
    if (token.context == CONTEXT_TYPE_Text) {
        token.text.assign(buffer_.get(), std::clamp<LONG>(length, 0, kStepLength));
        for (bool goesOn = length >= kStepLength; goesOn;) {
            goesOn = AppendMoreText(token.text);
        }
        token.element = CurrentScope();
        token.start = next_;
    } else {
        PassTag(token);
    }
    MoveAnchorPast(token);
    return token;
}

ComPtr<IHTMLElement> MarkupReader::CurrentScope() {
    if (scopes_.empty()) {
        if (auto scope = ReadObject(pointer_, &IMarkupPointer::CurrentScope)) {
            scopes_.push_back(std::move(scope));
        } else {
            return nullptr;
        }
    }
    return scopes_.back();
}

void MarkupReader::PassTag(const MarkupToken& token) {
    if (token.context == CONTEXT_TYPE_EnterScope && token.element) {
        scopes_.push_back(token.element);
    } else if (token.context == CONTEXT_TYPE_ExitScope) {
        // The engine gives an element the same pointer each time.
        if (!scopes_.empty() && scopes_.back().Get() == token.element.Get()) {
            scopes_.pop_back();
        } else {
            scopes_.clear();
            stayedNested_ = false;
        }
    }
}

void MarkupReader::MoveAnchorPast(const MarkupToken& token) {
    if (token.context == CONTEXT_TYPE_Text) {
        next_.chars = next_ ? ClampedAdd(next_.chars, ClampTo<LONG>(token.text.size())) : 0;
    } else if (!token.element) {
        next_ = {};
    } else {
        next_ = {token.element, token.context == CONTEXT_TYPE_EnterScope ? ELEM_ADJ_AfterBegin : ELEM_ADJ_AfterEnd, 0};
    }
}

bool MarkupReader::AppendMoreText(ArenaText& text) {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    LONG length = kStepLength;
    if (FAILED(pointer_->Right(FALSE, &context, nullptr, nullptr, nullptr)) || context != CONTEXT_TYPE_Text ||
        FAILED(pointer_->Right(TRUE, &context, nullptr, &length, buffer_.get()))) {
        return false;
    }
    text.append(buffer_.get(), std::clamp<LONG>(length, 0, kStepLength));
    return length >= kStepLength;
}

}  // namespace qzdom
