// Random pages, edited at random under a host that makes random calls.
//
//     QZDOM_FUZZ_SECONDS=600   goes on for that long, instead of for a fixed number of pages
//     QZDOM_FUZZ_SEED=1234     starts at that seed; without a time, runs only that page

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "factory/factory_ie.h"
#include "platform/owners.h"
#include "tests/robustness/host_calls.h"
#include "tests/robustness/random_page.h"
#include "tests/support/browser_test.h"
#include "tests/support/recording_listener.h"
#include "tests/support/tree_dump.h"
#include "tests/support/utf8.h"

namespace qzdom::test {
namespace {

constexpr uint32_t kPagesOfShortRun = 40;
/// Later pages that once went wrong, which the short run visits too:
/// - the tab order of a node that the host took out of it and then refreshed (56, 102, 186);
/// - text added after wrongly nested tags, which the engine gives a scope that the tree had closed (130);
/// - an owned element read again under its owner, among others of the same ID (695);
/// - a combo box whose element held an edit field that wrongly nested tags put outside its node (764);
/// - an empty list item that got content (836);
/// - a state that a node declared before it had read its accessible object's role (944);
/// - a SELECT whose option went from deep inside it (972);
/// - what a link inside a link took from the outer one (1021);
/// - a table in a link in a frame, which took the link's category when the frame's document was linked but not when
///   it was built again (1206);
/// - a line feed that an empty element before it left at the start of a line until the element got content (1254);
/// - a space after a picture read again (2021);
/// - a new owner of what a tree held (2126);
/// - radio buttons numbered again in the order of the tree after one had moved to its owner (2402);
/// - a table put after a span that wrongly nested tags held, which the span's node was given (2923);
/// - a node that an owner had emptied, which the host asked for its children (3183);
/// - a tree whose item got the focus (3533);
/// - an item inside a frame that an owner outside it named active, whose ID arrived later (3927);
/// - a hidden item that says its alt text, whose content deep inside it became blank (7925);
/// - a frame brought with the item that an owner around it named active (200390);
/// - content put after an element that wrongly nested tags held, where a run of text followed it (3786);
/// - a tab named by a tree inside it (4171);
/// - an element built again whose cells went on after its end (4425);
/// - an element put before another with the ID that an owner named (4742);
/// - an element brought with the ID that an active descendant named (5660);
/// - a host that refreshed, while it heard of a click, the node of an element whose ID the page had changed (6081);
/// - a line feed after a span whose field became hidden, where a hidden frame followed (530119);
/// - an abbreviation of an old document mode that called itself a radio button, numbered by a refresh (600273);
/// - a field that became one for files, without the browse button that the walk puts beside it (600471);
/// - a button inside a picture whose last leaf went, which shows its name instead of what is left (600546);
/// - an element that an owner took, removed before another with its ID (600555);
/// - an option put into a list whose end tag wrongly nested tags had put inside a table (603652);
/// - an item put into a wrapper inside a list, which only the list numbers (800256);
/// - an item that a fresh build leaves without a bullet, given one when a refresh around it kept the same items
/// (900784);
/// - the items of a list whose end tag came inside one of them, which only a refresh gave markers (900879);
/// - a node inside a frame that a link owns, which took the link's flags only when it was built again (602013);
/// - a line feed after a list that a span's end gave up, which only a refresh kept as a space (931060);
/// - a copy of a link's text whose element's node took the tree's link for one around it, and made it invalid (931797);
/// - a removal across the start tags of cells that wrongly nested tags leave open, and on into what follows the table
/// (603614);
/// - the text of a cell inside the element that names the page, which the page's node did not read again (960845);
/// - an ID given below an owner that names it active, where an element before the owner has it too (961049);
/// - content put after a video whose cell wrongly nested tags leave open, which the video's node was given (961098);
/// - an attribute of a field for files, which the browse button beside it copies (962285);
/// - an ID given to a comment before the element that had it, where a frame before the comment read that element
/// (962907);
/// - a space after a heading whose end tag gave up an element left open inside it, which a fresh build dropped
/// (963795);
/// - white space ending in a tab after a hidden block, which showed once the tab went (2000568);
/// - the end tag of an abbreviation of an old document mode that came to call itself a radio button (7000104);
/// - an item inside what a group of options in a field owned, which the host read again alone (5000854);
/// - an option outside a list that a script selected, which then shows (40000404);
/// - an owner inside what another owner took, whose claim was lost when what was taken was built again at home
/// (300623);
/// - an empty item that uses ARIA, in a table inside a list, which got content (1600000524);
/// - a frame that called itself a radio button, whose empty document got content (1446);
/// - an area in a document in design mode whose body claimed to be a link, which the area made invalid (40171).
constexpr uint32_t kPagesThatFailedOnce[] = {
    56,     102,    130,     186,     695,     764,      836,    944,        972,    1021,   1206,
    1254,   2021,   2126,    2402,    2923,    3183,     3533,   3786,       3927,   4171,   4425,
    4742,   5660,   6081,    7925,    200390,  530119,   600273, 600471,     600546, 600555, 602013,
    603614, 603652, 800256,  900784,  900879,  931060,   931797, 960845,     961049, 961098, 962285,
    962907, 963795, 2000568, 5000854, 7000104, 40000404, 300623, 1600000524, 1446,   40171};
constexpr int kItemsPerPage = 60;
constexpr int kStepsPerPage = 60;
constexpr DWORD kHangMilliseconds = 60'000;

std::optional<uint32_t> Setting(const char* name) {
    const char* const text = std::getenv(name);
    return text ? std::optional<uint32_t>(std::strtoul(text, nullptr, 10)) : std::nullopt;
}

/// While it lives, a crash, an abort or a hang prints the seed before the program ends.
class LastWords {
public:
    explicit LastWords(uint32_t seed) {
        std::snprintf(seedText_, sizeof(seedText_), " with QZDOM_FUZZ_SEED=%u\n", seed);
        filter_ = SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG {
            Say("crashed");
            return EXCEPTION_CONTINUE_SEARCH;
        });
        // A stack overflow leaves too little stack to reach the filter.
        overflow_ = AddVectoredExceptionHandler(TRUE, [](EXCEPTION_POINTERS* crash) -> LONG {
            if (crash->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
                Say("ran out of stack");
                TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
            }
            return EXCEPTION_CONTINUE_SEARCH;
        });
        std::signal(SIGABRT, [](int) { Say("aborted"); });
        const auto hung = [](void*, BOOLEAN) {
            Say("hung");
            TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
        };
        CreateTimerQueueTimer(&timer_, nullptr, hung, nullptr, kHangMilliseconds, 0, WT_EXECUTEINTIMERTHREAD);
    }
    LastWords(const LastWords&) = delete;
    LastWords& operator=(const LastWords&) = delete;

