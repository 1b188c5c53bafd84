/*
 * Turns a form body into an HTML page whose script rebuilds the fields as hidden inputs and
 * submits them. The raw bytes are cut into pairs first and percent-decoded after; each name and
 * value is then written as a script string literal and set into fixed page text. Decoded text
 * stays plain bytes until ScriptString reads it as UTF-8, so a byte that is not valid UTF-8
 * reaches the page as U+FFFD.
 */
#include "browser/form_post_page.h"

#include <cstdio>

namespace {

int HexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes the half-open range [begin, end). "%41" gives 4 * 16 + 1 = 65, 'A'; a '%' without two
// hex digits inside the range is kept as it stands, so "%4" and "%zz" come out unchanged.
std::string Decode(const std::vector<uint8_t>& body, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        uint8_t c = body[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < end && HexValue(body[i + 1]) >= 0 && HexValue(body[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(body[i + 1]) * 16 + HexValue(body[i + 2])));
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Next code point of UTF-8 text; an invalid sequence gives U+FFFD and moves one byte on.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    // Plain char may be signed; the masks and comparisons below need 0 to 255.
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // -1 is a stray continuation byte or a lead byte of 0xF8 and up. i + extra is the sequence's
    // last byte, so text ending inside a sequence is invalid too.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        uint8_t c = byte(i + static_cast<size_t>(k));
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs 1, 2 or 3 continuation bytes, indexed by extra. Anything
    // smaller is an overlong form: C0 AF decodes to 0x2F, below 0x80, and is refused.
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// A double-quoted script string holding only letters, digits and \u escapes: nothing in it
// can end the string, the script or the page.
std::string ScriptString(const std::string& utf8) {
    std::string out = "\"";
    char unit[8];
    auto escape = [&](uint32_t u) {
        std::snprintf(unit, sizeof unit, "\\u%04X", static_cast<unsigned>(u));
        out += unit;
    };
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodePoint(utf8, i);
        bool plain = (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        if (plain) {
            out.push_back(static_cast<char>(cp));
        } else if (cp >= 0x10000) {
            // An escape holds 16 bits, so larger code points go out as a surrogate pair: U+1F600
            // less 0x10000 is 0xF600, whose upper bits give D83D and low ten bits DE00.
            escape(0xD800 + ((cp - 0x10000) >> 10));
            escape(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            escape(cp);
        }
    }
    return out + "\"";
}

}  // namespace

// Separators are sought before decoding, so %26 and %3D inside a value stay data: "a=1&&b&c=x%3Dy"
// gives (a, 1), (b, empty) and (c, x=y). Only the first '=' of a piece splits it.
std::vector<std::pair<std::string, std::string>> SplitFormBody(const std::vector<uint8_t>& body) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // After the last piece start is body.size() + 1, which ends the loop; an empty body takes one
    // pass and adds nothing.
    while (start <= body.size()) {
        size_t end = start;
        while (end < body.size() && body[end] != '&') ++end;
        if (end > start) {
            size_t eq = start;
            while (eq < end && body[eq] != '=') ++eq;
            pairs.emplace_back(Decode(body, start, eq), eq < end ? Decode(body, eq + 1, end) : std::string());
        }
        start = end + 1;
    }
    return pairs;
}

std::string BuildFormPostPage(const std::string& urlUtf8, const std::vector<uint8_t>& body) {
    std::string fields;
    for (const auto& [name, value] : SplitFormBody(body)) {
        fields += fields.empty() ? "[" : ",";
        fields += "[";
        fields += ScriptString(name);
        fields += ",";
        fields += ScriptString(value);
        fields += "]";
    }
    // Still empty means the loop saw no pair and never opened the outer array.
    fields += fields.empty() ? "[]" : "]";
    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><script>\n"
        "(function () {\n"
        "  var form = document.createElement(\"form\");\n"
        "  form.method = \"post\";\n"
        "  form.enctype = \"application/x-www-form-urlencoded\";\n"
        "  form.acceptCharset = \"utf-8\";\n"
        "  form.action = ";
    page += ScriptString(urlUtf8);
    page += ";\n  var fields = ";
    page += fields;
    page +=
        ";\n"
        "  for (var i = 0; i < fields.length; ++i) {\n"
        "    var input = document.createElement(\"input\");\n"
        "    input.type = \"hidden\";\n"
        "    input.name = fields[i][0];\n"
        "    input.value = fields[i][1];\n"
        "    form.appendChild(input);\n"
        "  }\n"
        "  document.body.appendChild(form);\n"
        "  form.submit();\n"
        "})();\n"
        "</script></body></html>\n";
    return page;
}
