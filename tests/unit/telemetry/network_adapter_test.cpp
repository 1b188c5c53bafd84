#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "telemetry/network_adapter.h"

namespace {

AdapterEntry Adapter(const char* name, unsigned char last, unsigned type = kAdapterTypeEthernet) {
    AdapterEntry entry;
    entry.name = name;
    const unsigned char address[8] = {0x00, 0x1B, 0x21, 0xAA, 0xBB, last, 0x77, 0x88};
    std::copy(address, address + 8, entry.address);
    entry.type = type;
    return entry;
}

std::wstring Choose(const std::vector<AdapterEntry>& adapters,
                    const std::set<std::string>& physical,
                    std::vector<std::string>* tested = nullptr) {
    wchar_t out[kMacTextChars] = {};
    const bool ok = ChooseAdapterMac(
        adapters,
        [&](const AdapterEntry& a) {
            if (tested) tested->push_back(a.name);
            return physical.count(a.name) > 0;
        },
        out);
    return ok ? std::wstring(out) : L"<none>";
}

TEST(FormatMac, TwelveUpperCaseDigits) {
    const struct {
        unsigned char bytes[6];
        const wchar_t* text;
    } cases[] = {
        {{0x00, 0x1B, 0x21, 0xAA, 0xBB, 0xCC}, L"001B21AABBCC"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, L"FFFFFFFFFFFF"},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, L"000000000000"},
        {{0x0a, 0xbc, 0xde, 0x01, 0x23, 0x45}, L"0ABCDE012345"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMac(c.bytes), c.text);
}

TEST(ChooseAdapterMac, PrefersTheFirstPhysicalPciAdapter) {
    const std::vector<AdapterEntry> adapters = {Adapter("vpn", 0x01), Adapter("pci-a", 0x02),
                                                Adapter("pci-b", 0x03)};
    std::vector<std::string> tested;
    EXPECT_EQ(Choose(adapters, {"pci-a", "pci-b"}, &tested), L"001B21AABB02");
    EXPECT_EQ(tested, (std::vector<std::string>{"vpn", "pci-a"}));  // the walk stops at the first
}

TEST(ChooseAdapterMac, FallsBackToTheFirstAdapterThenToNothing) {
    const std::vector<AdapterEntry> virtualOnly = {Adapter("tap", 0x09), Adapter("vmnet", 0x0A)};
    EXPECT_EQ(Choose(virtualOnly, {}), L"001B21AABB09");
    EXPECT_EQ(Choose({}, {}), L"<none>");
}

TEST(PciAdapterVerdict, RegistryFactsDecide) {
    const std::uint32_t wired = 1, wireless = 2;
    const struct {
        const wchar_t* pnp;
        bool vista;
        unsigned type;
        const std::uint32_t* subType;
        bool expected;
    } cases[] = {
        {L"PCI\\VEN_8086", true, 6, nullptr, true},
        {L"pci\\ven_8086", true, 6, nullptr, true},    // letter case does not matter
        {L"PCI\\VEN_8086", true, 71, nullptr, false},  // Vista and later: the type must be Ethernet
        {L"ROOT\\NET\\0000", true, 6, nullptr, false},  // virtual adapters
        {L"PC", true, 6, nullptr, false},
        {nullptr, true, 6, nullptr, false},          // unreadable id
        {L"PCI\\VEN_8086", false, 6, &wired, true},  // older systems: media subtype 1
        {L"PCI\\VEN_168C", false, 6, &wireless, false},
        {L"PCI\\VEN_168C", false, 6, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PciAdapterVerdict(c.pnp, c.vista, c.type, c.subType), c.expected)
            << (c.pnp ? std::string(c.pnp, c.pnp + std::char_traits<wchar_t>::length(c.pnp))
                      : "null")
            << " " << c.vista;
}

TEST(GetPhysicalMac, RealAdaptersGiveTwelveDigitsOrNothing) {
    wchar_t out[kMacTextChars] = {};
    if (GetPhysicalMac(out)) {
        EXPECT_EQ(std::wstring(out).size(), 12u);
        EXPECT_EQ(std::wstring(out).find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos);
    } else {
        EXPECT_EQ(out[0], L'\0');
    }
}

}  // namespace