    ~LastWords() {
        DeleteTimerQueueTimer(nullptr, timer_, nullptr);
        std::signal(SIGABRT, SIG_DFL);
        RemoveVectoredExceptionHandler(overflow_);
        SetUnhandledExceptionFilter(filter_);
    }

private:
    /// Allocates nothing and takes little stack, since the heap or the stack may be what failed.
    static void Say(const char* what) {
        DWORD written = 0;
        for (const char* piece : {what, static_cast<const char*>(seedText_)}) {
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), piece, static_cast<DWORD>(std::strlen(piece)), &written, nullptr);
        }
    }

    static inline char seedText_[48] = "";
    LPTOP_LEVEL_EXCEPTION_FILTER filter_ = nullptr;
    void* overflow_ = nullptr;
    HANDLE timer_ = nullptr;
};

sim::Options RandomOptions(Dice& dice) {
    return {.mode = dice.OneIn(3) ? sim::DocumentMode::Legacy : sim::DocumentMode::Standards,
            .designMode = dice.OneIn(3),
            .hasBrowser = !dice.OneIn(6),
            .changeNotices = dice.Flip() ? sim::ChangeNotices::AtEachRecord : sim::ChangeNotices::AfterEachBatch};
}

/// One page, from its opening to its end.
class RandomVisit {
public:
    RandomVisit(Dice& dice, uint32_t seed)
        : dice_(dice), later_(~seed), browser_(RandomSource(dice, kItemsPerPage), RandomOptions(dice)) {
        factory_.SetOptions(static_cast<FactoryOption>(dice.Below(16)));  // Any but the Flash hook.
        browser_.SetZoom(dice.Of({100, 100, 150}));
    }

