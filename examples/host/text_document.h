#pragma once

#include "shown_page.h"

namespace qzdom::example {

/// The text of a page in design mode, ready to be read by units with the default punctuation.
inline Owned<IQZTextDocument> OpenTextDocument(const ShownPage& page) {
    auto document = Query<IQZTextDocument>(page.Root());
    Check(document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {}),
          L"ConfigureTextUnitEngine");
    return document;
}

}  // namespace qzdom::example
