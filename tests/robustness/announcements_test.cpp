// A host that listens to a page while a script edits it, step after step, and checks what it hears against what
// changed: each change of what is shown is reported, each new text of a live region is read once and whole, nothing
// hidden or gone is announced, and the focus is given as the element that has it.
//
//     QZDOM_ANNOUNCE_PAGES=folder   also edits the HTML files of that folder and its subfolders
//     QZDOM_ANNOUNCE_SEED=1234      the first seed of the random pages
//     QZDOM_ANNOUNCE_RANDOM=500     how many random pages, instead of the short run's
//     QZDOM_ANNOUNCE_STEPS=200      the steps on each page, instead of the short run's
//     QZDOM_ANNOUNCE_EVERY=1        prints every fault, not only the first of each kind
//
// A page, random or real, is given a few live regions, an alert and fields of its own. Each step makes one edit: new
// text in a region, an element hidden or shown, a state, a value, the focus, an insertion or a removal, or a random
// disturbance; the engine notifies the sinks after each batch or at each record, and the monitor may be muted. What was
// heard is then judged against a tree built afresh, and the host refreshes; a refresh that differs from a fresh build
// is listed, not judged here.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "factory/factory_ie.h"
#include "node/node_queries.h"
#include "platform/strings.h"
#include "tests/robustness/host_calls.h"
#include "tests/robustness/random_page.h"
#include "tests/support/browser_test.h"
#include "tests/support/recording_listener.h"
#include "tests/support/tree_dump.h"
#include "tests/support/utf8.h"

