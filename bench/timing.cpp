#include "timing.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qzdom::bench {
namespace {

constexpr int kRounds = 5;
/// Work that is shorter than a time slice would escape the interruptions that the other side of its ratio suffers.
constexpr std::chrono::milliseconds kLeastSampleTime(200);

double MeanSeconds(const Trial& trial) {
    double total = 0;
    int count = 0;
    for (const auto end = std::chrono::steady_clock::now() + kLeastSampleTime;
         std::chrono::steady_clock::now() < end || count == 0; ++count) {
        total += trial();
    }
    return total / count;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

}  // namespace

Comparison Compare(const Trial& measured, const Trial& base) {
    // The simulated browser makes its layout and its element objects on first use.
    measured();
    base();

    std::vector<double> seconds;
    std::vector<double> baseSeconds;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        seconds.push_back(MeanSeconds(measured));
        baseSeconds.push_back(MeanSeconds(base));
        ratios.push_back(seconds.back() / baseSeconds.back());
    }
    return {Median(seconds), Median(baseSeconds), Median(ratios)};
}

void KeepHeapResident() {
    constexpr size_t kBytes = 512 << 20;
    constexpr size_t kBlockBytes = 8 << 10;
    constexpr size_t kBlocksPerFence = 32;
    // A heap gives back no gap as short as those between the blocks that stay.
    static std::vector<std::unique_ptr<char[]>> blocks(kBytes / kBlockBytes);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(kBlockBytes);
    }
    for (size_t index = 0; index < blocks.size(); ++index) {
        if (index % kBlocksPerFence != 0) {
            blocks[index].reset();
        }
    }
}

}  // namespace qzdom::bench
