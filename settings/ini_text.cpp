/*
 * Looks up and edits values in INI text held wholly in memory; nothing here touches a file or
 * keeps state between calls. Both the lookup and the edit first cut the text into lines that carry
 * offsets into it, then find the section's span of lines, then the key within that span. The edit
 * copies everything outside the changed line from the original text, so comments, order and
 * spacing elsewhere survive. Offsets and line indexes hold only for the exact text they were
 * parsed from.
 */
#include "settings/ini_text.h"

#include <cstdint>
#include <cwctype>
#include <limits>
#include <vector>

namespace {

bool IsBlank(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) || c == 0x1A; }

std::wstring Trim(const std::wstring& text, std::size_t begin, std::size_t end) {
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

enum class LineKind { kBlank, kSection, kKey };

// One line of the text, without its line break: [begin, end) with the trailing "\r" not
// counted in end.
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;  // start of the following line
    LineKind kind;
    std::wstring name;   // section or key name
    std::size_t equals;  // position of "=" in a key line, npos when none
};

// Classifies one line without changing the text. A line that opens with "[" but has no later "]"
// falls through and becomes a key line, and so does a comment line.
Line ParseLine(const std::wstring& text, std::size_t begin) {
    Line line{};
    line.begin = begin;
    std::size_t lf = text.find(L'\n', begin);
    line.next = lf == std::wstring::npos ? text.size() : lf + 1;
    line.end = lf == std::wstring::npos ? text.size() : lf;
    if (line.end > begin && text[line.end - 1] == L'\r') --line.end;
    line.equals = std::wstring::npos;

    std::size_t start = begin, stop = line.end;
    while (start < stop && IsBlank(text[start])) ++start;
    while (stop > start && IsBlank(text[stop - 1])) --stop;
    if (start == stop) {
        line.kind = LineKind::kBlank;
        return line;
    }
    if (text[start] == L'[') {
        // The last "]" of the line closes the name, so "[a]b]" is the section "a]b" and text after
        // the bracket is ignored. The backward search can run into earlier lines, hence the test
        // against start.
        const std::size_t close = text.rfind(L']', stop - 1);
        if (close != std::wstring::npos && close > start) {
            line.kind = LineKind::kSection;
            // Blanks inside the brackets are not part of the name: "[ Common ]" is
            // the section Common, as the platform's profile functions read it.
            line.name = Trim(text, start + 1, close);
            return line;
        }
    }
    line.kind = LineKind::kKey;
    // The search does not stop at the line's end, so a hit at or beyond stop belongs to a later
    // line and does not count.
    const std::size_t equals = text.find(L'=', start);
    if (equals != std::wstring::npos && equals < stop) {
        line.equals = equals;
        line.name = Trim(text, start, equals);
    } else {
        line.name = text.substr(start, stop - start);
    }
    return line;
}

// Each line's next lies beyond its begin, which ends the loop; a final line break adds no empty
// line.
std::vector<Line> ParseLines(const std::wstring& text) {
    std::vector<Line> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        lines.push_back(ParseLine(text, pos));
        pos = lines.back().next;
    }
    return lines;
}

// Where a section's lines are: its header and the end of its body (index of the next header
// or the line count). header is npos when the section is missing.
struct SectionSpan {
    std::size_t header = std::wstring::npos;
    std::size_t bodyEnd = 0;
};

SectionSpan FindSection(const std::vector<Line>& lines, const std::wstring& name) {
    SectionSpan span;
    const std::wstring wanted = Trim(name, 0, name.size());
    if (wanted.empty()) return span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::kSection) continue;
        if (span.header != std::wstring::npos) {
            span.bodyEnd = i;
            return span;
        }
        if (SameName(lines[i].name, wanted)) span.header = i;
    }
    span.bodyEnd = lines.size();
    return span;
}

// The span must have a header: npos + 1 wraps to 0 and would start the search at the top of the
// text. Of duplicate keys the first one counts.
std::size_t FindKey(const std::vector<Line>& lines, const SectionSpan& span,
                    const std::wstring& name) {
    const std::wstring wanted = Trim(name, 0, name.size());
    for (std::size_t i = span.header + 1; i < span.bodyEnd; ++i)
        if (lines[i].kind == LineKind::kKey && SameName(lines[i].name, wanted)) return i;
    return std::wstring::npos;
}

}  // namespace