namespace qzdom::test {
namespace {

constexpr uint32_t kRandomPagesOfShortRun = 12;
constexpr int kStepsOfShortRun = 40;
constexpr int kItemsPerRandomPage = 40;

std::optional<uint32_t> Setting(const char* name) {
    const char* const text = std::getenv(name);
    return text && *text ? std::optional<uint32_t>(std::strtoul(text, nullptr, 10)) : std::nullopt;
}

/// The regions, alert and fields that every page is given, each in a wrapper that an edit may hide. The ids start with
/// "qz" so that no page has them already.
constexpr const char* kFixtures[] = {
    "<div id=qzwrap0><div id=qzlive0 aria-live=polite></div></div>",
    "<div id=qzwrap1><div id=qzlive1 aria-live=assertive><p id=qzpart1>Old news</p></div></div>",
    "<div id=qzwrap2><div id=qzlive2 aria-live=polite aria-atomic=true>Score <b id=qzpart2>0</b></div></div>",
    "<div id=qzwrap3><div id=qzlive3 aria-live=polite>Loud <span id=qzpart3 aria-live=off>quiet</span></div></div>",
    "<div id=qzwrap4><p id=qzalert role=alert></p></div>",
    ("<div id=qzwrap5><input id=qzfield value=typed><input type=checkbox id=qzcheck><a href=#x id=qzlink>Go</a>"
     "<span role=checkbox aria-checked=false tabindex=0 id=qzaria>Agree</span></div>"),
};
/// The elements whose text an edit replaces; those in a live region are read when their text arrives.
constexpr const wchar_t* kTextTargets[] = {L"qzlive0", L"qzpart1", L"qzpart2", L"qzpart3", L"qzalert", L"qzlive1"};
constexpr const wchar_t* kFocusTargets[] = {L"qzfield", L"qzcheck", L"qzlink", L"qzaria"};

/// Where a page's own elements may take a fixture without its being hidden by what holds it.
bool MayHoldFixture(const sim::Element& element) {
    return IsOneOf(element.Tag(), L"BODY", L"DIV", L"SECTION", L"ARTICLE", L"MAIN", L"LI", L"DD", L"BLOCKQUOTE", L"TD");
}

std::wstring Condensed(std::wstring_view text) {
    std::wstring kept;
    std::ranges::copy_if(text, std::back_inserter(kept), [](wchar_t c) { return !std::iswspace(c) && c != 0xA0; });
    return kept;
}

/// The words of a run are "Word1x", "Word2x" and so on, so that none holds another, even where joined texts put no
/// space between them.
size_t CountWord(std::wstring_view text, std::wstring_view word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::wstring_view::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

/// All that the tree shows, joined as the tree joins the texts of its nodes: the shown text of each node without
/// children, in the order of the tree. A node that is hidden itself but not its content, such as the document's own
/// node or a region without a name, says nothing of its own and lets its children speak.
std::wstring ShownText(IQZDomNode& node) {
    if (!node.GetChild(0)) {
        return ShownTextOf(node);
    }
    std::wstring text;
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        text += ShownText(*child);
    }
    return text;
}

/// Whether the page shows the element, through all that holds it, as the engine's styles and ARIA say.
bool IsShown(const sim::Element& element, const sim::Page& page) {
    bool visibilityDecided = false;
    // The handles give no parent, so the chain is found by the spans that hold the element.
    const sim::Span outer = element.Outer();
    std::vector<sim::Element> chain;
    for (const sim::Element& candidate : page.Elements()) {
        const sim::Span around = candidate.Outer();
        if (around.start <= outer.start && outer.end <= around.end) {
            chain.push_back(candidate);
        }
    }
    if (chain.empty() || !(chain.back() == element)) {
        return false;  // It has left the page.
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The attribute "hidden" is a default display of none, which a display given in the style overrides.
        const std::wstring display = it->Style(L"display");
        if (EqualsIgnoreCase(display, L"none") || (it->Attribute(L"hidden") && display.empty()) ||
            EqualsIgnoreCase(it->Attribute(L"aria-hidden").value_or(L""), L"true") ||
            IsOneOf(it->Tag(), L"HEAD", L"SCRIPT", L"STYLE", L"TITLE")) {
            return false;
        }
        const std::wstring visibility = it->Style(L"visibility");
        if (!visibilityDecided && !visibility.empty() && !EqualsIgnoreCase(visibility, L"inherit")) {
            if (EqualsIgnoreCase(visibility, L"hidden")) {
                return false;
            }
            visibilityDecided = true;
        }
    }
    return true;
}

/// The element and those around it, as the engine's parents lead: where tags are nested wrongly, they need not hold
/// its markup.
std::vector<sim::Element> SelfAndParents(const sim::Element& element, const sim::Page& page) {
    const auto identity = [](IUnknown* object) {
        ComPtr<IUnknown> unknown;
        object->QueryInterface(IID_PPV_ARGS(unknown.Put()));
        return unknown.Get();
    };
    const std::vector<sim::Element> elements = page.Elements();
    std::vector<sim::Element> chain{element};
    for (ComPtr<IHTMLElement> current = element.Com(); current;) {
        ComPtr<IHTMLElement> parent;
        if (FAILED(current->get_parentElement(parent.Put())) || !parent) {
            break;
        }
        const auto found = std::ranges::find_if(elements, [&](const sim::Element& candidate) {
            return identity(candidate.Com().Get()) == identity(parent.Get());
        });
        if (found == elements.end()) {
            break;
        }
        chain.push_back(*found);
        current = parent;
    }
    return chain;
}

/// The live region that announces a change of the element, if one does: the nearest "aria-live" decides.
std::optional<sim::Element> AnnouncingRegion(const sim::Element& element, const sim::Page& page) {
    for (const sim::Element& candidate : SelfAndParents(element, page)) {
        if (const auto live = candidate.Attribute(L"aria-live")) {
            return EqualsIgnoreCase(*live, L"off") ? std::nullopt : std::optional(candidate);
        }
    }
    return std::nullopt;
}

/// A page's text may hold a NUL, which would end the printed line there.
std::string Printable(std::string_view call) {
    std::string shown;
    for (const char c : call) {
        shown += c == '\0' ? std::string_view("\\0") : std::string_view(&c, 1);
    }
    return shown;
}

std::wstring Wide(std::string_view utf8) {
    std::wstring text(utf8.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

/// Whether the element is an alert or lies in one, which then reads the change in place of any live region.
bool IsInAlert(const sim::Element& element, const sim::Page& page) {
    return std::ranges::any_of(SelfAndParents(element, page), [](const sim::Element& candidate) {
        return candidate.Attribute(L"role").value_or(L"").starts_with(L"alert");
    });
}

/// The element that has the focus in each document, from the top one down: a frame that has it passes it on to what
/// has it in the frame's document, whose monitor tells of it in turn.
std::vector<sim::Element> FocusChain(const sim::Page& page) {
    constexpr size_t kMostFramesDeep = 16;
    std::vector<sim::Element> chain;
    for (std::optional<sim::Element> active = page.ActiveElement(); active && chain.size() < kMostFramesDeep;) {
        chain.push_back(*active);
        if (!IsOneOf(active->Tag(), L"IFRAME", L"FRAME")) {
            break;
        }
        try {
            active = active->InnerPage().ActiveElement();
        } catch (const std::invalid_argument&) {
            break;  // A frame without a document.
        }
    }
    return chain;
}

std::string NameOf(const sim::Element& element) {
    const std::wstring id = element.Attribute(L"id").value_or(L"");
    return Utf8(element.Tag() + (id.empty() ? L"" : L"#" + id));
}

/// One call of the listener, taken apart.
struct Heard {
    std::string kind;
    std::string node;
    std::wstring text;
};

Heard Parse(const std::string& call) {
    Heard heard{call.substr(0, call.find(' '))};
    std::istringstream words(call.substr(heard.kind.size()));
    if (heard.kind == "LiveRegionChanged" || heard.kind == "FocusChanged") {
        words >> heard.node;
    }
    // The text is the last quoted argument, and may hold quotes itself: it follows the politeness of a region, and is
    // the only one of an alert.
    const size_t end = call.rfind('\'');
    const size_t start = heard.kind == "LiveRegionChanged" ? call.find(";' '")
                         : heard.kind == "Alert"           ? call.find('\'')
                                                           : std::string::npos;
    const size_t skipped = heard.kind == "LiveRegionChanged" ? 4 : 1;
    if (start != std::string::npos && end != std::string::npos && start + skipped <= end) {
        heard.text = Wide(call.substr(start + skipped, end - start - skipped));
    }
    return heard;
}

/// What one step did, so that what is heard can be judged.
struct Expectation {
    std::string edit;
    /// A word that the step brought into a live region or an alert that the page shows, and that must be read once.
    std::wstring announcedWord;
    /// Whether the word may go unheard: a muted monitor hears only changes of an element's own text.
    bool mayBeUnheard = false;
    bool toAlert = false;
    /// Whether the step may add shown text to a live region other than with the word.
    bool mayAnnounceOther = false;
    /// Whether a muted monitor may miss the step: only changes of an element reach its sink.
    bool reachesSinks = true;
    bool movesFocus = false;
};

struct Figures {
    size_t pages = 0;
    size_t steps = 0;
    std::map<std::string, size_t> faults;
    std::map<std::string, std::string> firstFault;
    std::vector<std::string> refreshFaults;
};

class ListeningVisit {
public:
    ListeningVisit(const sim::Source& source, uint32_t seed, std::string name, bool random, Figures& figures)
        : dice_(seed),
          name_(std::move(name)),
          figures_(figures),
          atEachRecord_(dice_.Flip()),
          browser_(source, {.changeNotices =
                                atEachRecord_ ? sim::ChangeNotices::AtEachRecord : sim::ChangeNotices::AfterEachBatch}),
          random_(random) {
        muted_ = dice_.OneIn(3);
        factory_.SetDocumentOptions(muted_ ? DocumentOption::MuteChangeMonitor : DocumentOption{});
        AddFixtures();
    }

    ~ListeningVisit() {
        root_.Reset();
        factory_.StopWatchingAll();
    }

    void Run(int steps) {
        root_ = BuildTree();
        CollectKeys(*root_, freshKeys_);
        before_ = Dump(*root_);
        for (int step = 0; step < steps; ++step) {
            step_ = step;
            TakeStep();
            ++figures_.steps;
        }
        ++figures_.pages;
    }

private:
    sim::Page Page() const { return browser_.TopPage(); }

    void AddFixtures() {
        std::vector<sim::Element> holders = Page().Elements();
        std::erase_if(holders, [&](const sim::Element& element) { return !MayHoldFixture(element); });
        for (const char* fixture : kFixtures) {
            // Random pages are hostile all through, so there the fixtures go in the body itself.
            const sim::Element holder = holders.empty() || random_ ? Page().Body() : dice_.From(holders);
            holder.Append(fixture);
        }
    }

    ComPtr<IQZDomNode> BuildTree() { return test::BuildTree(factory_, browser_.Window(), listener_); }

    static std::string Dump(IQZDomNode& root) {
        std::string dump = DumpEverything(root);
        for (size_t start = 0; (start = dump.find(" at=", start)) != std::string::npos;) {
            dump.erase(start, dump.find(' ', start + 1) - start);
        }
        return dump;
    }

    /// The key of an element's nodes: the low half of its identity.
    static uint32_t KeyOf(const sim::Element& element) {
        ComPtr<IUnknown> identity;
        element.Com()->QueryInterface(IID_PPV_ARGS(identity.Put()));
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(identity.Get()));
    }

    static void CollectKeys(IQZDomNode& node, std::set<uint32_t>& keys) {
        keys.insert(node.GetElementKey());
        for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
            CollectKeys(*child, keys);
        }
    }

    std::wstring NewWord() { return L"Word" + std::to_wstring(++words_) + L"x"; }

    sim::Element ById(const wchar_t* id) const { return Page().ById(id); }

    /// Edits the page as a script does, and says what a host should hear of it.
    Expectation Edit() {
        Expectation expected;
        const std::wstring word = NewWord();
        const auto intoRegion = [&](const sim::Element& element, bool whole) {
            const auto region = AnnouncingRegion(element, Page());
            if ((region || IsInAlert(element, Page())) && IsShown(element, Page())) {
                expected.announcedWord = word;
                expected.mayBeUnheard = muted_ && !whole;
                expected.toAlert = IsInAlert(element, Page());
            }
        };
        switch (dice_.Below(9)) {
            case 0: {
                const sim::Element target = ById(dice_.From(kTextTargets));
                expected.edit = "text of " + Utf8(*target.Attribute(L"id"));
                target.SetText(word);
                intoRegion(target, true);
                break;
            }
            case 1: {
                const sim::Element target = ById(dice_.Of({L"qzlive0", L"qzlive1", L"qzlive3", L"qzpart3"}));
                expected.edit = "append to " + Utf8(*target.Attribute(L"id"));
                target.Append(dice_.Flip() ? Utf8(L"<b>" + word + L"</b>") : Utf8(L" " + word));
                intoRegion(target, false);
                expected.reachesSinks = !muted_;
                break;
            }
            case 2: {
                const sim::Element target = ById(dice_.Of({L"qzlive0", L"qzlive1", L"qzpart1"}));
                expected.edit = "typed into " + Utf8(*target.Attribute(L"id"));
                Page().Insert(target.Content().start, Utf8(word + L" "));
                intoRegion(target, false);
                expected.reachesSinks = !muted_;
                break;
            }
            case 3: {
                const sim::Element target = ById(dice_.Of({L"qzwrap0", L"qzwrap1", L"qzwrap2", L"qzwrap3", L"qzwrap4",
                                                           L"qzlive1", L"qzpart1", L"qzpart2", L"qzwrap5"}));
                const bool wasShown = IsShown(target, Page());
                const auto [name, on, off] = dice_.Of<std::tuple<const wchar_t*, const wchar_t*, const wchar_t*>>(
                    {{L"aria-hidden", L"true", nullptr},
                     {L"hidden", L"", nullptr},
                     {L"style.display", L"none", L""},
                     {L"style.visibility", L"hidden", L""}});
                const bool hide = dice_.Flip();
                expected.edit =
                    std::string(hide ? "hid " : "showed ") + Utf8(*target.Attribute(L"id")) + " by " + Utf8(name);
                const std::wstring_view property(name);
                if (property.starts_with(L"style.")) {
                    target.SetStyle(property.substr(6), hide ? on : off);
                } else if (hide) {
                    target.SetAttribute(property, on);
                } else {
                    target.RemoveAttribute(property);
                }
                // What a region shows again is new to whoever listens.
                expected.mayAnnounceOther = !wasShown && IsShown(target, Page());
                break;
            }
            case 4: {
                const auto name = dice_.Of({L"aria-checked", L"aria-selected", L"aria-expanded"});
                const sim::Element target = dice_.Flip() ? ById(L"qzaria") : dice_.From(Page().Elements());
                expected.edit = "set " + Utf8(name) + " of " + Utf8(target.Tag());
                // Only a node has a sink, and with the monitor muted the host's tree misses what was inserted.
                expected.reachesSinks =
                    !muted_ || root_->FindByElementKey(KeyOf(target)) || !freshKeys_.contains(KeyOf(target));
                target.SetAttribute(name, dice_.Flip() ? L"true" : L"false");
                break;
            }
            case 5:
                expected.edit = "value of the field";
                ById(L"qzfield").SetValue(word);
                break;
            case 6: {
                const sim::Element target = ById(dice_.From(kFocusTargets));
                expected.edit = "focus to " + Utf8(*target.Attribute(L"id"));
                expected.movesFocus = true;
                target.Focus();
                break;
            }
            case 7: {
                std::vector<sim::Element> elements = Page().Elements();
                std::erase_if(elements, [&](const sim::Element& element) {
                    return IsOneOf(element.Tag(), L"HTML", L"HEAD", L"BODY") ||
                           element.Attribute(L"id").value_or(L"").starts_with(L"qz") || !IsShown(element, Page());
                });
                if (elements.empty()) {
                    break;
                }
                const sim::Element target = dice_.From(elements);
                if (dice_.Flip()) {
                    expected.edit = "removed " + Utf8(target.Tag());
                    target.Remove();
                } else {
                    expected.edit = "appended to " + Utf8(target.Tag());
                    target.Append(Utf8(L"<span>" + word + L"</span>"));
                    // An element without content, such as a BR, has it put beside itself.
                    for (const sim::Element& element : Page().Elements()) {
                        if (element.Tag() == L"SPAN" && element.Text() == word) {
                            intoRegion(element, false);
                        }
                    }
                    // A page's own region may hold it, in an element whose text does not show.
                    expected.mayBeUnheard = true;
                }
                expected.reachesSinks = !muted_;
                break;
            }
            default:
                expected.edit = "disturbed the page";
                DisturbPage(Page(), dice_);
                expected.mayAnnounceOther = true;
                expected.mayBeUnheard = true;
                expected.reachesSinks = !muted_;
                break;
        }
        return expected;
    }

    void TakeStep() {
        const std::vector<sim::Element> focusedBefore = FocusChain(Page());
        Expectation expected;
        try {
            expected = Edit();
        } catch (const std::invalid_argument&) {
            // The browser refuses some edits, such as HTML inside an INPUT.
        }
        sim::PumpMessages();
        const RecordingListener::Calls calls = listener_.Take();
        const ComPtr<IQZDomNode> fresh = BuildTree();
        const std::string after = Dump(*fresh);
        // Read as the listener's texts are, through UTF-8, so that a lone surrogate reads alike in both.
        const std::wstring shownText = Wide(Utf8(Condensed(ShownText(*fresh))));
        listener_.Take();

        const std::vector<sim::Element> focused = FocusChain(Page());
        Judge(expected, calls, after != before_, shownText, focusedBefore != focused, focused);

        // What a host does when it hears that content changed.
        root_->Refresh();
        root_->RefreshDirty();
        listener_.Take();
        if (Dump(*root_) != after && !muted_) {
            figures_.refreshFaults.push_back(name_ + " step " + std::to_string(step_) + ": " + expected.edit +
                                             (atEachRecord_ ? ", at each record" : ""));
            root_ = fresh;
        }
        before_ = after;
        freshKeys_.clear();
        CollectKeys(*fresh, freshKeys_);
    }

    void Fault(const std::string& kind, const Expectation& expected, const RecordingListener::Calls& calls) {
        if (figures_.faults[kind]++ == 0 || std::getenv("QZDOM_ANNOUNCE_EVERY")) {
            std::string heard;
            for (const std::string& call : calls) {
                heard += "\n    " + Printable(call);
            }
            if (figures_.faults[kind] > 1) {
                std::printf("%s: %s\n", kind.c_str(), figures_.firstFault[kind].c_str());
            }
            figures_.firstFault[kind] = name_ + " step " + std::to_string(step_) + " (" + expected.edit +
                                        (muted_ ? ", muted" : "") + (atEachRecord_ ? ", at each record" : "") +
                                        "), heard:" + heard;
        }
    }

    void Judge(const Expectation& expected, const RecordingListener::Calls& calls, bool treeChanged,
               const std::wstring& shownText, bool focusMoved, const std::vector<sim::Element>& focused) {
        size_t contentChanges = 0;
        size_t wordsHeard = 0;
        size_t focusEvents = 0;
        std::string lastFocus;
        std::vector<std::wstring> announced;
        for (const std::string& call : calls) {
            const Heard heard = Parse(call);
            if (heard.kind == "ContentChanged") {
                ++contentChanges;
                continue;
            }
            if (heard.kind == "FocusChanged") {
                ++focusEvents;

                // A frame only passes the focus on to what has it in the frame's document: that is the one to hear.
                if (focused.empty() || NameOf(focused.back()) != heard.node) {
                    Fault("focus given as another node", expected, calls);
                }
                lastFocus = heard.node;
                continue;
            }
            if (heard.kind != "LiveRegionChanged" && heard.kind != "Alert") {
                continue;
            }
            const std::wstring text = Condensed(heard.text);
            if (text.empty() || shownText.find(text) == std::wstring::npos) {
                Fault("announced what the page does not show", expected, calls);
            }
            if (std::ranges::find(announced, text) != announced.end()) {
                Fault("announced twice", expected, calls);
            }
            announced.push_back(text);
            const size_t count = expected.announcedWord.empty() ? 0 : CountWord(heard.text, expected.announcedWord);
            // The tree may show the word twice, as where a part of the region takes its name from the region's own
            // text: one announcement that holds both places reads it as often, and a second one reads it again.
            const size_t shownTimes = std::max<size_t>(1, CountWord(shownText, expected.announcedWord));
            wordsHeard += count > 0 ? std::max<size_t>(1, count + 1 - std::min(count, shownTimes)) : 0;
            if (count == 0 && !expected.mayAnnounceOther) {
                Fault("announced what did not change", expected, calls);
            }
            if ((heard.kind == "Alert") != expected.toAlert && count > 0) {
                Fault("announced in the wrong way", expected, calls);
            }
        }
        // What the tree does not show, such as the content of an ARIA tree outside its items, is not to be heard.
        const bool wordShown = shownText.find(expected.announcedWord) != std::wstring::npos;
        if (!expected.announcedWord.empty() && wordsHeard == 0 && !expected.mayBeUnheard && wordShown) {
            Fault("new text of a region not announced", expected, calls);
        }
        if (wordsHeard > 1) {
            Fault("new text announced twice", expected, calls);
        }
        if (treeChanged && contentChanges == 0 && expected.reachesSinks) {
            Fault("shown change not reported", expected, calls);
        }
        // The engine tells of a focus that a script moves; where the focused element goes, the focus is lost without
        // a word, and the page holds no element that could be named.
        if (expected.movesFocus && focusMoved && focusEvents != 1) {
            Fault("focus move not heard once", expected, calls);
        }
        if (!focusMoved && focusEvents != 0) {
            Fault("focus heard where it did not move", expected, calls);
        }
        if (focusEvents != 0 && !focused.empty() && lastFocus != NameOf(focused.back())) {
            Fault("focus left with another node than has it", expected, calls);
        }
    }

    Dice dice_;
    std::string name_;
    Figures& figures_;
    bool atEachRecord_ = false;
    sim::Browser browser_;
    bool random_ = false;
    bool muted_ = false;
    RecordingListener listener_;
    CQZNodeFactoryIE factory_;
    ComPtr<IQZDomNode> root_;
    /// The element keys of the nodes of a tree built afresh after the last step.
    std::set<uint32_t> freshKeys_;
    std::string before_;
    int step_ = 0;
    int words_ = 0;
};

std::string ContentOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

size_t TotalFaults(const Figures& figures) {
    size_t total = 0;
    for (const auto& [kind, count] : figures.faults) {
        total += count;
    }
    return total;
}

void Report(const Figures& figures) {
    std::printf("%zu pages, %zu steps\n", figures.pages, figures.steps);
    for (const auto& [kind, count] : figures.faults) {
        std::printf("%zu: %s\n  first: %s\n", count, kind.c_str(), figures.firstFault.at(kind).c_str());
    }
    for (const std::string& place : figures.refreshFaults) {
        std::printf("refresh differs from a fresh build: %s\n", place.c_str());
    }
}

using Announcements = BrowserTest;

TEST_F(Announcements, AHostHearsEachChangeOnceAndOnlyWhatIsShown) {
    const uint32_t firstSeed = Setting("QZDOM_ANNOUNCE_SEED").value_or(1);
    const uint32_t randomPages = Setting("QZDOM_ANNOUNCE_RANDOM").value_or(kRandomPagesOfShortRun);
    const int steps = static_cast<int>(Setting("QZDOM_ANNOUNCE_STEPS").value_or(kStepsOfShortRun));
    Figures figures;
    const auto visit = [&](const sim::Source& source, uint32_t seed, const std::string& name, bool random) {
        SCOPED_TRACE(name);
        const size_t faultsBefore = TotalFaults(figures);
        EXPECT_NO_THROW(ListeningVisit(source, seed, name, random, figures).Run(steps));
        // A long run tells as it goes.
        if (const size_t faults = TotalFaults(figures) - faultsBefore; faults > 0 || !random) {
            std::printf("%s: %zu faults\n", name.c_str(), faults);
            std::fflush(stdout);
        }
    };
    visit("<h1>News</h1><p>Some text to read, and <a href=#more>a link</a>.</p>", firstSeed, "the small page", false);
    for (uint32_t page = 0; page < randomPages; ++page) {
        const uint32_t seed = firstSeed + page;
        Dice dice(seed);
        visit(RandomSource(dice, kItemsPerRandomPage), seed, "random page " + std::to_string(seed), true);
    }
    if (const char* folder = std::getenv("QZDOM_ANNOUNCE_PAGES"); folder && *folder) {
        uint32_t seed = firstSeed;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() == ".html") {
                visit(sim::Source(ContentOf(entry.path())), seed++, entry.path().filename().string(), false);
            }
        }
    }
    Report(figures);
    EXPECT_TRUE(figures.faults.empty());
}

}  // namespace
}  // namespace qzdom::test
