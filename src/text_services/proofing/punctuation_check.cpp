/*
 * Tests one character at a time for wrong spacing around a punctuation mark and for a lowercase
 * letter after the end of a sentence. CheckPunctuation is the way in: it drops characters outside
 * kMarks, then runs the spacing check and, when its flag is set, the sentence check. Periods of
 * abbreviations and web addresses count neither as glued marks nor as sentence ends. Issues go to
 * the ProofText that the caller passed in.
 */
#include "text_services/proofing/punctuation_check.h"

#include <cwctype>
#include <string_view>

#include "platform/strings.h"
#include "text_services/proofing/languages.h"
#include "text_services/units/character_classes.h"

namespace qzdom {
namespace {

// The order matters, as the two lists below are cut from this one: the semicolon, colon,
// exclamation mark and question mark must stay together at the end, with the question mark last.
constexpr std::wstring_view kMarks = L".,'\"@$%()[]{};:!?";
/// French sets a space before semicolons, colons, exclamation marks and question marks.
constexpr std::wstring_view kFrenchMarks = kMarks.substr(0, kMarks.find(L';'));
/// The marks that can glue two words together: all but the question mark.
constexpr std::wstring_view kGluingMarks = kMarks.substr(0, kMarks.find(L'?'));

constexpr std::wstring_view GetPunctuationMarks(LANGID language) noexcept {
    return IsFrench(language) ? kFrenchMarks : kMarks;
}

}  // namespace

void PunctuationCheck::CheckPunctuation(int32_t index) {
    if (!IsInSet(kMarks, text_[index])) {
        return;
    }
    CheckSpacing(index);
    if (HasAny(checks_, ProofCheckFlags::LowercaseSentenceStart)) {
        CheckSentenceStart(index);
    }
}

void PunctuationCheck::CheckSpacing(int32_t index) {
    const bool standsAlone = HasAny(checks_, ProofCheckFlags::SpaceBeforePunctuation) && text_.IsSpace(index - 1) &&
                             (text_.IsSpace(index + 1) || text_[index + 1] == 0);
    const bool insideWord = HasAny(checks_, ProofCheckFlags::PunctuationInsideWord) && IsGlued(index) &&
                            !text_.IsApostropheInsideWord(index) && !IsAbbreviationPeriod(index) &&
                            !urls_.IsUrlPeriod(index);
    if (!standsAlone && !insideWord) {
        return;
    }
    const LANGID language = text_.LanguageOf(index);
    // In French "salut !" passes here, because the exclamation mark is not in the French list.
    if (!IsInSet(GetPunctuationMarks(language), text_[index])) {
        return;
    }
    if (standsAlone) {
        text_.Report(TextIssueKind::SpaceBeforePunctuation, index);
    } else if (!IsJapanese(language)) {
        text_.Report(TextIssueKind::PunctuationInsideWord, index);
    }
}

void PunctuationCheck::CheckSentenceStart(int32_t index) {
    // Looking two back also lets the second period of "e.g. this" pass.
    if (!IsSentenceMark(text_[index]) || IsAbbreviationPeriod(index) || IsAbbreviationPeriod(index - 2) ||
        urls_.IsUrlPeriod(index)) {
        return;
    }
    // A comma or a closing parenthesis shows that the sentence goes on.
    const int32_t next = betweenSentences_.FindEnd(index + 1, text_.Length(), [&](int32_t i) {
        return !IsWordCharacter(text_[i]) && !IsOneOf(text_[i], L',', L')');
    });
    if (text_.IsLetter(next) && !std::iswupper(text_[next])) {
        text_.Report(TextIssueKind::LowercaseSentenceStart, next);
    }
}

bool PunctuationCheck::IsGlued(int32_t index) const {
    // Only the last of several marks has a letter after it, so "one),two" is reported once, at the
    // comma. The walk below then goes back over the comma and the parenthesis to the "e".
    if (!text_.IsLetter(index + 1)) {
        return false;
    }
    while (IsInSet(kGluingMarks, text_[index])) {
        --index;
    }
    return text_.IsLetter(index);
}

/// The first period of "e.g.".
bool PunctuationCheck::IsAbbreviationPeriod(int32_t index) const {
    return text_[index] == L'.' && text_.IsLetter(index - 1) && text_.IsLetter(index + 1) && text_[index + 2] == L'.';
}

}  // namespace qzdom
