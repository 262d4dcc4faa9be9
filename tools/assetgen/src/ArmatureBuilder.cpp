/*
 * Builds an ExportJson and one sprite sheet for each armature spec. buildArmature paints every
 * displayed bone into the sheet and writes bone_data and texture_data, then movementJson builds
 * each movement: boneKeys picks a motion for each bone, motionKeys supplies its keyframes,
 * interpolate adds keys where events or a trimmed end need them, and frameJson writes each key.
 * Key lists are kept sorted by fi, and interpolate and the event insertion depend on that order.
 * The sheet and the document reach the FileTree only at the end, after every check that can throw
 * has passed.
 */
#include "ArmatureBuilder.h"

#include "FileTree.h"
#include "Painters.h"
#include "SpriteSheet.h"
#include "Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

using json = nlohmann::json;

// One keyframe of a bone, relative to its rest pose: x, y and rot are added to it, sx and sy
// multiply it, alpha runs up to 255 for fully opaque, dI 0 shows the bone's display and -1 hides
// it, and evt names a frame event or is empty.
struct Key {
    double fi = 0; // rounded to a frame when written
    double x = 0;
    double y = 0;
    double sx = 1;
    double sy = 1;
    double rot = 0;
    double alpha = 255;
    int dI = 0;
    std::string evt;
};

// A rest-pose key at frame fi; every motion starts from it.
Key at(double fi) {
    Key k;
    k.fi = fi;
    return k;
}
// A rest-pose key with uniform scale s and the given alpha; for example, scaled(0, 0.2, 0) is an
// invisible key at a fifth of full size.
Key scaled(double fi, double s, double alpha = 255) {
    Key k = at(fi);
    k.sx = k.sy = s;
    k.alpha = alpha;
    return k;
}

