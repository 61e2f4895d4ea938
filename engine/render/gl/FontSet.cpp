/*
 * Finds the font files, opens each face and size on first use and turns UTF-8 strings into white
 * pictures. Load has to succeed first: it starts SDL_ttf and sets the paths by which Loaded and
 * HasFallback answer. Measure and Render both cut the string with SplitRuns, take a font per run
 * from the cache behind Font, and line the runs up by their ascents. The cache owns the open fonts
 * until the destructor, so callers borrow the pointers they get and must not close them.
 */
#include "engine/render/gl/FontSet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr const char* PrimaryName = "NotoSans-Regular.ttf";
constexpr const char* BoldName = "NotoSans-Bold.ttf";
constexpr const char* FallbackName = "NotoSansCJK-Regular.ttc";
constexpr const char* FallbackBoldName = "NotoSansCJK-Bold.ttc";

/// Decodes one UTF-8 character at `i` and moves past it; malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    // Needs `i` inside the string. The first byte gives the length and the top bits, and each
    // further byte adds six: EA B9 80 starts as 0xA, becomes 0x2B9, then 0xAE40.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int length = 1;
    char32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) { length = 4; cp = b0 & 0x07u; }
    else if (b0 >= 0xE0) { length = 3; cp = b0 & 0x0Fu; }
    else if (b0 >= 0xC0) { length = 2; cp = b0 & 0x1Fu; }
    else if (b0 >= 0x80) { ++i; return 0xFFFD; }
    // A character cut off by the end of the string uses up the rest of it, so the caller's loop
    // ends.
    if (i + static_cast<std::size_t>(length) > s.size()) { i = s.size(); return 0xFFFD; }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        // Stops at the byte that does not fit instead of after it, so that byte is decoded next as
        // a start of its own. `k` is at least 1 here, so `i` still moves on.
        if ((b & 0xC0u) != 0x80u) { i += static_cast<std::size_t>(k); return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

std::filesystem::path FindFile(const char* name) {
    // The first folder with the file wins. The error code keeps an unreadable folder from
    // throwing; it just counts as not having the file.
    for (const auto& folder : FontSet::SearchFolders()) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(folder / name, ignored)) return folder / name;
    }
    return {};
}

} // namespace

std::vector<std::filesystem::path> FontSet::SearchFolders() {
    std::vector<std::filesystem::path> folders;
    // SDL's base path ends in a separator, so the first parent_path only drops that and the second
    // goes up a folder: /opt/game/bin/ gives /opt/game/bin, then /opt/game. The string is SDL's to
    // free, and it may be null, which leaves these two folders out.
    if (char* base = SDL_GetBasePath()) {
        folders.emplace_back(std::filesystem::path(base) / "fonts");
        // Installed: bin/ beside share/quorvane/fonts.
        folders.emplace_back(std::filesystem::path(base).parent_path().parent_path() / "share" / "quorvane" / "fonts");
        SDL_free(base);
    }
    if (const char* dir = std::getenv("QUORVANE_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
    folders.emplace_back("/usr/share/fonts/truetype/noto");
    folders.emplace_back("/usr/share/fonts/opentype/noto");
    return folders;
}

FontSet::~FontSet() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
    if (ttfStarted) TTF_Quit();
}

bool FontSet::Load() {
    if (!ttfStarted) {
        if (TTF_Init() != 0) {
            Log::Error("Text is off: SDL_ttf does not start ({})", TTF_GetError());
            return false;
        }
        ttfStarted = true;
    }
    primaryFile = FindFile(PrimaryName);
    boldFile = FindFile(BoldName);
    fallbackFile = FindFile(FallbackName);
    if (primaryFile.empty()) {
        Log::Error("Text is off: the font {} is not in fonts/ next to the game nor in the system", PrimaryName);
        return false;
    }
    // Without a bold file, bold text uses the regular face, so a primary font request has a path
    // whenever Loaded is true.
    if (boldFile.empty()) boldFile = primaryFile;
    Log::Info("Fonts from {}", primaryFile.parent_path().string());
    if (fallbackFile.empty()) Log::Warning("The font {} is missing: CJK and Hangul names show as boxes", FallbackName);
    return true;
}

TTF_Font* FontSet::Font(Face face, int pixelSize, bool bold) {
    // Clamped before the key is made, so sizes 2 and 4 share one cache entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    // Face and weight packed into one number: primary is 0 and bold 1, fallback is 2 and bold 3.
    const int which = static_cast<int>(face) * 2 + (bold ? 1 : 0);
    const auto key = std::make_pair(which, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    std::filesystem::path file = face == Face::Primary ? (bold ? boldFile : primaryFile) : fallbackFile;
    if (face == Face::Fallback && bold) {
        // The bold CJK face sits beside the regular one when the package has it.
        const auto candidate = fallbackFile.parent_path() / FallbackBoldName;
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored)) file = candidate;
    }
    if (file.empty()) return nullptr;
    // A font that fails to open is not put in the cache, so the next request tries, and logs,
    // again.
    TTF_Font* font = TTF_OpenFontIndex(file.string().c_str(), pixelSize, 0);
    if (!font) {
        Log::Error("Cannot open the font {}: {}", file.string(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts.emplace(key, font);
    return font;
}

TTF_Font* FontSet::FontFor(char32_t codepoint, int pixelSize, bool bold) {
    if (!Loaded()) return nullptr;
    // Below 0x2E80 the primary font goes first. From there on the fallback does, and the primary
    // is used only for what the fallback lacks.
    if (Provides(Face::Primary, codepoint) && codepoint < 0x2E80) return Font(Face::Primary, pixelSize, bold);
    if (HasFallback() && Provides(Face::Fallback, codepoint)) return Font(Face::Fallback, pixelSize, bold);
    if (Provides(Face::Primary, codepoint)) return Font(Face::Primary, pixelSize, bold);
    return nullptr;
}

bool FontSet::Provides(Face face, char32_t codepoint) {
    // Coverage is asked of the regular face at one fixed size, so the answer does not depend on
    // the size or weight being drawn, and one cached font per face serves all lookups.
    TTF_Font* font = Font(face, 16, false);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codepoint)) != 0;
}

std::vector<FontSet::Run> FontSet::SplitRuns(std::string_view utf8) {
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const char32_t cp = NextCodepoint(utf8, i);
        // The original bytes are kept, malformed ones too, so the runs joined together give back
        // the input exactly.
        const std::string_view piece = utf8.substr(start, i - start);
        const bool inPrimary = Provides(Face::Primary, cp);
        const bool inFallback = HasFallback() && Provides(Face::Fallback, cp);
        // Spaces, digits and punctuation stay with their neighbours; letters the Latin font has
        // are drawn by it even though the CJK font has its own Latin.
        const bool neutral = cp < 0x80 && !((cp | 0x20u) >= 'a' && (cp | 0x20u) <= 'z');
        // Stays primary when neither font has the character. In "김 1a" the Hangul opens a fallback
        // run, the space and the 1 join it if that font has them, and the letter a starts a
        // primary run.
        Face face = Face::Primary;
        if (!runs.empty() && neutral && (runs.back().Font == Face::Primary ? inPrimary : inFallback))
            face = runs.back().Font;
        else if (inPrimary && cp < 0x2E80)
            face = Face::Primary;
        else if (inFallback)
            face = Face::Fallback;
        if (runs.empty() || runs.back().Font != face)
            runs.push_back({std::string(piece), face});
        else
            runs.back().Text.append(piece);
    }
    return runs;
}

