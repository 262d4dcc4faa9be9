// The check of the resource package before a start reads or writes anything of the player's: a
// package that is missing, does not open, has members reaching past its end or over its tables, or
// whose tables under "Config/" do not read whole would start a game whose every table reads as
// empty, and such a game grants nothing for what the player is owed (a purchase paid before the
// last stop) and yet marks it as given. A table that reads whole but is not the one the build packed
// (a number changed by a damaged disk or by hand) would grant the wrong amount and finish the
// purchase: the tables are compared with the package's digest list (kelno::PackageDigests), and a
// package without one is refused too. Each table and the fee file beside the package are read as
// the game reads them (by the lookup of their names, the package first), so that a member of
// another name that answers to a table's name is compared in its place. The fee file, which sets
// every price, is compared with the list as well, and its items must read whole in the game's fee
// reader. A table recorded anew (or removed) keeps the list whole: the tables are then read through
// the game's own file access and CSV reader (GameFileView), and each one the game reads must be
// there, read whole, and hold its prices, amounts and rewards as whole numbers in their ranges, the
// ids it names must be in the other tables, and each level's map must read and lay a road its waves
// can walk (ConfigLimits). The start ends instead, naming the file.
#pragma once

#include <string>

class ResourcePackageCheck {
public:
    // "" when the package at path is sound; otherwise what is wrong, in words that name the file.
    static std::string problemWith(const std::string& path);

    // The folder of the tables every grant reads.
    static constexpr const char* TABLES_FOLDER = "Config/";
    // The fee file that stays beside the package (the game reads "feedata_apple.<application
    // id>.xml" first when there is one): its digest is recorded in the package's digest list.
    static constexpr const char* FEE_FILE = "feedata_apple.xml";
};
