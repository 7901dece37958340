// Checks every #include "..." of the engine against the tables of docs/architecture.md, section
// "Layers and what each may include", so that the map and the tree cannot drift apart.
//
// A table row names files in its first cell and what they may include in its "may include" (or
// "may also include") cell, as backticked patterns: a folder (`scene/`) stands for every file
// under it, any other pattern for the paths it matches, `*` matching within one path component
// (`*/*Functions.cpp`, `gui/GUI*`). Rows add up, and a file may always include its own folder. The
// engine is every .h and .cpp file under the folders the rows name. Every include no row allows is
// reported as "<file>:<line>: ..."; the exit status is 1 then.
//
// Usage: include_rules <source root>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDocument = "docs/architecture.md";
constexpr const char* kSection = "## Layers and what each may include";

struct Rule {
    std::vector<std::string> files;
    std::vector<std::string> allowed;
};

// `*` matches any run of characters but '/'; a pattern ending in '/' matches everything under it.
bool Matches(const std::string& pattern, const std::string& path) {
    if (!pattern.empty() && pattern.back() == '/') return path.starts_with(pattern);
    size_t p = 0, s = 0, star = std::string::npos, resume = 0;
    while (s < path.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = s;
        } else if (p < pattern.size() && pattern[p] == path[s]) {
            ++p;
            ++s;
        } else if (star != std::string::npos && path[resume] != '/') {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool AnyMatches(const std::vector<std::string>& patterns, const std::string& path) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return Matches(p, path); });
}

std::vector<std::string> Backticked(const std::string& cell) {
    std::vector<std::string> names;
    static const std::regex quoted("`([^`]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(row.substr(row.find('|') + 1));
    while (std::getline(in, cell, '|')) cells.push_back(cell);
    return cells;
}

// The rules of the section's tables; a table without a "may ..." column is passed over.
std::vector<Rule> ReadRules(std::istream& document) {
    std::vector<Rule> rules;
    std::string line;
    bool inSection = false;
    int column = -1;  // the "may include" column of the table being read; -1 outside a table
    bool header = true;
    while (std::getline(document, line)) {
        if (line.starts_with("## ")) inSection = line == kSection;
        if (!inSection) continue;
        if (!line.starts_with("|")) {
            column = -1;
            header = true;
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        if (header) {
            header = false;
            column = -1;
            for (size_t i = 0; i < cells.size(); ++i)
                if (cells[i].find("may") != std::string::npos) column = static_cast<int>(i);
            continue;
        }
        if (column < 0 || static_cast<size_t>(column) >= cells.size()) continue;
        Rule rule{Backticked(cells[0]), Backticked(cells[column])};
        if (!rule.files.empty()) rules.push_back(rule);
    }
    return rules;
}

// The top folders that rows name by a folder pattern (`scene/`, `scene/Layer.cpp`, not `*/...`).
std::set<std::string> EngineFolders(const std::vector<Rule>& rules) {
    std::set<std::string> folders;
    for (const Rule& rule : rules)
        for (const std::string& pattern : rule.files) {
            const size_t slash = pattern.find('/');
            if (slash != std::string::npos && pattern.substr(0, slash).find('*') == std::string::npos)
                folders.insert(pattern.substr(0, slash));
        }
    return folders;
}

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: include_rules <source root>\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::ifstream document(root / kDocument);
    const std::vector<Rule> rules = ReadRules(document);
    const std::set<std::string> folders = EngineFolders(rules);
    if (rules.empty() || folders.empty()) {
        std::fprintf(stderr, "%s: no rules found under \"%s\"\n", kDocument, kSection);
        return 1;
    }

    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder)) {
            std::fprintf(stderr, "%s: the folder %s/ is not in the tree\n", kDocument, folder.c_str());
            return 1;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());

    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    int faults = 0;
    size_t edges = 0;
    for (const std::string& file : files) {
        std::ifstream in(root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch found;
            if (!std::regex_search(line, found, include)) continue;
            const std::string target = found[1];
            ++edges;
            if (TopFolder(target) == TopFolder(file)) continue;
            const bool allowed = std::any_of(rules.begin(), rules.end(), [&](const Rule& rule) {
                return AnyMatches(rule.files, file) && AnyMatches(rule.allowed, target);
            });
            if (allowed) continue;
            std::printf("%s:%d: includes %s, which no row of the table in %s allows\n", file.c_str(), number,
                        target.c_str(), kDocument);
            ++faults;
        }
    }
    std::printf("%zu files, %zu includes, %d not allowed\n", files.size(), edges, faults);
    return faults == 0 ? 0 : 1;
}
