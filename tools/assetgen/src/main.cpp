// assetgen SOURCE_DIR OUT_DIR: builds the resource set from the sources under SOURCE_DIR (the
// project's assets/ folder). OUT_DIR/package receives the members of the resource package,
// OUT_DIR/beside the files that stay next to it.
#include "ArmatureBuilder.h"
#include "ArtBuilder.h"
#include "Copy.h"
#include "FileTree.h"
#include "GuideScript.h"
#include "LayoutBuilder.h"
#include "LevelCompiler.h"
#include "Levels.h"
#include "Manifest.h"
#include "Sound.h"

#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>

// Exits with 2 on a wrong argument count. If any step throws, it prints the message and exits with
// 1, leaving whatever earlier steps already wrote.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string out = argv[2];
    try {
        assetgen::FileTree package(out + "/package");
        assetgen::FileTree beside(out + "/beside");
        // The source package and bundle trees are copied first; the generated members are written
        // after them.
        assetgen::copyTree(source + "/package", package);
        assetgen::copyTree(source + "/bundle", beside);

        assetgen::LevelSources levels = assetgen::readLevelSources(source + "/levels");
        // The compiler gets the monster ids from the source package's Config/Monster.csv.
        assetgen::LevelCompiler compiler(levels, assetgen::readMonsterIds(source + "/package/Config/Monster.csv"));
        compiler.write(compiler.compile(), package);

        assetgen::Manifest manifest = assetgen::readManifest(source + "/manifest.txt");
        const std::vector<assetgen::GuideStep> guide = assetgen::readGuideScript(source + "/guide.txt");
        // The guide's resources join the manifest before its names are checked and before any
        // builder reads it, so they are built with the rest.
        assetgen::addGuideResources(guide, manifest);
        assetgen::checkManifestNames(manifest, source + "/guide.txt");
        assetgen::writeGuide(guide, package);
        assetgen::buildLayouts(manifest, package);
        assetgen::buildSheets(manifest, package);
        assetgen::buildImages(manifest.images, package);
        assetgen::buildImages(manifest.besideImages, beside);
        assetgen::buildFonts(manifest, package);
        assetgen::buildArmatures(manifest, package);
        // Up to four sound encoders run at once, with temporary files in OUT_DIR/work. POSIX rmdir
        // then removes that folder only if it is empty.
        assetgen::buildSounds(manifest, package, out + "/work", 4);
        ::rmdir((out + "/work").c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
