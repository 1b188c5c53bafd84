/*
 * Runs the signature read against a scripted affinity, so that pinning, yielding and restoring can
 * be checked as one exact sequence of calls. The fake hands out masks and fixed register values
 * and logs what is asked of it; tests change its fields before the read, then compare the log, the
 * text and the returned state. The last test uses the real processor, whose text is not known
 * beforehand, and so checks only that two reads agree and how long a text is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "telemetry/cpu_signature.h"

namespace {

// Records what the signature read does to the affinity.
class CFakeCpuAffinity final : public CCpuAffinity {
 public:
  std::uintptr_t process = 0xF, system = 0xF;
  bool readable = true;
  bool canPin = true;
  std::vector<std::string> calls;

  // The fake's own address serves as a handle that the test can recognise in info.hProcess.
  void* CurrentProcess() override { return this; }
  bool ReadMasks(std::uintptr_t& p, std::uintptr_t& s) override {
    calls.push_back("read");
    // The outputs stay untouched on failure, so processMask is expected to remain 0.
    if (!readable) return false;
    p = process;
    s = system;
    return true;
  }
  bool SetMask(std::uintptr_t mask) override {
    calls.push_back("pin " + std::to_string(mask));
    return canPin;
  }
  void Restore(std::uintptr_t mask) override { calls.push_back("restore " + std::to_string(mask)); }
  void YieldOnce() override { calls.push_back("yield"); }
  void ReadLeaf1(std::uint32_t r[4]) override {
    calls.push_back("cpuid");
    r[0] = 0x000306A9;
    r[1] = 0x00100800;
    r[2] = 0x7FBAE3FF;
    r[3] = 0xBFEBFBFF;
  }
};

TEST(CpuSignature, ReadsLeafOneOnTheFirstProcessorAndRestoresTheMask) {
  CFakeCpuAffinity affinity;
  HardwareInfo info;
  wchar_t out[kCpuSignatureChars] = {};
  EXPECT_EQ(ReadCpuSignature(info, affinity, out), CpuSignatureRead::Filled);
  EXPECT_EQ(std::wstring(out), L"000306A9-00100800-7FBAE3FF-BFEBFBFF");
  EXPECT_EQ(affinity.calls, (std::vector<std::string>{"read", "pin 1", "yield", "cpuid", "restore 15"}));
  EXPECT_EQ(info.trialMask, 2u);
  EXPECT_EQ(info.hProcess, &affinity);
}

TEST(CpuSignature, RestrictedProcessHasNoCpuPart) {
  CFakeCpuAffinity affinity;
  // Two of the system's four processors: the read stops after the masks, with nothing pinned or
  // restored.
  affinity.process = 0x3;
  HardwareInfo info;
  wchar_t out[kCpuSignatureChars] = {};
  EXPECT_EQ(ReadCpuSignature(info, affinity, out), CpuSignatureRead::Missing);
  EXPECT_EQ(affinity.calls, std::vector<std::string>{"read"});
  EXPECT_EQ(out[0], L'\0');
}

TEST(CpuSignature, UnreadableMasksGiveAnEmptyPart) {
  CFakeCpuAffinity affinity;
  affinity.readable = false;
  HardwareInfo info;
  wchar_t out[kCpuSignatureChars] = {};
  EXPECT_EQ(ReadCpuSignature(info, affinity, out), CpuSignatureRead::Empty);
  EXPECT_EQ(out[0], L'\0');
  EXPECT_EQ(info.processMask, 0u);
}

TEST(CpuSignature, ProcessorOneMissingOrPinRefusedStillReadsAndRestores) {
  for (bool firstMissing : {true, false}) {
    CFakeCpuAffinity affinity;
    // Both masks are equal, so the process is not restricted, but bit 0 is clear and no pin is
    // attempted.
    if (firstMissing) affinity.process = affinity.system = 0x6;
    affinity.canPin = false;
    HardwareInfo info;
    wchar_t out[kCpuSignatureChars] = {};
    EXPECT_EQ(ReadCpuSignature(info, affinity, out), CpuSignatureRead::Filled);
    // Without a successful pin there is no yield, yet the mask is restored.
    const std::vector<std::string> expected =
        firstMissing ? std::vector<std::string>{"read", "cpuid", "restore 6"}
                     : std::vector<std::string>{"read", "pin 1", "cpuid", "restore 15"};
    EXPECT_EQ(affinity.calls, expected);
  }
}

TEST(CpuSignature, RealProcessorGivesTheSameTextTwice) {
  HardwareInfo first, second;
  wchar_t a[kCpuSignatureChars] = {}, b[kCpuSignatureChars] = {};
  const bool haveFirst = GetCpuSignature(first, a);
  EXPECT_EQ(GetCpuSignature(second, b), haveFirst);
  EXPECT_EQ(std::wstring(a), std::wstring(b));
  if (haveFirst && a[0]) {
    // Four groups of eight hex digits and three hyphens.
    EXPECT_EQ(std::wstring(a).size(), 35u);
  }
}

}  // namespace
