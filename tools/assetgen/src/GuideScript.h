#pragma once
// The tutorial script (assets/guide.txt): every step with its text, compiled into "Config/guide.xml",
// the text pictures the steps show (frames of the tutorial sheet, or of the tip sheet for tip bars)
// and the voice of every line a hero speaks ("sound/mp3/guide/<message>.mp3").
//
// Source lines ("//" starts a comment):
//   story ID [hero=N] [next=1] [delay=S] [force=0] [message=NAME] :: TEXT
//   operate ID [at=X,Y] [pic=N] [anchor=N] [points=X,Y|X,Y...] [next=1] [delay=S] [force=0]
//           [message=NAME] [:: TEXT]
// Coordinates are those of the 1136 x 640 design. "anchor" is the anchoring of the points' x (3 right
// edge, 2 centre, 1 proportional, other scaled); "at" places the hint frame (always right-edge
// anchored), or the middle of a tip bar (pic=12; without "at" it stands at the top), which keeps its
// distance from the screen's middle. A step with a text gets the message "guide_<id>" unless it
// names one.
#include "Manifest.h"

#include <string>
#include <vector>

namespace assetgen {

class FileTree;

struct GuideStep {
    int id = 0;
    bool story = false;
    int hero = 0;
    int next = 0;
    double delay = 0;
    int force = 1;
    std::string message;
    std::string text;
    // operate steps
    std::string position; // "x,y" or empty
    int picId = 0;
    int anchor = 0;
    std::string points; // "x,y|x,y" or empty
    int line = 0;
};

// Where a step's text picture goes and how large it is (the layer places it in a fixed box).
// A hint frame with pictures 9 to 11 also shows its "got it" button at the frame's foot, under the text.
enum class TextBox { None, HintFrame, HintFrameAboveButton, TipBar, SpeechBar, NarratorBar };
TextBox textBoxOf(const GuideStep& step);

std::vector<GuideStep> parseGuideScript(const std::string& text, const std::string& fileName);
std::vector<GuideStep> readGuideScript(const std::string& path);
std::string guideXml(const std::vector<GuideStep>& steps);

// Adds the text pictures to the manifest's tutorial and tip sheets and the voices to its sounds.
void addGuideResources(const std::vector<GuideStep>& steps, Manifest& manifest);
void writeGuide(const std::vector<GuideStep>& steps, FileTree& out);

} // namespace assetgen