std::optional<std::wstring> FindIniValue(const std::wstring& text, const std::wstring& section,
                                         const std::wstring& key) {
    const std::vector<Line> lines = ParseLines(text);
    const SectionSpan span = FindSection(lines, section);
    if (span.header == std::wstring::npos) return std::nullopt;
    const std::size_t index = FindKey(lines, span, key);
    // A key line without "=" has a name but no value, and reads as missing.
    if (index == std::wstring::npos || lines[index].equals == std::wstring::npos)
        return std::nullopt;
    return Trim(text, lines[index].equals + 1, lines[index].end);
}

// Mimics copying into a buffer of capacity characters including the terminator, so at most
// capacity - 1 come back. One matching pair of quotes is dropped: "abc" in double quotes with
// capacity 10 gives abc; with capacity 3 the opening quote goes and the rest is cut to ab.
std::wstring CopyIniValue(const std::wstring& stored, std::size_t capacity) {
    if (capacity == 0) return std::wstring();
    std::wstring value = stored.substr(0, stored.find(L'\0'));
    bool quoted = false;
    if (value.size() > 1 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0]) {
        quoted = true;
        value.erase(0, 1);
    }
    const bool fits = value.size() <= capacity;
    if (value.size() > capacity - 1) value.resize(capacity - 1);
    // The closing quote goes only when the whole value fitted the buffer.
    if (quoted && fits && !value.empty()) value.pop_back();
    return value;
}

int ParseIniInt(const std::wstring& value) {
    std::size_t i = 0;
    while (i < value.size() && value[i] <= L' ') ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == L'+' || value[i] == L'-')) negative = value[i++] == L'-';
    // Unsigned arithmetic lets a number that is too long wrap modulo 2^32 instead of overflowing a
    // signed int. Reading stops at the first non-digit, so " -12x" gives -12, and text without
    // digits gives 0.
    std::uint32_t total = 0;
    for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i)
        total = total * 10u + static_cast<std::uint32_t>(value[i] - L'0');
    if (negative) total = 0u - total;
    return static_cast<int>(total);
}

// Returns the edited text: a missing section is appended at the end, an existing key is replaced
// in place, and a new key joins its section. The value goes in unaltered, so line breaks must be
// taken out beforehand, as WriteIniString does.
std::wstring SetIniValue(const std::wstring& text, const std::wstring& section,
                         const std::wstring& key, const std::wstring& value) {
    const std::vector<Line> lines = ParseLines(text);
    // The first line break decides the style of added lines.
    const std::size_t firstBreak = text.find(L'\n');
    const std::wstring eol =
        firstBreak != std::wstring::npos && firstBreak > 0 && text[firstBreak - 1] == L'\r'
            ? L"\r\n"
            : L"\n";
    const std::wstring keyName = Trim(key, 0, key.size());
    const SectionSpan span = FindSection(lines, section);

    if (span.header == std::wstring::npos) {
        std::wstring out = text;
        if (!out.empty() && out.back() != L'\n') out += eol;
        out += L"[" + Trim(section, 0, section.size()) + L"]" + eol;
        out += keyName + L"=" + value + eol;
        return out;
    }

    const std::size_t index = FindKey(lines, span, key);
    if (index != std::wstring::npos) {
        const Line& line = lines[index];
        // The line's own spelling up to "=" is kept, while blanks before the old value go: " Lang
        // = en" set to de becomes " Lang =de". Copying on from line.end keeps the original line
        // break.
        const std::wstring head = line.equals != std::wstring::npos
                                      ? text.substr(line.begin, line.equals + 1 - line.begin)
                                      : line.name + L"=";
        return text.substr(0, line.begin) + head + value + text.substr(line.end);
    }

    // After the section's last non-blank line.
    std::size_t after = span.header;
    // Blank lines that part this section from the next stay below the new key.
    for (std::size_t i = span.header + 1; i < span.bodyEnd; ++i)
        if (lines[i].kind != LineKind::kBlank) after = i;
    const Line& last = lines[after];
    std::wstring out = text.substr(0, last.next);
    // A last line without a line break needs one first, or the new key would run on from it.
    if (last.next == text.size() && (out.empty() || out.back() != L'\n')) out += eol;
    out += keyName + L"=" + value + eol;
    out += text.substr(last.next);
    return out;
}

// Stops at the largest int, because adding one to it would be signed overflow.
int NextCount(int stored) {
    return stored == std::numeric_limits<int>::max() ? stored : stored + 1;
}