glm::ivec2 FontSet::Measure(std::string_view utf8, int pixelSize, bool bold) {
    if (!Loaded() || utf8.empty()) return {0, 0};
    int width = 0, ascent = 0, descent = 0;
    for (const Run& run : SplitRuns(utf8)) {
        TTF_Font* font = Font(run.Font, pixelSize, bold);
        if (!font) continue;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, run.Text.c_str(), &w, &h);
        width += w;
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
    }
    return {width, ascent + descent};
}

RgbaImage FontSet::Render(std::string_view utf8, int pixelSize, bool bold) {
    if (!Loaded() || utf8.empty()) return {};
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, descent = 0;
    for (const Run& run : SplitRuns(utf8)) {
        TTF_Font* font = Font(run.Font, pixelSize, bold);
        if (!font) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, run.Text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) continue;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) continue;
        // The surfaces are kept until all runs are drawn, since the image size and common baseline
        // are known only then. A run that fails to draw is left out and takes no width.
        pieces.push_back({argb, TTF_FontAscent(font)});
        width += argb->w;
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, argb->h - TTF_FontAscent(font));
    }
    RgbaImage image(width, ascent + descent);
    int x0 = 0;
    for (const Piece& piece : pieces) {
        // Moves a run with a smaller ascent down to the common baseline: with ascents of 19 and 17
        // the second starts at row 2.
        const int y0 = ascent - piece.ascent;
        SDL_LockSurface(piece.surface);
        for (int y = 0; y < piece.surface->h; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= image.Height) continue;
            // Rows are found by the pitch in bytes, as SDL may pad them beyond the width.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(piece.surface->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * piece.surface->pitch);
            for (int x = 0; x < piece.surface->w; ++x) {
                const std::size_t o = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(image.Width) +
                                       static_cast<std::size_t>(x0 + x)) * 4;
                const auto alpha = static_cast<std::uint8_t>(row[x] >> 24);
                image.Pixels[o] = image.Pixels[o + 1] = image.Pixels[o + 2] = 255;
                image.Pixels[o + 3] = std::max(image.Pixels[o + 3], alpha);
            }
        }
        SDL_UnlockSurface(piece.surface);
        x0 += piece.surface->w;
        SDL_FreeSurface(piece.surface);
    }
    return image;
}

} // namespace Engine
