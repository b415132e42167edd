#pragma once

#include <gtest/gtest.h>

#include <list>

#include "sim/browser.h"

namespace qzdom::test {

/// Fails a test that leaves an object of the simulated browser referenced or a sink connected. The check comes last,
/// after the TearDown and the members of a derived fixture.
class BrowserTest : public testing::Test {
protected:
    ~BrowserTest() override {
        sim::ResetCalls();
        browsers_.clear();
        EXPECT_EQ(sim::LiveObjectCount(), objectsBefore_) << "still referenced: " << sim::DescribeLiveObjects();
        EXPECT_EQ(sim::ConnectionCount(), connectionsBefore_) << "sinks are still connected";
    }

    /// Opens a browser that lives to the end of the test.
    sim::Browser& Open(const sim::Source& source, sim::Options options = {}) {
        return browsers_.emplace_back(source, std::move(options));
    }

private:
    const size_t objectsBefore_ = sim::LiveObjectCount();
    const size_t connectionsBefore_ = sim::ConnectionCount();
    std::list<sim::Browser> browsers_;
};

}  // namespace qzdom::test