    ~RandomVisit() {
        listener_.inside = nullptr;
        factory_.StopWatchingAll();
    }

    void Run() {
        root_ = BuildTree();
        listener_.inside = [this](const std::string&) { CallFromListener(); };
        for (int step = 0; step < kStepsPerPage && !testing::Test::HasFailure(); ++step) {
            TakeStep();
            EXPECT_EQ(FindBrokenLink(*root_), "") << "after step " << step;
            if (dice_.OneIn(20)) {
                CompareWithFreshBuild();
            }
        }
        CompareWithFreshBuild();
    }

private:
    ComPtr<IQZDomNode> BuildTree() { return test::BuildTree(factory_, browser_.Window(), listener_); }

    void TakeStep() {
        if (later_.OneIn(8)) {
            ChangeNameOrState(browser_.TopPage(), later_);
        } else if (later_.OneIn(6)) {
            ReshapePage(browser_.TopPage(), later_);
        } else if (dice_.OneIn(200)) {
            browser_.Navigate(L"http://example.test/next.html", RandomSource(dice_, kItemsPerPage));
            kept_.push_back(root_);
            root_ = BuildTree();
        } else if (dice_.OneIn(3)) {
            DisturbPage(browser_.TopPage(), dice_);
        } else if (dice_.OneIn(10)) {
            sim::PumpMessages();
        } else {
            ActAsHost();
        }
    }

    void CallFromListener() {
        if (inListener_) {
            return;
        }
        inListener_ = true;
        const bool acts = dice_.Flip();
        if (later_.OneIn(6)) {
            EditWhileHoldingANode();
        }
        if (later_.OneIn(40)) {
            // As a host does that takes the news for a new page: it lets the old windows go and builds the tree again.
            factory_.StopWatchingAll();
            root_ = BuildTree();
        }
        if (acts) {
            ActAsHost();
        }
        inListener_ = false;
    }

    /// A script that answers what the host did, or the host itself, edits the page while the host holds a node that it
    /// reached through the children of others, and which may be gone from the tree by the time it is read.
    void EditWhileHoldingANode() {
        const ComPtr<IQZDomNode> held = later_.From(NodesOf(*root_));
        switch (later_.Below(3)) {
            case 0:
                DisturbPage(browser_.TopPage(), later_);
                break;
            case 1:
                ChangeNameOrState(browser_.TopPage(), later_);
                break;
            default:
                ReshapePage(browser_.TopPage(), later_);
        }
        if (later_.Flip()) {
            RefreshAsHost();
        }
        later_.From(ReadingCalls())(*held, later_);
    }

    /// Either the root and then what is dirty below it, or each marked node alone, the topmost first, until the
    /// refreshes mark no more.
    void RefreshAsHost() {
        // Held, since a host may build a new tree while it hears of the refresh.
        const ComPtr<IQZDomNode> root = root_;
        if (later_.Flip()) {
            root->Refresh();
            root->RefreshDirty();
            return;
        }
        for (int round = 0; round < 16; ++round) {
            std::vector<ComPtr<IQZDomNode>> marked;
            AppendTopmostMarked(*root, marked);
            if (marked.empty()) {
                return;
            }
            for (const ComPtr<IQZDomNode>& node : marked) {
                node->Refresh();
            }
        }
    }