// Keyframes of a named motion over f frames, relative to the bone's rest pose.
std::vector<Key> motionKeys(const std::string& motion, int frames, const Args& args) {
    // Frame positions are fractions of f, so a motion stretches with the movement's length; for
    // example, breathe over 20 frames peaks at fi 10.
    const double f = frames;
    // amp scales most offsets and angles and is 1.0 when absent; some motions, such as build, pop,
    // stretch, fall and getup, use fixed numbers and ignore it.
    const double amp = argNumber(args, "amp", 1.0);
    std::vector<Key> k;
    auto add = [&](Key key) { k.push_back(key); };
    // Every branch yields keys from fi 0 to fi f; still and none are two plain rest keys, so the
    // bone holds its rest pose.
    if (motion == "still" || motion == "none") {
        add(at(0));
        add(at(f));
    } else if (motion == "pose") {
        // The pose from px, py, ps, pr and pa is held for the whole movement, with the same key at
        // 0 and at f.
        Key p = at(0);
        p.x = argNumber(args, "px", 0);
        p.y = argNumber(args, "py", 0);
        p.sx = p.sy = argNumber(args, "ps", 1);
        p.rot = argNumber(args, "pr", 0);
        p.alpha = argNumber(args, "pa", 255);
        add(p);
        p.fi = f;
        add(p);
    } else if (motion == "breathe") {
        add(at(0));
        Key m = at(f / 2);
        m.sy = 1 + 0.05 * amp;
        m.sx = 1 - 0.02 * amp;
        add(m);
        add(at(f));
    } else if (motion == "bob" || motion == "walk") {
        // Five keys at quarters of f. With f = 20 they fall at 0, 5, 10, 15 and 20; the odd ones
        // (5 and 15) are raised 4 * amp and squashed to sx 0.98, sy 1.03.
        for (int i = 0; i <= 4; ++i) {
            Key q = at(f * i / 4);
            if (i % 2) {
                q.y = 4 * amp;
                q.sy = 1.03;
                q.sx = 0.98;
            }
            // Only i == 2 passes this test, so walk tilts just at the middle key, between the two
            // raised ones.
            if (motion == "walk" && i % 2 == 0 && i != 0 && i != 4)
                q.rot = 0.06 * amp;
            add(q);
        }
    } else if (motion == "shout") {
        add(at(0));
        add(scaled(f * 0.25, 1 + 0.15 * amp));
        Key q = scaled(f * 0.5, 1);
        q.sx = 0.95;
        q.sy = 1.06;
        add(q);
        add(scaled(f * 0.75, 1 + 0.1 * amp));
        add(at(f));
    } else if (motion == "jump") {
        Key q = at(0);
        q.sy = 0.9;
        add(q);
        Key up = at(f * 0.5);
        up.y = 30 * amp;
        up.sy = 1.08;
        add(up);
        Key land = at(f * 0.85);
        land.sy = 0.88;
        add(land);
        add(at(f));
    } else if (motion == "sway") {
        Key a = at(0), b = at(f / 2), c = at(f);
        a.rot = c.rot = -0.1 * amp;
        b.rot = 0.1 * amp;
        add(a);
        add(b);
        add(c);
    } else if (motion == "recoil") {
        add(at(0));
        Key q = at(f * 0.3);
        q.x = 8 * amp;
        q.sx = 0.94;
        add(q);
        add(at(f));
    } else if (motion == "lunge") {
        add(at(0));
        Key q = at(f * 0.35);
        q.x = -10 * amp;
        q.sx = 1.08;
        add(q);
        add(at(f));
    } else if (motion == "build") {
        add(scaled(0, 0.2, 0));
        add(scaled(f * 0.6, 1.12));
        add(at(f));
    } else if (motion == "pulse") {
        add(at(0));
        add(scaled(f * 0.4, 1 + 0.25 * amp));
        add(at(f));
    } else if (motion == "spin") {
        // With turns = 1 the five keys rotate 0, pi/2, pi, 3pi/2 and 2pi, so the last key ends one
        // full turn from the first.
        const double turns = argNumber(args, "turns", 1);
        for (int i = 0; i <= 4; ++i) {
            Key q = at(f * i / 4);
            q.rot = turns * M_PI / 2 * i;
            add(q);
        }
    } else if (motion == "burst") {
        add(scaled(0, 0.4 * amp));
        add(scaled(f * 0.3, 1.1 * amp));
        add(scaled(f, 1.35 * amp, 0));
    } else if (motion == "pop") {
        add(scaled(0, 0.2));
        add(scaled(f * 0.35, 1.2));
        add(scaled(f * 0.6, 0.95));
        add(at(f));
    } else if (motion == "pop_mid" || motion == "pop_late") {
        // Hidden, then popping in at a third or two thirds of the movement (stars one after another).
        const double start = f * (motion == "pop_mid" ? 0.35 : 0.65);
        add(scaled(0, 0.2, 0));
        add(scaled(start, 0.2, 0));
        add(scaled(start + f * 0.12, 1.25));
        add(scaled(start + f * 0.2, 1.0));
        add(at(f));
    } else if (motion == "drift") {
        Key a = at(0), b = at(f / 2), c = at(f);
        a.x = c.x = -40 * amp;
        b.x = 40 * amp;
        add(a);
        add(b);
        add(c);
    } else if (motion == "fade") {
        add(at(0));
        add(scaled(f, 1, 0));
    } else if (motion == "appear") {
        add(scaled(0, 0.6, 0));
        add(scaled(f * 0.4, 1.05));
        add(at(f));
    } else if (motion == "float") {
        add(at(0));
        Key q = at(f / 2);
        q.y = 6 * amp;
        add(q);
        add(at(f));
    } else if (motion == "flash") {
        add(at(0));
        add(scaled(f / 2, 1, 110));
        add(at(f));
    } else if (motion == "expand") {
        add(scaled(0, 0.2));
        add(scaled(f * 0.75, 1.0));
        add(scaled(f, 1.05, 0));
    } else if (motion == "swing") {
        Key a = at(0), b = at(f / 2), c = at(f);
        a.rot = c.rot = -0.3 * amp;
        b.rot = 0.3 * amp;
        add(a);
        add(b);
        add(c);
    } else if (motion == "throw") {
        add(at(0));
        Key a = at(f * 0.3), b = at(f * 0.55);
        a.rot = 0.5 * amp;
        b.rot = -0.6 * amp;
        add(a);
        add(b);
        add(at(f));
    } else if (motion == "shake") {
        for (int i = 0; i <= 5; ++i) {
            Key q = at(f * i / 5);
            // With amp 1 the six keys get x 0, 4, -4, 4, -4, 0, so the shake starts and ends at
            // rest.
            q.x = (i == 0 || i == 5) ? 0 : (i % 2 ? 4 : -4) * amp;
            add(q);
        }
    } else if (motion == "rise") {
        add(at(0));
        Key a = at(f * 0.7), b = at(f);
        a.y = 30 * amp;
        b.y = 40 * amp;
        b.alpha = 0;
        add(a);
        add(b);
    } else if (motion == "coinpop") {
        add(scaled(0, 0.6));
        Key a = scaled(f * 0.3, 1.0), b = at(f * 0.7), c = scaled(f, 0.8, 0);
        a.y = 30;
        b.y = 40;
        c.y = 50;
        add(a);
        add(b);
        add(c);
    } else if (motion == "fly") {
        add(at(0));
        Key q = scaled(f, 0.3, 0);
        q.y = 60 * amp;
        add(q);
    } else if (motion == "stretch") {
        add(at(0));
        Key q = at(f / 2);
        q.sy = 0.75;
        add(q);
        add(at(f));
    } else if (motion == "poke") {
        // A pointing finger: it rests "reach" above the bone's place (on what it points at), draws
        // back 12 and comes again; it never goes past what it points at.
        Key rest = at(0);
        // With reach 20 and amp 1, the finger sits at y 20, pulls back to y 8 at 0.4 f and returns
        // to y 20 at f.
        rest.y = argNumber(args, "reach", 0);
        Key back = at(f * 0.4);
        back.y = rest.y - 12 * amp;
        Key again = at(f);
        again.y = rest.y;
        add(rest);
        add(back);
        add(again);
    } else if (motion == "hop") {
        add(at(0));
        Key q = at(f * 0.4);
        q.y = 12 * amp;
        add(q);
        add(at(f));
    } else if (motion == "slam" || motion == "slam_in") {
        // "slam_in" stays where it lands; "slam" fades out again.
        Key q = at(0);
        q.y = 40 * amp;
        q.sx = q.sy = 1.3;
        q.alpha = 0;
        add(q);
        add(scaled(f * 0.35, 1.0));
        add(at(f * 0.8));
        add(motion == "slam" ? scaled(f, 1.0, 0) : at(f));
    } else if (motion == "fall" || motion == "getup") {
        // Both use one lying key (rot 1.4, y -10) and the rest key: fall goes from rest to lying,
        // and getup goes from lying to rest.
        Key down = at(motion == "fall" ? f : 0);
        down.rot = 1.4;
        down.y = -10;
        Key up = at(motion == "fall" ? 0 : f);
        if (motion == "fall") {
            add(up);
            add(down);
        } else {
            add(down);
            add(up);
        }
    } else if (motion == "grow_fade") {
        add(scaled(0, 0.5));
        add(scaled(f * 0.5, 1.2));
        add(scaled(f, 1.6, 0));
    } else {
        // An unknown motion name stops the whole build instead of producing an empty bone.
        throw std::runtime_error("unknown motion " + motion);
    }
    return k;
}

