// The shared objects the launcher program names (its DT_NEEDED entries), read from the file:
// the loader maps them all before main, so a library that only a later step needs belongs
// to that step (loaded at its first use), not here.
#include <gtest/gtest.h>

#include <elf.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/utf8_codec.h"

namespace {

std::vector<std::string> NeededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    if (file.size() < sizeof(Elf64_Ehdr)) return out;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
    if (file.compare(0, SELFMAG, ELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
        return out;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC) continue;
        const char* strings = file.data() + sections[sections[i].sh_link].sh_offset;
        const auto* dynamic =
            reinterpret_cast<const Elf64_Dyn*>(file.data() + sections[i].sh_offset);
        for (std::size_t j = 0; j < sections[i].sh_size / sizeof(Elf64_Dyn); ++j)
            if (dynamic[j].d_tag == DT_NEEDED) out.emplace_back(strings + dynamic[j].d_un.d_val);
    }
    return out;
}

TEST(LinkedLibraries, TheLauncherNamesNeitherTheHttpLibraryNorTheIndicatorLibrary) {
    const std::vector<std::string> needed = NeededLibraries(WideToUtf8(ZEM_LAUNCHER_PATH));
    std::string all;
    for (const std::string& n : needed) all += n + " ";
    // The reading works: the toolkit is there.
    ASSERT_NE(all.find("libgtk-3.so"), std::string::npos) << all;
    for (const char* lazy : {"libcurl", "libayatana-appindicator"})
        EXPECT_EQ(all.find(lazy), std::string::npos) << lazy << " in: " << all;
}

}  // namespace