    static void AppendTopmostMarked(IQZDomNode& node, std::vector<ComPtr<IQZDomNode>>& marked) {
        if (node.GetRefreshRequest() != 0) {
            marked.emplace_back(&node);
            return;
        }
        for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
            AppendTopmostMarked(*child, marked);
        }
    }

    void ActAsHost() {
        const ComPtr<IQZDomNode> root = root_;
        if (dice_.OneIn(5)) {
            RefreshAsHost();
        } else if (dice_.OneIn(30)) {
            root_ = BuildTree();
        } else if (dice_.OneIn(30)) {
            ReadScreen(browser_.Window(), dice_);
        } else if (dice_.OneIn(15)) {
            ForwardWinEvent();
        } else {
            CallNode();
        }
    }

    void ForwardWinEvent() {
        const auto event = dice_.Of<uint32_t>({EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE,
                                               EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_SELECTIONADD, EVENT_SYSTEM_ALERT,
                                               EVENT_OBJECT_REORDER});
        const sim::Element element = dice_.From(browser_.TopPage().Elements());
        factory_.HandleWinEvent(event, browser_.Window(), dice_.Flip() ? browser_.Window() : nullptr,
                                element.ObjectId(), 0, 0, &listener_, WinEventFlags::None, root_, TRUE);
    }

    /// The nodes that are kept get more calls later, by when a refresh has dropped many of them.
    void CallNode() {
        const ComPtr<IQZDomNode> node = !kept_.empty() && dice_.OneIn(3) ? dice_.From(kept_)
                                        : dice_.OneIn(5)                 ? root_
                                                                         : dice_.From(NodesOf(*root_));
        if (dice_.OneIn(4)) {
            kept_.push_back(node);
        }
        if (dice_.Flip()) {
            MakeCalls(TextCalls(), *node, dice_);
        }
        for (int count = 0; count < 4; ++count) {
            const auto calls =
                dice_.Of({ReadingCalls(), MeasuringCalls(), HighlightingCalls(), ActingCalls(), MarkingCalls()});
            dice_.From(calls)(*node, dice_);
        }
    }

    /// Refreshes what the sinks marked, as a host does, and compares all that a host reads but the markup positions of
    /// nodes that no change reached.
    void CompareWithFreshBuild() {
        inListener_ = true;
        sim::PumpMessages();
        RefreshAsHost();
        EXPECT_EQ(FindBrokenLink(*root_), "");
        EXPECT_EQ(WithoutPositions(DumpEverything(*root_)), WithoutPositions(DumpEverything(*BuildTree())))
            << "the page now: " << Utf8(browser_.Body().InnerHtml());
        inListener_ = false;
    }

    static std::string WithoutPositions(std::string dump) {
        for (size_t start = 0; (start = dump.find(" at=", start)) != std::string::npos;) {
            dump.erase(start, dump.find(' ', start + 1) - start);
        }
        return dump;
    }

    Dice& dice_;
    /// The choices that the host learned to make later, apart from the others, so that an older seed still makes all
    /// that it made before, among the new.
    Dice later_;
    sim::Browser browser_;
    RecordingListener listener_;
    CQZNodeFactoryIE factory_;
    ComPtr<IQZDomNode> root_;
    std::vector<ComPtr<IQZDomNode>> kept_;
    bool inListener_ = false;
};

using RandomPages = BrowserTest;

TEST_F(RandomPages, KeepTheTreeSoundAndRefreshToAFreshBuild) {
    const auto firstSeed = Setting("QZDOM_FUZZ_SEED");
    const auto seconds = Setting("QZDOM_FUZZ_SECONDS");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds.value_or(0));
    const size_t objects = sim::LiveObjectCount();
    const size_t connections = sim::ConnectionCount();

    const auto seedOf = [&](uint32_t page) {
        const bool isShortRun = !firstSeed && !seconds;
        return isShortRun && page >= kPagesOfShortRun ? kPagesThatFailedOnce[page - kPagesOfShortRun]
                                                      : firstSeed.value_or(1) + page;
    };
    uint32_t pages = 0;
    do {
        const uint32_t seed = seedOf(pages++);
        SCOPED_TRACE("QZDOM_FUZZ_SEED=" + std::to_string(seed));
        const LastWords lastWords(seed);
        Dice dice(seed);
        EXPECT_NO_THROW(RandomVisit(dice, seed).Run());
        EXPECT_EQ(sim::LiveObjectCount(), objects) << sim::DescribeLiveObjects();
        EXPECT_EQ(sim::ConnectionCount(), connections);
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    } while (!HasFailure() && (seconds ? std::chrono::steady_clock::now() < end
                                       : !firstSeed && pages < kPagesOfShortRun + std::size(kPagesThatFailedOnce)));
    if (seconds) {
        std::printf("%u pages\n", pages);
    }
}

}  // namespace
}  // namespace qzdom::test
