// The goals every freeform map of the sample game shares: under $1,000 a pausing panel says that a patron
// steps in, and once it is read the zoo is given $10,000, once per game.

#include "SampleGameParts.h"

namespace kx1 {

namespace sample {

namespace {

const char kFreeformGoals[] = "[goals]\r\n"
                              "goal=lowmoney\r\n"
                              "[lowmoney]\r\n"
                              "rtype=2\r\n"
                              "child=lowmoney_warn;lowmoney_donate\r\n"
                              "[lowmoney_warn]\r\n"
                              "rulea=1\r\n"
                              "ruleb=7\r\n"
                              "type=1\r\n"
                              "value=1000\r\n"
                              "trulea=2\r\n"
                              "targa=1\r\n"
                              "[lowmoney_donate]\r\n"
                              "rulea=1\r\n"
                              "ruleb=7\r\n"
                              "type=1\r\n"
                              "value=2000000000\r\n"
                              "trulea=3\r\n"
                              "truleb=1\r\n"
                              "targa=10000\r\n"
                              "[1]\r\n"
                              "layout=1\r\n"
                              "background=ui/scenario/back\r\n"
                              "ok=1\r\n"
                              "pause=1\r\n"
                              "longtext1=SAMPLE_lowmoney\r\n";

} // namespace

const char kFreeformGoalsFile[] = "freeform/ffgoals.scn";

void addFreeformGoals(SampleGameBuilder& b) {
    b.addToArchive("scenarios.kxd", kFreeformGoalsFile, kFreeformGoals);
    b.addToArchive("scenarios.kxd", "freeform/lowmoney.txt",
                   "Your zoo is nearly out of money. A friend of the zoo has heard of it and sends you $10,000 to "
                   "carry on.\r\n");
}

} // namespace sample

} // namespace kx1
