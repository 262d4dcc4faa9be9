// kelnoserver [--port N] [--audit 0|1] [--ads-always] [--redeem-delay MS]: answers on 127.0.0.1 as the
// maker's servers do,
// and prints every request with its decoded parameters. Point the game at it with tdgame --server
// 127.0.0.1:N. --port 0 takes a port the system picks (the first line printed names it); --audit 1
// sets the channel reply's audit switch, which shows the main menu's redeem button (default 0);
// --ads-always answers an ad configuration that shows every ad at every open from the start, where
// by default each ad comes at the rate and after the delay of the game's packaged configuration;
// --redeem-delay MS sends each redeem answer MS milliseconds after its request came (the code used
// up at once), as over a slow network, for tests of a game that ends while the answer is on its way.
//   GET  /MmChnl?value=...            the channel configuration (every switch on, the pages' and the
//                                     ad configuration's addresses on this server)
//   POST /adconfig                    an ad configuration whose banner and interstitials are the
//                                     HTML ads of this server, at the packaged rates and delays or
//                                     always (taken at the game's next start)
//   GET  /AlonePostServlet?value=...  the score upload: 200
//   GET  /dhvm?value=...              redeem codes: GEMS60 (price 600, 60 gems) and GEMS140 (price 5,
//                                     140 gems); a code given once is "used" the next time
//   GET  /pages/notice.html, /pages/activity.html   the pages, titled in the language the request
//                                     prefers (Chinese or English)
//   GET  /ads/page.html               the HTML banner's and interstitial's page
#include "KelnoServer.h"
#include "OptionHelp.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::atomic<bool> s_stop{false};

const char* const USAGE = "usage: kelnoserver [--port N] [--audit 0|1] [--ads-always] [--redeem-delay MS]";

// Every option, with its line of --help: the loop below knows no option that is not here.
const cli::OptionTable OPTIONS = {
    {"--port", "N", "the port on 127.0.0.1 (default 8080; 0: one the system picks, named in the first line)"},
    {"--audit", "0|1", "the channel reply's audit switch: 1 shows the main menu's redeem button (default 0)"},
    {"--ads-always", "", "answer every ad position at rate 100 and without a delay, for trying the ads"},
    {"--redeem-delay", "MS", "send each redeem answer MS ms (0 to 600000) after its request, the code used up at once"},
    {"--help", "", "print this help and exit"},
};

// A delay in milliseconds: a whole number from 0 to 600000 (ten minutes).
bool readMillis(const char* text, long& millis) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 600000) {
        return false;
    }
    millis = value;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    unsigned short port = 8080;
    int audit = 0;
    kelnoserver::AdTiming ads = kelnoserver::AdTiming::PACKAGED;
    long redeemDelay = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(cli::helpText(USAGE,
                                     "A local stand-in for the maker's servers: answers on 127.0.0.1 as the "
                                     "channel, ad-configuration, statistics and redeem servers do, and prints "
                                     "every request.",
                                     OPTIONS)
                           .c_str(),
                       stdout);
            return 0;
        }
        if (cli::findOption(OPTIONS, option) == nullptr) {
            std::fprintf(stderr, "%s\n", USAGE);
            return 2;
        }
        if (option == "--port" && i + 1 < argc) {
            port = static_cast<unsigned short>(std::atoi(argv[++i]));
        } else if (option == "--audit" && i + 1 < argc) {
            audit = std::atoi(argv[++i]) == 1 ? 1 : 0;
        } else if (option == "--ads-always") {
            ads = kelnoserver::AdTiming::ALWAYS;
        } else if (option == "--redeem-delay" && i + 1 < argc && readMillis(argv[i + 1], redeemDelay)) {
            ++i;
        } else {
            std::fprintf(stderr, "%s\n", USAGE);
            return 2;
        }
    }
    kelnoserver::KelnoServer server(port, audit, ads);
    server.setRedeemDelay(std::chrono::milliseconds(redeemDelay));
    std::printf("kelnoserver on %s; run the game with --server %s\n", server.base().c_str(),
                server.hostAndPort().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { s_stop = true; });
    std::signal(SIGTERM, [](int) { s_stop = true; });
    while (!s_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return 0;
}
