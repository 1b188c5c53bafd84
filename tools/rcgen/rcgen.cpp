// rcgen: turns the launcher's resource script into C++ tables for the Linux build, so the
// Linux binary carries exactly the strings, menus and pictures the Windows build does.
// It understands the part of the resource-script language our script uses: STRINGTABLE,
// file resources (ICON, BITMAP, custom types such as PNG), MENU with POPUP/MENUITEM, and it
// skips VERSIONINFO and manifests.
//
// usage: rcgen <script.rc> <output.cpp>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Token {
    enum Kind { Ident, Number, String, Comma, End } kind;
    std::string text;
    long value = 0;
};

[[noreturn]] void Fail(const std::string& what) {
    std::cerr << "rcgen: " << what << "\n";
    std::exit(1);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot open " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string DirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// #define NAME NUMBER lines of an included header.
void ReadDefines(const std::string& path, std::map<std::string, long>& defines) {
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string directive, name, value;
        ls >> directive >> name >> value;
        if (directive == "#define" && !value.empty()) {
            char* end = nullptr;
            long v = std::strtol(value.c_str(), &end, 0);
            if (end && *end == '\0') defines[name] = v;
        }
    }
}

// Windows' own system headers are not read: the few symbols the script takes from them are
// known here.
const std::map<std::string, long> kSystemSymbols = {{"VS_VERSION_INFO", 1},
                                                    {"CREATEPROCESS_MANIFEST_RESOURCE_ID", 1}};

std::vector<Token> Tokenize(const std::string& text, const std::string& scriptDir,
                            std::map<std::string, long>& defines) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') {
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '#') {
            size_t eol = text.find('\n', i);
            std::string line =
                text.substr(i, eol == std::string::npos ? std::string::npos : eol - i);
            auto q1 = line.find('"');
            if (line.rfind("#include", 0) == 0 && q1 != std::string::npos) {
                auto q2 = line.find('"', q1 + 1);
                ReadDefines(scriptDir + "/" + line.substr(q1 + 1, q2 - q1 - 1), defines);
            }
            i = eol == std::string::npos ? text.size() : eol;
        } else if (c == '"') {
            std::string s;
            ++i;
            while (true) {
                if (i >= text.size()) Fail("unterminated string");
                char d = text[i++];
                if (d == '"') {
                    if (i < text.size() && text[i] == '"') {
                        s += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (d == '\\' && i < text.size()) {
                    char e = text[i++];
                    s += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    continue;
                }
                s += d;
            }
            tokens.push_back({Token::String, s});
        } else if (c == ',') {
            tokens.push_back({Token::Comma, ","});
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])))) ++j;
            Token t{Token::Number, text.substr(i, j - i)};
            t.value = std::strtol(t.text.c_str(), nullptr, 0);
            tokens.push_back(t);
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
                ++j;
            std::string word = text.substr(i, j - i);
            tokens.push_back({Token::Ident, word});
            i = j;
        } else if (c == '{' || c == '}') {
            tokens.push_back({Token::Ident, c == '{' ? "BEGIN" : "END"});
            ++i;
        } else {
            // Operators of version blocks and the like ('|', '(' ...) only appear in parts
            // that are skipped; keep them as identifiers.
            tokens.push_back({Token::Ident, std::string(1, c)});
            ++i;
        }
    }
    tokens.push_back({Token::End, ""});
    return tokens;
}

// UTF-8 to a C++ wide literal body using \U escapes outside printable ASCII.
std::string WideLiteral(const std::string& utf8) {
    std::string out = "L\"";
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        unsigned cp;
        int len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            len = 3;
        } else {
            cp = c & 0x07;
            len = 4;
        }
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        i += len;
        if (cp >= 0x20 && cp < 0x7F && cp != '"' && cp != '\\') {
            out += static_cast<char>(cp);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\U%08X", cp);
            out += buf;
        }
    }
    return out + "\"";
}

struct FileResource {
    int typeId;
    std::string typeName;
    long id;
    std::string bytes;
};
struct MenuItem {
    long menuId;
    int depth;
    bool isPopup;
    long command;
    std::string text;
};

class Parser {
public:
    Parser(std::vector<Token> tokens, std::map<std::string, long>& defines, std::string dir)
        : t_(std::move(tokens)), defines_(defines), dir_(std::move(dir)) {}

    void Run() {
        while (Peek().kind != Token::End) Statement();
    }

    std::vector<std::pair<long, std::string>> strings;
    std::vector<FileResource> files;
    std::vector<MenuItem> menus;

private:
    const Token& Peek() const { return t_[pos_]; }
    Token Next() { return t_[pos_++]; }
    bool IsWord(const char* w) const { return Peek().kind == Token::Ident && Peek().text == w; }
    void Expect(const char* w) {
        if (!IsWord(w)) Fail(std::string("expected ") + w + " near '" + Peek().text + "'");
        ++pos_;
    }
    long Id(const Token& tok) {
        if (tok.kind == Token::Number) return tok.value;
        auto it = defines_.find(tok.text);
        if (it != defines_.end()) return it->second;
        auto sys = kSystemSymbols.find(tok.text);
        if (sys != kSystemSymbols.end()) return sys->second;
        Fail("unknown identifier " + tok.text);
    }
    void SkipBlock() {  // from the next BEGIN to its END
        while (!IsWord("BEGIN")) {
            if (Peek().kind == Token::End) Fail("missing BEGIN");
            ++pos_;
        }
        int depth = 0;
        do {
            if (IsWord("BEGIN")) ++depth;
            if (IsWord("END")) --depth;
            ++pos_;
        } while (depth > 0);
    }

