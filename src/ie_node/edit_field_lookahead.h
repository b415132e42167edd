#pragma once

#include <functional>

#include "dom/markup.h"

namespace qzdom {

/// Tells whether an element has an edit field inside it. A combo box must know that before its content is built,
/// because its role decides how the content is presented. Asked in document order, as by one walk, it reads no stretch
/// of markup twice, however the elements nest.
class EditFieldLookahead {
public:
    using EditFieldTest = std::function<bool(IHTMLElement*)>;

    bool HasEditFieldInside(IMarkupServices* services, IHTMLElement* element, const EditFieldTest& isEditField);

private:
    /// The last search read up to this position, and met no edit field before it.
    LONG searchedTo_ = kNoMarkupPosition;
    /// Whether it ended there because an edit field starts there.
    bool foundField_ = false;
};

}  // namespace qzdom
