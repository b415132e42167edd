#pragma once

#include "platform/com.h"
#include "qzdom/dom_node.h"
#include "qzdom/node_factory.h"

namespace qzdom {

/// A node over the element that belongs to no tree; null without a factory or an element, and when it cannot be made.
inline ComPtr<IQZDomNode> CreateElementNodeViaFactory(IQZNodeFactory* factory, IUnknown* element) noexcept {
    ComPtr<IQZDomNode> node;
    BOOL created = FALSE;
    if (!factory || FAILED(factory->CreateElementNode(element, node.Put(), &created)) || !created) {
        return nullptr;
    }
    return node;
}

}  // namespace qzdom
