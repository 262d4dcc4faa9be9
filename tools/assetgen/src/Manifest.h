#pragma once
// The manifest (assets/manifest.txt): every name the code loads that the generator makes, listed
// once: sprite sheets with their frames, loose images, character-map fonts, armatures with bones,
// movements, loop flags and frame events, and sounds. assetgen draws from it; the asset tests check
// the built package against it.
//
// Syntax (one item per line, "//" starts a comment, values are name=value words; a member name writes
// a blank as "%20"):
//   sheet MEMBER.plist                       frames until "end"
//     frame NAME W H PAINTER [args]
//   image MEMBER W H PAINTER [args]
//   beside FILE W H PAINTER [args]           a picture that stays next to the package (bundle folder)
//   font MEMBER CELL_W CELL_H GLYPHS PAINTER [args]   GLYPHS: the characters drawn, in cell order
//   armature NAME MEMBER.ExportJson          bones and movements until "end"
//     bone NAME PAINTER W H [x= y= setup=1 args]
//     move NAME[|NAME...] loop|once FRAMES MOTION [show=a,b] [events=name@frame,...] [to=N] [end=empty]
//   sound MEMBER RECIPE [args]
//   include FILE                             the items of another manifest file beside this one
//   layout MEMBER.json [sheets=a.plist,...]   widgets until "end" (see LayoutBuilder.h)
//     widget PATH CLASS [args]               PATH: the names from the root down, "/"-separated
//
// Every painter also takes area=X,Y,W,H (it draws into that part of the picture only, the rest stays
// clear or takes backdrop=#RRGGBB with backdrop_alpha=A): for a picture that a screen places off its
// drawing's middle.
//
// A frame may stand in several sheets (a sheet that a screen loads must hold every frame it shows)
// when every listing draws the same picture: the engine keeps one frame of a name.
#include <map>
#include <string>
#include <vector>

namespace assetgen {

using Args = std::map<std::string, std::string>;

struct FrameSpec {
    std::string name;
    int width = 0;
    int height = 0;
    std::string painter;
    Args args;
};

struct SheetSpec {
    std::string member;
    std::vector<FrameSpec> frames;
};

struct ImageSpec {
    std::string member;
    int width = 0;
    int height = 0;
    std::string painter;
    Args args;
};

struct FontSpec {
    std::string member;
    int cellWidth = 0;
    int cellHeight = 0;
    std::string glyphs;
    std::string painter;
    Args args;
};

struct BoneSpec {
    std::string name;
    std::string painter;
    int width = 0;
    int height = 0;
    double x = 0;
    double y = 0;
    bool setup = false;
    Args args;
};

struct EventSpec {
    std::string name;
    int frame = 0;
};

struct MoveSpec {
    std::string name;
    bool loop = false;
    int frames = 0;
    std::string motion;
    std::vector<std::string> show; // empty = every bone with a display
    std::vector<EventSpec> events;
    int tweenIn = -1;               // "to"; -1 = the default for loops and one-shots
    bool endsEmpty = false;
    Args args;
};

struct ArmatureSpec {
    std::string name;
    std::string member;
    std::vector<BoneSpec> bones;
    std::vector<MoveSpec> moves;
    int line = 0;
};

struct SoundSpec {
    std::string member;
    std::string recipe;
    Args args;
};

// One widget of a cocostudio layout: its place in the tree, its class and its options.
struct WidgetSpec {
    std::string path;   // "root/top_bg/btn_get"
    std::string name;   // the last path element
    std::string parent; // the path without the last element, empty for the root
    std::string classname;
    Args args;
};

struct LayoutSpec {
    std::string member;
    std::vector<std::string> sheets; // relative to the layout's folder
    std::vector<WidgetSpec> widgets; // parents before their children
};

struct Manifest {
    std::vector<SheetSpec> sheets;
    std::vector<LayoutSpec> layouts;
    std::vector<ImageSpec> images;
    std::vector<ImageSpec> besideImages; // files next to the package, not members of it
    std::vector<FontSpec> fonts;
    std::vector<ArmatureSpec> armatures;
    std::vector<SoundSpec> sounds;
};

Manifest readManifest(const std::string& path);
Manifest parseManifest(const std::string& text, const std::string& fileName);
// Checks the names that share one cache or one package (also after generated items were added).
void checkManifestNames(const Manifest& manifest, const std::string& fileName);
const FrameSpec* findFrame(const Manifest& manifest, const std::string& name);

// Helpers for painters reading their arguments.
std::string arg(const Args& args, const std::string& key, const std::string& fallback = "");
double argNumber(const Args& args, const std::string& key, double fallback);
unsigned argColor(const Args& args, const std::string& key, unsigned fallback);

} // namespace assetgen
