// A repository that takes the request and then never answers: the request ends after the stall time-out, so
// the caller's thread comes back and can ask again.

#include "HttpsTestServer.h"
#include "ModCrateLib.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(ModCrateStall, ARequestThatNeverGetsAnAnswerEnds) {
    const testkit::TestPki pki;
    testkit::TempDir dir;
    testkit::writeFile(dir / "ca.pem", pki.caPem);
    testkit::ScopedEnv ca{"KX1_MODCRATE_CA_FILE", (dir / "ca.pem").string()};
    testkit::HttpsTestServer server(pki);
    server.setHandler([](const testkit::HttpRequest&) {
        testkit::HttpReply r;
        r.stall = true;
        return r;
    });
    std::string answer;
    EXPECT_EQ(modcrate::httpsRequest("GET", server.base() + "/mods", "", false, &answer, nullptr, nullptr), -1);
    EXPECT_EQ(modcrate::lastError(), modcrate::kOffline);
    EXPECT_EQ(server.requestCount(), 1u);
}

} // namespace

} // namespace kx1
