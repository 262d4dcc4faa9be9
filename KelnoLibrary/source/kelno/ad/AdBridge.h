// The platform side of the video ad network. Declarations only: built with the online services.
#pragma once

class AdBridge {
public:
    // Whether the video network's own player reports a video ready.
    static bool isVideoNetworkReady();
};
