#include "platform/engine/render/text_fonts.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/resources.h"

namespace engine {
namespace {

// The files fontconfig picks for DejaVu Sans and its bold face; empty where
// it finds none. One configuration serves both: reading it is most of the work.
std::pair<std::filesystem::path, std::filesystem::path> systemFonts() {
    std::pair<std::filesystem::path, std::filesystem::path> files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return files;
    const auto match = [config](const char* pattern) {
        std::filesystem::path file;
        FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
        if (!wanted)
            return file;
        FcConfigSubstitute(config, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        if (FcPattern* found = FcFontMatch(config, wanted, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(found);
        }
        FcPatternDestroy(wanted);
        return file;
    };
    files = {match("DejaVu Sans"), match("DejaVu Sans:bold")};
    FcConfigDestroy(config);
    return files;
}

struct FontPaths {
    std::filesystem::path regular;
    std::filesystem::path bold;

    // An installed game brings its fonts beside its assets (share/corvane/
    // fonts); otherwise fontconfig finds the system's.
    FontPaths() {
        const std::filesystem::path installed = resources().root() / ".." / "fonts";
        std::error_code error;
        if (std::filesystem::is_regular_file(installed / "DejaVuSans.ttf", error) &&
            std::filesystem::is_regular_file(installed / "DejaVuSans-Bold.ttf", error)) {
            regular = installed / "DejaVuSans.ttf";
            bold = installed / "DejaVuSans-Bold.ttf";
            return;
        }
        // What fontconfig finds does not change while the process runs.
        static const auto system = systemFonts();
        regular = system.first;
        bold = system.second;
    }
    FontPaths(std::filesystem::path r, std::filesystem::path b)
        : regular(std::move(r)), bold(std::move(b)) {}
};

FontPaths& fontPaths() {
    return service<FontPaths>();
}

}  // namespace

std::filesystem::path TextFonts::regular() {
    return fontPaths().regular;
}

std::filesystem::path TextFonts::bold() {
    return fontPaths().bold;
}

void TextFonts::setFiles(std::filesystem::path regular, std::filesystem::path bold) {
    fontPaths() = {std::move(regular), std::move(bold)};
}

}  // namespace engine