// Linear blend of the two keys that bracket fi; keys must be non-empty and sorted by fi. With a at
// fi 0, y 0 and b at fi 10, y 30, fi 4 gives t 0.4 and y 12. dI is copied from the earlier key, so
// a hidden key stays hidden until the next key. Before the first key, the first key is returned
// unchanged (its own fi and evt); past the last, a copy of the last key is returned with fi moved
// and no event.
Key interpolate(const std::vector<Key>& keys, double fi) {
    if (fi <= keys.front().fi)
        return keys.front();
    for (size_t i = 1; i < keys.size(); ++i) {
        if (fi <= keys[i].fi) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            // The 1e-9 floor keeps two keys with the same fi from dividing by zero.
            double t = (fi - a.fi) / std::max(1e-9, b.fi - a.fi);
            Key k = a;
            k.fi = fi;
            k.x = a.x + (b.x - a.x) * t;
            k.y = a.y + (b.y - a.y) * t;
            k.sx = a.sx + (b.sx - a.sx) * t;
            k.sy = a.sy + (b.sy - a.sy) * t;
            k.rot = a.rot + (b.rot - a.rot) * t;
            k.alpha = a.alpha + (b.alpha - a.alpha) * t;
            k.evt.clear();
            return k;
        }
    }
    Key k = keys.back();
    k.fi = fi;
    k.evt.clear();
    return k;
}

// Rounds to three decimals for shorter JSON; for example, 1.23456 becomes 1.235.
double tidy(double v) { return std::round(v * 1000.0) / 1000.0; }

// Writes one frame_data entry; withColor is decided per bone by the caller, so every frame of a
// bone either has a color or none does.
json frameJson(const Key& k, bool withColor) {
    json f;
    f["dI"] = k.dI;
    f["x"] = tidy(k.x);
    f["y"] = tidy(k.y);
    f["cX"] = tidy(k.sx);
    f["cY"] = tidy(k.sy);
    // One rotation goes into both skews, the format's way of writing a plain rotation.
    f["kX"] = tidy(k.rot);
    f["kY"] = tidy(k.rot);
    // lround rounds halves away from zero, so fi 10.5 is written as 11 and 14.1 as 14.
    f["fi"] = static_cast<int>(std::lround(k.fi));
    f["twE"] = 0;
    f["tweenFrame"] = true;
    if (withColor)
        f["color"] = {{"a", static_cast<int>(std::lround(k.alpha))}, {"r", 255}, {"g", 255}, {"b", 255}};
    if (!k.evt.empty())
        f["evt"] = k.evt;
    return f;
}