    void Statement() {
        if (IsWord("LANGUAGE")) {
            Next();
            Next();
            Next();
            Next();
            return;
        }
        if (IsWord("STRINGTABLE")) {
            Next();
            Expect("BEGIN");
            while (!IsWord("END")) {
                long id = Id(Next());
                if (Peek().kind == Token::Comma) Next();
                Token s = Next();
                if (s.kind != Token::String) Fail("string expected in STRINGTABLE");
                strings.emplace_back(id, s.text);
            }
            Next();
            return;
        }
        long id = Id(Next());
        Token type = Next();
        if (type.kind != Token::Ident) Fail("resource type expected");
        if (type.text == "VERSIONINFO") return SkipBlock();
        if (type.text == "MENU") return Menu(id);
        Token file = Next();
        if (file.kind != Token::String) Fail("file name expected for " + type.text);
        if (type.text == "RT_MANIFEST") return;  // only the Windows loader reads it
        FileResource r{0, "", id, ReadFile(dir_ + "/" + file.text)};
        if (type.text == "BITMAP") {
            r.typeId = 2;
            if (r.bytes.size() < 14 || r.bytes.compare(0, 2, "BM") != 0)
                Fail(file.text + " is not a BMP");
            r.bytes.erase(0, 14);  // Windows keeps bitmaps without their file header
        } else if (type.text == "ICON") {
            r.typeId = 14;  // the whole icon file; the loader picks the image it needs
        } else {
            r.typeName = type.text;
        }
        files.push_back(std::move(r));
    }

    void Menu(long menuId) {
        Expect("BEGIN");
        MenuItems(menuId, 0);
    }
    void MenuItems(long menuId, int depth) {
        while (!IsWord("END")) {
            if (IsWord("POPUP")) {
                Next();
                Token text = Next();
                menus.push_back({menuId, depth, true, 0, text.text});
                Expect("BEGIN");
                MenuItems(menuId, depth + 1);
            } else if (IsWord("MENUITEM")) {
                Next();
                if (IsWord("SEPARATOR")) {
                    Next();
                    menus.push_back({menuId, depth, false, 0, ""});
                    continue;
                }
                Token text = Next();
                if (Peek().kind == Token::Comma) Next();
                long command = Id(Next());
                menus.push_back({menuId, depth, false, command, text.text});
            } else {
                Fail("unexpected '" + Peek().text + "' in MENU");
            }
        }
        Next();
    }

    std::vector<Token> t_;
    size_t pos_ = 0;
    std::map<std::string, long>& defines_;
    std::string dir_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: rcgen <script.rc> <output.cpp>\n";
        return 2;
    }
    std::string script = argv[1];
    std::map<std::string, long> defines;
    Parser parser(Tokenize(ReadFile(script), DirOf(script), defines), defines, DirOf(script));
    parser.Run();

    std::ostringstream out;
    out << "// Generated by tools/rcgen from " << script.substr(script.find_last_of('/') + 1)
        << "; do not edit.\n#include \"platform/posix/embedded_resources.h\"\n\n";
    for (size_t i = 0; i < parser.files.size(); ++i) {
        const std::string& b = parser.files[i].bytes;
        out << "alignas(4) static const unsigned char kData" << i << "["
            << (b.empty() ? 1 : b.size()) << "] = {";
        for (size_t k = 0; k < b.size(); ++k) {
            if (k % 24 == 0) out << "\n";
            out << static_cast<unsigned>(static_cast<unsigned char>(b[k])) << ",";
        }
        out << "};\n";
    }
    out << "\nconst EmbeddedResource kEmbeddedResources[] = {\n";
    for (size_t i = 0; i < parser.files.size(); ++i) {
        const auto& f = parser.files[i];
        out << "    {" << f.typeId << ", "
            << (f.typeName.empty() ? std::string("nullptr") : WideLiteral(f.typeName)) << ", "
            << f.id << ", kData" << i << ", " << f.bytes.size() << "},\n";
    }
    out << "};\nconst std::size_t kEmbeddedResourceCount = " << parser.files.size() << ";\n\n";
    out << "const EmbeddedString kEmbeddedStrings[] = {\n";
    for (const auto& [id, text] : parser.strings)
        out << "    {" << id << ", " << WideLiteral(text) << "},\n";
    out << "};\nconst std::size_t kEmbeddedStringCount = " << parser.strings.size() << ";\n\n";
    out << "const EmbeddedMenuItem kEmbeddedMenuItems[] = {\n";
    for (const auto& m : parser.menus)
        out << "    {" << m.menuId << ", " << m.depth << ", " << (m.isPopup ? "true" : "false")
            << ", " << m.command << ", " << WideLiteral(m.text) << "},\n";
    if (parser.menus.empty()) out << "    {0, 0, false, 0, nullptr},\n";
    out << "};\nconst std::size_t kEmbeddedMenuItemCount = " << parser.menus.size() << ";\n";

    // Write only when changed so that unchanged resources do not rebuild everything.
    std::string text = out.str();
    std::ifstream existing(argv[2], std::ios::binary);
    if (existing) {
        std::ostringstream old;
        old << existing.rdbuf();
        if (old.str() == text) return 0;
    }
    std::ofstream o(argv[2], std::ios::binary);
    o << text;
    return o ? 0 : 1;
}
