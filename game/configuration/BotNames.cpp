/*
 * Supplies the pool of bot nicknames as one shared, read-only table. The list is a function-local
 * static, filled on the first call and handed to later callers by reference, so asking again
 * copies nothing. The groups inside it are for the reader alone: at run time it is one flat
 * sequence in the order written.
 */
#include "game/configuration/BotNames.h"

namespace Quorvane::Configuration {

const std::vector<std::string>& BotNames::Values() {
    // C++ initialises a local static once, even when several threads make the first call together.
    // The names are UTF-8, so size() counts bytes: "疾风侠" is 3 characters but 9 bytes, which
    // matters to code that measures or cuts a name. Count in the header is written by hand, so
    // adding or removing a name means changing it too.
    static const std::vector<std::string> values = {
        // Latin letters only.
        "ShadowFox", "NightOwl", "TurboToad", "Zigzag", "BLAZE", "DrIfTeR", "Pixelwolf", "RustyBolt", "Mango",
        "QUASAR", "SkyRacer", "GhostWheel", "NoBrakes", "HoNkHoNk", "Velvet", "Kraken", "ROCKET", "Zoomer",
        "LuckyDuck", "SlipStream", "Nimbus", "ToXiC", "Bumper", "Crash", "SPEEDY", "MrWobble", "Piston", "Gravel",
        "HexHunter", "FlipFlop", "Comet", "DuNeBuGgY", "Rookie", "Dynamo", "Sprocket", "ViPeR", "Tumble",
        "Jellybean", "STORM", "CaptainSkid", "Marble", "Twister", "Vortex", "Sparky", "BoOgIe", "Lynx", "Outlaw",
        "Pebble", "Cobblestone", "Hazard", "WILDCARD", "Gadgeteer", "Pancake", "Nitro", "Orbit", "DrIzZlE",
        "Fennec", "Hornet", "Quickfoot", "Rascal", "SNAPPER", "Tornado", "Umbra", "Wasabi", "Yonder", "Zephyr",
        "AcE", "Bandit", "Cricket", "Dasher", "Ember", "FROSTBITE", "Grizzly", "Hopper", "Inferno", "Jackal",
        "KiWi", "Lightning", "Maverick", "Noodle", "Onyx", "PhAnToM", "Quill", "Ripple", "Saber", "Thunder",
        "URCHIN", "Vandal", "Whirl", "Xenon", "YoYo", "Zippy", "Banjo", "CoCoNuT", "Dingo", "Falcon", "Goblin",
        "Hiccup", "Icarus",
        // Latin letters and spaces.
        "Big Wheel", "Lazy Tiger", "Mr Bounce", "Sir Drifts", "Tiny Tank", "Hot Sauce", "The Hexer", "Red Comet",
        "Lone Wolf", "Blue Moon", "Dizzy Lizzy", "Captain Crash", "No Mercy", "Silent Rider", "Mad Mole",
        "Sneaky Sam", "Cool Breeze", "Iron Goat", "Lucky Star", "Golden Tile", "Night Shift", "Pink Rhino",
        "Grumpy Gnome", "Dust Devil", "Slow And Steady",
        // Letters and digits.
        "Racer42", "Hex9", "Zoom3000", "Blitz77", "Ace88", "Turbo2", "Nova5", "Drift101", "K9Patrol", "Bolt4U",
        "Rex2020", "Gecko7", "Max1mum", "Pilot19",
        // Letters, digits and spaces.
        "Agent 12", "Gear 5 Go", "Route 66 Kid",
        // With a hyphen, an underscore, an at sign or a full stop.
        "x_Drift_x", "Hex-Man", "turbo.cat", "@zoomer", "Mr.Tire", "big_bumper", "Sky-Hook", "Nitro_Nick",
        // With accented letters.
        "Zoé", "Björnstar", "Ñandú", "Çelik", "Mañana", "Åsa",
        // CJK ideographs, and Hangul.
        "疾风侠", "번개왕", "빠른 바퀴",
    };
    return values;
}

}  // namespace Quorvane::Configuration