// For armature hero and bone arm this gives hero_arm.png, the frame name in the sheet.
std::string frameName(const ArmatureSpec& spec, const BoneSpec& bone) { return spec.name + "_" + bone.name + ".png"; }

// A bone whose painter is none has no picture, so it is never shown in any movement.
bool hasDisplay(const BoneSpec& bone) { return bone.painter != "none"; }

// The keyframes of one bone in one movement, events not yet placed.
std::vector<Key> boneKeys(const MoveSpec& move, const BoneSpec& bone, bool shown) {
    std::vector<Key> keys;
    // A bone that is not shown gets two dI -1 keys at 0 and at frames, so it stays hidden
    // throughout.
    if (!shown) {
        Key hidden = at(0);
        hidden.dI = -1;
        keys.push_back(hidden);
        hidden.fi = move.frames;
        keys.push_back(hidden);
        return keys;
    }
    // A move argument b_<bone> overrides the movement's motion for that bone only; for example,
    // b_arm=swing.
    std::string motion = arg(move.args, "b_" + bone.name, move.motion);
    keys = motionKeys(motion, move.frames, move.args);
    // interpolate, the endsEmpty trim and the event insertion all need keys in ascending fi.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.fi < b.fi; });
    // With frames 20: last is the pose at 19 with dI -1, end is a copy at 20, keys at 19 or later
    // are dropped, and if no remaining key lies at 18 or later, the pose at 18 is added, still
    // shown.
    if (move.endsEmpty) {
        // Shown until the frame before the last, then nothing: the effect leaves no trace.
        Key last = interpolate(keys, move.frames - 1);
        last.dI = -1;
        Key end = last;
        end.fi = move.frames;
        keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const Key& k) { return k.fi >= move.frames - 1; }),
                   keys.end());
        if (keys.empty() || keys.back().fi < move.frames - 2) {
            // This is recomputed from motionKeys because the erase removed the later keys, and
            // interpolating over the trimmed list would only repeat its last key.
            Key before = interpolate(motionKeys(motion, move.frames, move.args), move.frames - 2);
            keys.push_back(before);
        }
        keys.push_back(last);
        keys.push_back(end);
    }
    return keys;
}

json movementJson(const ArmatureSpec& spec, const MoveSpec& move) {
    // A bone is shown when the movement's show list is empty or names it, and only if it has a
    // display.
    std::vector<bool> shown(spec.bones.size());
    for (size_t b = 0; b < spec.bones.size(); ++b) {
        const BoneSpec& bone = spec.bones[b];
        bool listed = move.show.empty() || std::find(move.show.begin(), move.show.end(), bone.name) != move.show.end();
        shown[b] = listed && hasDisplay(bone);
    }
    std::vector<std::vector<Key>> keys(spec.bones.size());
    for (size_t b = 0; b < spec.bones.size(); ++b)
        keys[b] = boneKeys(move, spec.bones[b], shown[b]);

    // Each event goes to the first shown bone, in bone order, that has no event on that rounded
    // frame yet. If that bone has no key there, an interpolated key is inserted for it.
    for (const EventSpec& event : move.events) {
        bool placed = false;
        for (size_t b = 0; b < spec.bones.size() && !placed; ++b) {
            if (!shown[b])
                continue;
            auto& list = keys[b];
            auto found = std::find_if(list.begin(), list.end(),
                                      [&](const Key& k) { return std::lround(k.fi) == event.frame; });
            if (found != list.end() && !found->evt.empty())
                continue; // two events on one frame go to two bones
            if (found == list.end()) {
                // The new key lies on the line between its neighbours, so a linear tween between
                // them is unchanged.
                Key k = interpolate(list, event.frame);
                list.insert(std::upper_bound(list.begin(), list.end(), k,
                                             [](const Key& a, const Key& b) { return a.fi < b.fi; }),
                            k);
                // The insert invalidates found, so the key is looked up again; the new key is the
                // only one that rounds to event.frame.
                found = std::find_if(list.begin(), list.end(),
                                     [&](const Key& k2) { return std::lround(k2.fi) == event.frame; });
            }
            found->evt = event.name;
            placed = true;
        }
        // For example, two events on one frame with only one shown bone: the second one finds no
        // free bone and ends up here.
        if (!placed)
            throw std::runtime_error("armature " + spec.name + ", movement " + move.name + ": no shown bone for event " +
                                     event.name);
    }

    json bones = json::array();
    for (size_t b = 0; b < spec.bones.size(); ++b) {
        // Color is written for the whole bone as soon as any of its keys is not fully opaque.
        bool withColor = std::any_of(keys[b].begin(), keys[b].end(), [](const Key& k) { return k.alpha < 255; });
        json frames = json::array();
        for (const Key& k : keys[b])
            frames.push_back(frameJson(k, withColor));
        bones.push_back({{"name", spec.bones[b].name}, {"dl", 0}, {"frame_data", frames}});
    }
    json m;
    m["name"] = move.name;
    m["dr"] = move.frames;
    m["lp"] = move.loop;
    // A negative tweenIn is written as 0.
    m["to"] = move.tweenIn < 0 ? 0 : move.tweenIn;
    m["drTW"] = move.frames;
    m["twE"] = 0;
    m["sc"] = 1;
    m["mov_bone_data"] = bones;
    return m;
}

} // namespace

