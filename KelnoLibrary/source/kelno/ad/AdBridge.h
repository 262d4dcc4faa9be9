// The bridge from the ad manager's platform part to the network adapters: each operation is one
// call of one adapter's shared instance. Stateless.
#pragma once

#include <string>

// Built only through getInstance, because the constructor is private. It has no fields, so each
// method depends only on its arguments and the adapters' shared instances.
class AdBridge {
public:
    // Returns the same pointer on every call, and the instance lives until static destruction.
    static AdBridge* getInstance();

    // Baidu
    void baiduLoadConfig(const std::string& appid, int bannerItemId);
    void baiduLoadBanner(bool flag, const std::string& code, const std::string& appid, int id);
    void baiduCreateBanner(bool flag, const std::string& code, const std::string& appid, int width, int height, int x,
                           int y);
    void baiduHiddenBanner();
    void baiduLoadInterstial(const std::string& code, int id);
    void baiduShowInterstial(const std::string& text, const std::string& code, const std::string& appid);
    void baiduLoadSplash(const std::string& code, int id);
    void baiduOpenSplash(const std::string& code, const std::string& appid);
    // AdMob
    void admobLoadBanner(int id);
    void admobCreateBanner(bool flag, const std::string& code, int width, int height, int x, int y);
    void admobHiddenBanner();
    void admobLoadInterstial(const std::string& code, int id);
    // The code comes before the text here, the reverse of baiduShowInterstial and
    // gdtShowInterstial.
    void admobShowInterstial(const std::string& code, const std::string& text);
    // GDT
    void gdtLoadBanner(int id);
    // gdtCreateBanner and gdtLoadInterstial both need the appid, but gdtLoadBanner takes only an
    // id.
    void gdtCreateBanner(const std::string& code, const std::string& appid, int width, int height, int x, int y);
    void gdtHiddenBanner();
    void gdtLoadInterstial(const std::string& code, const std::string& appid, int id);
    void gdtShowInterstial(const std::string& text, const std::string& code, const std::string& appid);
    // AdView
    void adviewLoadBanner(const std::string& code, int id);
    // The first argument is named text, where the other networks' createBanner methods take a
    // code.
    void adviewCreateBanner(const std::string& text, const std::string& appid, int width, int height, int x, int y);
    void adviewHiddenBanner();
    void adviewLoadInterstial(const std::string& text, const std::string& code, int id);
    void adviewShowInterstial(const std::string& text, const std::string& other, const std::string& appid);
    // The maker's HTML ads
    void lorpCreateBanner(const std::string& url, const std::string& appid, const std::string& code,
                          const std::string& item, int width, int height, int x, int y);
    // Hides the banner from lorpCreateBanner; the two lorp banner calls and lorpShowInterstial go
    // to different adapters.
    void lorpHiddenBanner();
    void lorpShowInterstial(const std::string& url, const std::string& appid, const std::string& code,
                            const std::string& item);
    // Rewarded video
    void vungleInitConfig(const std::string& appid, int id);
    void vunglePlayVideo(const std::string& text, const std::string& appid, int id);
    // Static, so it can be asked without getInstance; it is true whenever the ad manager reports a
    // scripted network.
    static bool isVungleCanPlay();
    void unityInitConfig(const std::string& appid, int id);
    void unityPlayVideo(const std::string& code, int id);
    // Returns nothing, unlike isVungleCanPlay, and chanceCheckCanPlay does the same; no answer
    // comes back through the bridge.
    void unityCheckCanPlay();
    void chanceInitConfig(const std::string& appid, int id, const std::string& code);
    void chancePlayVideo(const std::string& appid, int id);
    void chanceCheckCanPlay();

private:
    AdBridge() = default;
};
