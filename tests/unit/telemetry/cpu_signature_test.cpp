#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "telemetry/cpu_signature.h"

namespace {

// A process's affinity as the signature read sees it: the mask in force, which processor the
// identification was read on, and whether the mask was left as it was found.
class CFakeCpuAffinity final : public CCpuAffinity {
public:
    std::uintptr_t process = 0xF, system = 0xF;
    bool readable = true;
    bool canPin = true;
    std::uintptr_t current = 0xF;  // the mask in force
    std::uintptr_t readOn = 0;     // the mask in force when leaf 1 was read
    int leafReads = 0;

    void* CurrentProcess() override { return this; }
    bool ReadMasks(std::uintptr_t& p, std::uintptr_t& s) override {
        if (!readable) return false;
        p = process;
        s = system;
        return true;
    }
    bool SetMask(std::uintptr_t mask) override {
        if (!canPin || (mask & system) == 0) return false;
        current = mask;
        return true;
    }
    void Restore(std::uintptr_t mask) override { current = mask; }
    void YieldOnce() override {}
    void ReadLeaf1(std::uint32_t r[4]) override {
        readOn = current;
        ++leafReads;
        r[0] = 0x000306A9;
        r[1] = 0x00100800;
        r[2] = 0x7FBAE3FF;
        r[3] = 0xBFEBFBFF;
    }
};

TEST(CpuSignature, ReadsLeafOneOnTheFirstProcessorAndLeavesTheAffinityAsItWas) {
    CFakeCpuAffinity affinity;
    affinity.current = affinity.process;
    HardwareInfo info;
    wchar_t out[kCpuSignatureChars] = {};
    EXPECT_EQ(ReadCpuSignature(info, affinity, out), CpuSignatureRead::Filled);
    EXPECT_EQ(std::wstring(out), L"000306A9-00100800-7FBAE3FF-BFEBFBFF");
    EXPECT_EQ(affinity.leafReads, 1);
    EXPECT_EQ(affinity.readOn, 1u);  // pinned to the first processor
    EXPECT_EQ(affinity.current, 0xFu);
}

TEST(CpuSignature, RestrictedProcessHasNoCpuPartAndIsLeftAlone) {
    CFakeCpuAffinity affinity;
    affinity.process = affinity.current = 0x3;
    HardwareInfo info;
    wchar_t out[kCpuSignatureChars] = {};
    EXPECT_EQ(ReadCpuSignature(info, affinity, out), CpuSignatureRead::Missing);
    EXPECT_EQ(affinity.leafReads, 0);
    EXPECT_EQ(affinity.current, 0x3u);
    EXPECT_EQ(out[0], L'\0');
}

TEST(CpuSignature, UnreadableMasksGiveAnEmptyPart) {
    CFakeCpuAffinity affinity;
    affinity.readable = false;
    HardwareInfo info;
    wchar_t out[kCpuSignatureChars] = {};
    EXPECT_EQ(ReadCpuSignature(info, affinity, out), CpuSignatureRead::Empty);
    EXPECT_EQ(out[0], L'\0');
    EXPECT_EQ(affinity.leafReads, 0);
    EXPECT_EQ(affinity.current, 0xFu);
}

TEST(CpuSignature, ProcessorOneMissingOrPinRefusedStillReadsWhereItRunsAndRestores) {
    for (bool firstMissing : {true, false}) {
        SCOPED_TRACE(firstMissing ? "no first processor" : "pin refused");
        CFakeCpuAffinity affinity;
        if (firstMissing) affinity.process = affinity.system = 0x6;
        affinity.canPin = false;
        affinity.current = affinity.process;
        HardwareInfo info;
        wchar_t out[kCpuSignatureChars] = {};
        EXPECT_EQ(ReadCpuSignature(info, affinity, out), CpuSignatureRead::Filled);
        EXPECT_EQ(std::wstring(out), L"000306A9-00100800-7FBAE3FF-BFEBFBFF");
        EXPECT_EQ(affinity.readOn, affinity.process);
        EXPECT_EQ(affinity.current, affinity.process);
    }
}

TEST(CpuSignature, RealProcessorGivesTheSameTextTwice) {
    HardwareInfo first, second;
    wchar_t a[kCpuSignatureChars] = {}, b[kCpuSignatureChars] = {};
    const bool haveFirst = GetCpuSignature(first, a);
    EXPECT_EQ(GetCpuSignature(second, b), haveFirst);
    EXPECT_EQ(std::wstring(a), std::wstring(b));
    if (haveFirst && a[0]) {
        EXPECT_EQ(std::wstring(a).size(), 35u);
    }
}

}  // namespace
