// The audio bank builder. Two uses:
//   make_audio_banks settings FOLDER/AudioMain.xgs   the minimal global settings file a game needs
//   make_audio_banks DESCRIPTION [FOLDER]             every file the description names, into FOLDER
//                                                    (default: beside the description)
// See tools/BankDescription.h for the description's statements.
#include "tools/BankDescription.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const std::string usage =
        "usage: make_audio_banks settings OUT.xgs\n"
        "       make_audio_banks DESCRIPTION [OUTPUT_FOLDER]\n";
    if (argc == 3 && std::string(argv[1]) == "settings") {
        const fs::path out = argv[2];
        std::error_code error;
        if (out.has_parent_path()) fs::create_directories(out.parent_path(), error);
        if (banks::WriteFile(out, *banks::BuildSettings(banks::MinimalSettings()))) return 0;
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    if (argc < 2 || argc > 3) {
        std::fputs(usage.c_str(), stderr);
        return 2;
    }
    const fs::path descriptionPath = argv[1];
    std::ifstream in(descriptionPath);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", descriptionPath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const fs::path folder = descriptionPath.parent_path();
    std::string error;
    const auto description = banks::ParseDescription(text.str(), folder, &error);
    if (!description || !banks::WriteBanks(*description, argc == 3 ? fs::path(argv[2]) : folder, &error)) {
        std::fprintf(stderr, "%s: %s\n", descriptionPath.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