void buildArmature(const ArmatureSpec& spec, FileTree& out) {
    // The folder keeps the trailing slash; for example, fx/hero.ExportJson gives fx/ and the sheet
    // fx/hero0.plist. Without any slash, rfind's npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = spec.member.substr(0, spec.member.rfind('/') + 1);
    const std::string sheetBase = spec.name + "0";
    SpriteSheet sheet(folder + sheetBase + ".plist");

    json boneData = json::array();
    json textureData = json::array();
    for (size_t b = 0; b < spec.bones.size(); ++b) {
        const BoneSpec& bone = spec.bones[b];
        json display = json::array();
        if (hasDisplay(bone)) {
            const std::string frame = frameName(spec, bone);
            // Paints the bone's picture into its own frame of the shared sheet.
            paint(bone.painter, sheet.add(frame, bone.width, bone.height), bone.args);
            display.push_back({{"name", frame},
                               {"displayType", 0},
                               {"skin_data", json::array({{{"x", 0}, {"y", 0}, {"cX", 1}, {"cY", 1}, {"kX", 0},
                                                           {"kY", 0}}})}});
            // The texture name is the frame name without its four-character .png suffix, for
            // example hero_arm.
            textureData.push_back({{"name", frame.substr(0, frame.size() - 4)},
                                   {"width", bone.width},
                                   {"height", bone.height},
                                   {"pX", 0.5},
                                   {"pY", 0.5},
                                   {"plistFile", ""}});
        }
        // Bones have no parent, and z is the bone's index, so the list order is the drawing order;
        // dI is 0 only for bones that have a display and are marked setup.
        boneData.push_back({{"name", bone.name},
                            {"parent", ""},
                            {"dI", hasDisplay(bone) && bone.setup ? 0 : -1},
                            {"x", tidy(bone.x)},
                            {"y", tidy(bone.y)},
                            {"z", static_cast<int>(b)},
                            {"cX", 1},
                            {"cY", 1},
                            {"kX", 0},
                            {"kY", 0},
                            {"arrow_x", 0},
                            {"arrow_y", 0},
                            {"effectbyskeleton", true},
                            {"bL", 0},
                            {"display_data", display}});
    }
    // The check runs after painting but before anything is written to out, so a failing armature
    // leaves no files.
    if (std::none_of(spec.bones.begin(), spec.bones.end(), [](const BoneSpec& b) { return b.setup; }))
        throw std::runtime_error("armature " + spec.name + " has no setup bone: its content size would be empty");

    json movements = json::array();
    for (const MoveSpec& move : spec.moves)
        movements.push_back(movementJson(spec, move));

    json doc;
    doc["content_scale"] = 1.0;
    doc["version"] = 1.6;
    doc["armature_data"] = json::array(
        {{{"name", spec.name}, {"strVersion", "1.6.0.0"}, {"version", 1.6}, {"bone_data", boneData}}});
    doc["animation_data"] = json::array({{{"name", spec.name}, {"mov_data", movements}}});
    doc["texture_data"] = textureData;
    // The paths are plain file names without the folder, because the sheet sits beside the
    // ExportJson.
    doc["config_file_path"] = json::array({sheetBase + ".plist"});
    doc["config_png_path"] = json::array({sheetBase + ".png"});

    sheet.write(out);
    // dump(1) indents by one space per level, and a newline ends the file.
    out.write(spec.member, doc.dump(1) + "\n");
}

void buildArmatures(const Manifest& manifest, FileTree& out) {
    // Armatures are built in manifest order; the first exception stops the remaining ones.
    for (const ArmatureSpec& spec : manifest.armatures)
        buildArmature(spec, out);
}

} // namespace assetgen
