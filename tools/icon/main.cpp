// quorvane-icon: paints the game's icon at the sizes a desktop asks for and writes them as PNGs in
// the freedesktop icon theme's layout (DIR/<n>x<n>/apps/NAME.png), for the install.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/render/Texture.h"
#include "engine/render/gl/RgbaImage.h"
#include "game/content/AppIcon.h"

int main(int argc, char** argv) {
    std::string out;
    std::string name = "quorvane";
    std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    CLI::App cli{"quorvane-icon: writes the game's icon, painted in code, at the usual sizes"};
    cli.add_option("--out", out, "Folder to write <n>x<n>/apps/NAME.png under")->required();
    cli.add_option("--name", name, "File name of the icon, without .png");
    // The range check applies to each size given, and sizes on the command line replace the
    // default list.
    cli.add_option("--sizes", sizes, "Sizes in pixels")->check(CLI::Range(16, 1024));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives here as a ParseError; exit prints what fits the case and
        // returns the matching exit code.
        return cli.exit(e);
    }
    for (const int size : sizes) {
        const auto texture = Quorvane::Content::AppIcon(size);
        // Textures keep their rows bottom-up; image files top-down.
        Engine::RgbaImage image(texture->Width(), texture->Height());
        // Bytes in a row, at four per pixel. At size 16 that is 64, and source row 0 lands in
        // image row 15, at byte 960.
        const std::size_t row = static_cast<std::size_t>(texture->Width()) * 4;
        for (int y = 0; y < texture->Height(); ++y)
            std::copy_n(texture->Pixels().begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                        image.Pixels.begin() +
                            static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(texture->Height() - 1 - y)));
        const std::filesystem::path folder =
            std::filesystem::path(out) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        // A folder that already exists is not an error, so icons can be written again over an
        // earlier run.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // The first failure ends the program with code 1; sizes written before it stay on disk.
        if (error || !image.SavePng(folder / (name + ".png"))) {
            std::fprintf(stderr, "quorvane-icon: cannot write %s\n", (folder / (name + ".png")).c_str());
            return 1;
        }
    }
    return 0;
}
