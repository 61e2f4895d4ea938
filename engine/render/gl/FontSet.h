#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/RgbaImage.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

/// The game's fonts through SDL2_ttf: Noto Sans (regular and bold) for Latin, Cyrillic and Greek,
/// and Noto Sans CJK for Chinese, Japanese and Hangul. SDL2_ttf shapes one font at a time, so each
/// string is cut into runs by which font has its characters, and the runs are put side by side
/// on a common baseline. Main thread (whoever owns the window).
class FontSet {
public:
    enum class Face { Primary = 0, Fallback = 1 };

    /// One piece of a string that a single font draws.
    struct Run {
        std::string Text;
        Face Font = Face::Primary;
        friend bool operator==(const Run&, const Run&) = default;
    };

    FontSet() = default;
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// Where the fonts are looked for, in order: `fonts/` next to the executable (the build copies
    /// them there), `../share/quorvane/fonts` from it (the install puts them there),
    /// $QUORVANE_FONT_DIR, and the Debian packages' folders.
    static std::vector<std::filesystem::path> SearchFolders();
    /// Starts SDL2_ttf and finds the font files. Logs and returns false when the primary font is
    /// missing (text is then not drawn); a missing fallback only logs.
    bool Load();
    bool Loaded() const { return !primaryFile.empty(); }
    bool HasFallback() const { return !fallbackFile.empty(); }

    /// Cuts UTF-8 text into runs. Characters both fonts have (spaces, digits, punctuation) stay in
    /// the run they are in, so "김 민준" is one run.
    std::vector<Run> SplitRuns(std::string_view utf8);
    /// Width and height in pixels of the text in one line at `pixelSize` (the font's line height).
    glm::ivec2 Measure(std::string_view utf8, int pixelSize, bool bold);
    /// The text in white with its coverage in alpha, one line, `pixelSize` pixels high. Empty text
    /// or no fonts give an empty image.
    RgbaImage Render(std::string_view utf8, int pixelSize, bool bold);

    /// The font that draws `codepoint` at this size (the primary one where it has it, else the
    /// fallback), or null when neither has it or no font is loaded.
    TTF_Font* FontFor(char32_t codepoint, int pixelSize, bool bold);
    TTF_Font* Font(Face face, int pixelSize, bool bold);

private:
    bool Provides(Face face, char32_t codepoint);

    std::filesystem::path primaryFile;
    std::filesystem::path boldFile;
    std::filesystem::path fallbackFile;
    std::map<std::pair<int, int>, TTF_Font*> fonts;
    bool ttfStarted = false;
};

} // namespace Engine
