#include "browser/form_post_page.h"

#include <cstdio>

#include "platform/text/utf8_codec.h"

namespace {

int HexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Decode(const std::vector<uint8_t>& body, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        uint8_t c = body[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < end && HexValue(body[i + 1]) >= 0 &&
                   HexValue(body[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(body[i + 1]) * 16 + HexValue(body[i + 2])));
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// A double-quoted script string holding only letters, digits and \u escapes: nothing in it
// can end the string, the script or the page.
std::string ScriptString(const std::string& utf8) {
    std::string out = "\"";
    char unit[16];
    auto escape = [&](uint32_t u) {
        std::snprintf(unit, sizeof unit, "\\u%04X", static_cast<unsigned>(u));
        out += unit;
    };
    for (wchar_t w : Utf8ToWide(utf8)) {
        const uint32_t cp = static_cast<uint32_t>(w);
        bool plain =
            (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        if (plain) {
            out.push_back(static_cast<char>(cp));
        } else if (cp >= 0x10000) {
            escape(0xD800 + ((cp - 0x10000) >> 10));
            escape(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            escape(cp);
        }
    }
    return out + "\"";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SplitFormBody(const std::vector<uint8_t>& body) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = start;
        while (end < body.size() && body[end] != '&') ++end;
        if (end > start) {
            size_t eq = start;
            while (eq < end && body[eq] != '=') ++eq;
            pairs.emplace_back(Decode(body, start, eq),
                               eq < end ? Decode(body, eq + 1, end) : std::string());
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
