#pragma once
#include <vector>

// Made by tools/art/make-intropromo.py from tools/art/other_apps.py, the one place of these
// placeholder ids (no real app has them); remake it instead of editing it.
//
// The maker's other apps on the intro promotion walls: each app number with its App Store page
// name ("" for a page linked by id only), its App Store id and, for an app with an iPhone edition,
// the id the iPhone wall links instead; and the app numbers of each wall's banner clips.
struct OtherApps {
  OtherApps() = delete;

  struct App {
    int number;
    const char* pageName;
    const char* appleId;
    const char* iPhoneAppleId;  // "" when the iPhone wall links the same page
  };

  static inline const std::vector<App> APPS = {
    {1, "balloon-pop-abc", "9990000101", ""},  // Balloon Pop ABC
    {2, "rocket-rhymes", "9990000102", ""},  // Rocket Rhymes
    {3, "fishy-numbers", "9990000103", "9990001103"},  // Fishy Numbers
    {4, "star-spelling", "9990000104", ""},  // Star Spelling
    {5, "sunny-shapes", "9990000105", ""},  // Sunny Shapes
    {6, "", "9990000106", ""},  // Moon Tales
    {7, "apple-adding", "9990000107", ""},  // Apple Adding
    {8, "beep-beep-letters", "9990000108", "9990001108"},  // Beep Beep Letters
    {9, "flower-phonics", "9990000109", ""},  // Flower Phonics
    {10, "rainy-day-puzzles", "9990000110", ""},  // Rainy Day Puzzles
    {11, "owl-reads", "9990000111", ""},  // Owl Reads
    {12, "kitty-colors", "9990000112", ""},  // Kitty Colors
    {13, "choo-choo-count", "9990000113", ""},  // Choo Choo Count
    {14, "boat-builders", "9990000114", ""},  // Boat Builders
    {15, "kite-words", "9990000115", ""},  // Kite Words
    {16, "tiny-tunes", "9990000116", ""},  // Tiny Tunes
    {17, "crown-quest", "9990000117", "9990001117"},  // Crown Quest
    {18, "puzzle-pals", "9990000118", ""},  // Puzzle Pals
    {19, "butterfly-match", "9990000119", ""},  // Butterfly Match
    {20, "snail-trail-letters", "9990000120", ""},  // Snail Trail Letters
    {21, "cupcake-kitchen", "9990000121", ""},  // Cupcake Kitchen
    {22, "tree-house-time", "9990000122", ""},  // Tree House Time
    {23, "little-builders", "9990000123", ""},  // Little Builders
    {24, "abc-blocks", "9990000124", ""},  // ABC Blocks
    {25, "123-bounce", "9990000125", ""},  // 123 Bounce
    {26, "paint-party", "9990000126", ""},  // Paint Party
    {27, "drum-circle", "9990000127", ""},  // Drum Circle
    {28, "busy-bees", "9990000128", ""},  // Busy Bees
    {29, "starry-sums", "9990000129", ""},  // Starry Sums
    {30, "heart-helpers", "9990000130", ""},  // Heart Helpers
    {31, "fish-friends", "9990000131", ""},  // Fish Friends
    {32, "sun-and-seasons", "9990000132", ""},  // Sun and Seasons
    {33, "rocket-math", "9990000133", ""},  // Rocket Math
    {34, "balloon-colors", "9990000134", ""},  // Balloon Colors
    {35, "word-train", "9990000135", ""},  // Word Train
    {36, "night-owl-count", "9990000136", ""},  // Night Owl Count
    {37, "kite-letters", "9990000137", ""},  // Kite Letters
    {38, "melody-moon", "9990000138", ""},  // Melody Moon
    {39, "snail-race-math", "9990000139", ""},  // Snail Race Math
    {40, "cupcake-colors", "9990000140", ""},  // Cupcake Colors
    {41, "apple-tree-abc", "9990000141", ""},  // Apple Tree ABC
  };

  static inline const std::vector<std::vector<int>> INTRO_PROMO = {{1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}, {19, 20, 21}, {22, 23, 24, 25}, {26, 27, 28}, {29, 30}};
  static inline const std::vector<std::vector<int>> INTRO_IPHONE = {{31, 3}, {32, 33}, {8, 34}, {35, 17, 36}, {37, 38}, {39, 1}, {40, 41, 35}};
};
