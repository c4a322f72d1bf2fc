/*
 * Checks the ad code from the fetched document to the tracking calls, against an HTTP server on
 * the loopback address. A typical test registers answers by path, points the ad network at one of
 * them, loads an ad and steps frames until the result arrives. The server's hit counts then show
 * which URLs were called and how often. Waiting matters because answers come in real time while
 * the engine only advances when stepped. The decoder and the document parser are also tested
 * directly, without the server.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "ads/ads_fixture.h"
#include "ads/test_media.h"
#include "ads/vast_server.h"
#include "platform/ads/vast_document.h"
#include "platform/ads/video_decoder.h"

namespace {

using ads_test::VastServer;

// One inline ad: its tracking goes to /t/<event>, its media is `media`.
std::string inlineAd(const VastServer& server, const std::string& media, const std::string& type,
                     const std::string& linearAttributes = "",
                     const std::string& duration = "00:00:02") {
    // One URL per event, so that the server can count each event by its path.
    std::string tracking;
    for (const char* event :
         {"start", "firstQuartile", "midpoint", "thirdQuartile", "complete", "skip"}) {
        tracking += "<Tracking event=\"" + std::string(event) + "\"><![CDATA[" +
                    server.url("/t/" + std::string(event)) + "]]></Tracking>";
    }
    // The client is expected to put a number in place of [ERRORCODE]; the server keeps it as the
    // last code seen for /t/error.
    return R"(<?xml version="1.0" encoding="UTF-8"?><VAST version="4.1"><Ad id="a1"><InLine>
<AdSystem>loopback</AdSystem><AdTitle>Test ad</AdTitle>
<Impression><![CDATA[)" +
           server.url("/t/impression") + R"(]]></Impression>
<Error><![CDATA[)" +
           server.url("/t/error?code=[ERRORCODE]") + R"(]]></Error>
<Creatives><Creative><Linear )" +
           linearAttributes + "><Duration>" + duration + "</Duration><TrackingEvents>" + tracking +
           "</TrackingEvents><MediaFiles><MediaFile delivery=\"progressive\" type=\"" + type +
           "\" width=\"64\" height=\"48\"><![CDATA[" + server.url(media) +
           "]]></MediaFile></MediaFiles></Linear></Creative></Creatives></InLine></Ad></VAST>";
}

// A document that holds no ad, only the address of the next one. Its impression is counted at
// /t/<name> and its error at /t/<name>-error; that error URL has no [ERRORCODE], so no code can be
// checked for it.
std::string wrapperTo(const VastServer& server, const std::string& next, const std::string& name) {
    return "<VAST version=\"4.0\"><Ad><Wrapper><AdSystem>w</AdSystem><VASTAdTagURI><![CDATA[" +
           server.url(next) + "]]></VASTAdTagURI><Impression>" + server.url("/t/" + name) +
           "</Impression><Error>" + server.url("/t/" + name + "-error") +
           "</Error></Wrapper></Ad></VAST>";
}

// Each test gets a new fixture and with it a new server, so hit counts start at zero and answers
// do not carry over.
class VastClientTest : public ads_test::AdsFixture {
  protected:
    // Only the path differs between tests; the other settings keep their defaults. The answer for
    // the path should be registered before an ad is loaded.
    void useServer(const std::string& path) {
        ads::AdSettings settings;
        settings.serverUrl = server.url(path);
        ads::network().configure(settings);
    }
    // Steps frames, with a little real time for the worker, until done.
    template <class Condition>
    bool waitFor(Condition done) {
        // Gives up after 1000 steps, which is at least 5 seconds of sleeping. The condition is
        // asked again at the end, so it must be harmless to call repeatedly.
        for (int i = 0; i < 1000 && !done(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // Waits for the tracking calls to land, then gives strays a moment.
    void settle(const std::string& path, int expected) {
        // Uses >= so that too many calls end the wait as well. Nothing is asserted here: the
        // caller compares the exact count afterwards, and the pause lets a duplicate call arrive
        // in time to be caught.
        waitFor([&] { return server.hits(path) >= expected; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ads::RewardBasedVideoAd& video() { return ads::RewardBasedVideoAd::Instance(); }

    VastServer server;
};

TEST_F(VastClientTest, AnInlineImageAdShowsAsAnInterstitialAndCountsItsImpressionOnce) {
    server.answer("/vast", inlineAd(server, "/img.png", "image/png"));
    server.answer("/img.png", ads_test::pngOfColour(8, 4, 200, 40, 10), "image/png");
    useServer("/vast");
    ads::InterstitialAd interstitial("unit");
    interstitial.loadAd(ads::AdRequest::Builder().build());
    ASSERT_TRUE(waitFor([&] { return interstitial.isLoaded(); }));
    EXPECT_EQ(server.hits("/t/impression"), 0) << "not before it is shown";
    interstitial.show();
    ASSERT_TRUE(presenter().fullScreenShowing());
    // The close button is dereferenced on the next line, so it has to be there once these 2.1
    // seconds have passed.
    runFor(2.1f);
    click(*presenter().closeButton(screen()));
    EXPECT_FALSE(presenter().fullScreenShowing());
    settle("/t/impression", 1);
    EXPECT_EQ(server.hits("/t/impression"), 1);
    // Loading fetched the picture; showing it must not fetch it again.
    EXPECT_EQ(server.hits("/img.png"), 1);
}

TEST_F(VastClientTest, AWrapperChainIsFollowedAndEveryWrappersImpressionIsCounted) {
    // The chain is /vast, /w2, /inline. One impression is due from each of the two wrappers and
    // one from the ad itself.
    server.answer("/vast", wrapperTo(server, "/w2", "w1"));
    server.answer("/w2", wrapperTo(server, "/inline", "w2"));
    server.answer("/inline", inlineAd(server, "/img.png", "image/png"));
    server.answer("/img.png", ads_test::pngOfColour(4, 4, 0, 0, 255), "image/png");
    useServer("/vast");
    ads::InterstitialAd interstitial("unit");
    interstitial.loadAd(ads::AdRequest::Builder().build());
    ASSERT_TRUE(waitFor([&] { return interstitial.isLoaded(); }));
    interstitial.show();
    settle("/t/impression", 1);
    for (const char* path : {"/vast", "/w2", "/inline", "/t/w1", "/t/w2", "/t/impression"})
        EXPECT_EQ(server.hits(path), 1) << path;
    // A wrapper that led to an ad has no error to report.
    EXPECT_EQ(server.hits("/t/w1-error"), 0);
}

TEST_F(VastClientTest, AVideoPlaysToItsEndWithEachTrackingUrlHitOnceAndPaysItsReward) {
    server.answer("/vast", inlineAd(server, "/clip.mp4", "video/mp4"));
    // 20 frames at 10 per second last 2 seconds, the same as the duration inlineAd declares by
    // default.
    const std::string clip = ads_test::brighteningVideo(temp.path(), 20, 10);
    // Stops here if encoding failed, before the empty clip could look like a fault of the player.
    ASSERT_FALSE(clip.empty());
    server.answer("/clip.mp4", clip, "video/mp4");
    useServer("/vast");
    int rewards = 0, closes = 0;
    auto rewarded = video().OnAdRewarded.subscribe([&](const ads::Reward&) { ++rewards; });
    auto closed = video().OnAdClosed.subscribe([&] { ++closes; });
    video().loadAd(ads::AdRequest::Builder().build(), "unit");
    ASSERT_TRUE(waitFor([&] { return video().isLoaded(); }));
    video().show();
    // Nothing is clicked: the full screen has to go away by itself when the clip ends.
    ASSERT_TRUE(waitFor([&] { return !presenter().fullScreenShowing(); }));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    settle("/t/complete", 1);
    for (const char* event :
         {"impression", "start", "firstQuartile", "midpoint", "thirdQuartile", "complete"})
        EXPECT_EQ(server.hits("/t/" + std::string(event)), 1) << event;
    EXPECT_EQ(server.hits("/t/skip"), 0);
    // The handlers write to this test's local counters, so they are removed before those go out of
    // scope.
    video().OnAdRewarded.unsubscribe(rewarded);
    video().OnAdClosed.unsubscribe(closed);
}

TEST_F(VastClientTest, AVideoIsDecodedOffTheMainThreadIntoFramesThatGrowBrighter) {
    std::string error;
    auto decoded = ads::DecodedVideo::open(ads_test::brighteningVideo(temp.path(), 20, 10), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 64);
    EXPECT_EQ(decoded->height(), 48);
    // 20 frames at 10 per second; the tolerance is one and a half frames.
    EXPECT_NEAR(decoded->durationSeconds(), 2.0, 0.15);
    engine::Texture2D texture(decoded->width(), decoded->height());
    texture.setRgba(decoded->firstFrame());
    // The clip is grey, so the red channel alone is enough to measure brightness.
    const float first = texture.pixel(10, 10).r;
    decoded->play();
    // The frame for 1.9 seconds may not be decoded yet, so it is asked for again until the texture
    // changes. At 10 frames per second that is frame 19, the last, with luma 230 against 30 in the
    // first: far more than the 0.3 looked for.
    for (int i = 0; i < 1000 && texture.pixel(10, 10).r < first + 0.3f; ++i) {
        decoded->present(1.9, texture);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(texture.pixel(10, 10).r, first + 0.3f);
}

TEST_F(VastClientTest, ASkippedVideoReportsSkipNotCompleteAndEndsSkipped) {
    // Declares 5 seconds with skipping allowed from 1 second, while the clip itself has 10 frames
    // at 10 per second, so 1 second. The midpoint expected to stay unreported is that of the
    // declared length, at 2.5 seconds.
    server.answer(
        "/vast", inlineAd(server, "/clip.mp4", "video/mp4", "skipoffset=\"00:00:01\"", "00:00:05"));
    server.answer("/clip.mp4", ads_test::brighteningVideo(temp.path(), 10, 10), "video/mp4");
    useServer("/vast");
    auto& service = ads::VideoAdService::instance();
    service.initialize("corvane");
    ASSERT_TRUE(waitFor([&] { return service.isReady(); }));
    // Kept as a list so that a second result for the same show would fail the comparison too.
    std::vector<ads::ShowResult> results;
    service.show(ads::VideoAdService::kDefaultPlacement,
                 {[&](ads::ShowResult r) { results.push_back(r); }});
    step();
    EXPECT_FALSE(presenter().skipButton(screen())) << "not before its offset";
    skipWhenAllowed();
    EXPECT_THAT(results, testing::ElementsAre(ads::ShowResult::Skipped));
    settle("/t/skip", 1);
    EXPECT_EQ(server.hits("/t/skip"), 1);
    EXPECT_EQ(server.hits("/t/complete"), 0);
    EXPECT_EQ(server.hits("/t/midpoint"), 0);
}

TEST_F(VastClientTest, BrokenDocumentsAndMediaAreANoFillWithOneLineAndTheirErrorReported) {
    // A valid document with no ad in it, which still names a URL for reporting that.
    const std::string emptyAnswer = "<VAST version=\"4.0\"><Error>" +
                                    server.url("/t/error?code=[ERRORCODE]") + "</Error></VAST>";
    server.answer("/not-xml", "this is <not xml");
    server.answer("/not-vast", "<html><body>hello</body></html>");
    server.answer("/empty", emptyAnswer);
    // Well formed apart from its 300 KiB of blanks, so that the size limit is met before the lack
    // of an ad.
    server.answer("/huge", "<VAST>" + std::string(300 * 1024, ' ') + "</VAST>");
    server.answer("/loop-a", wrapperTo(server, "/loop-b", "la"));
    server.answer("/loop-b", wrapperTo(server, "/loop-a", "lb"));
    // /deep0 to /deep4 are the five wrappers allowed; /deep5 is the sixth, so its error URL is the
    // one called. /deep7 has no answer: a client that went on that far would fail with HTTP 404
    // instead.
    for (int i = 0; i < 7; ++i)
        server.answer("/deep" + std::to_string(i),
                      wrapperTo(server, "/deep" + std::to_string(i + 1), "d" + std::to_string(i)));
    server.answer("/missing-media", inlineAd(server, "/gone.mp4", "video/mp4"));
    server.answer("/broken-media", inlineAd(server, "/broken.mp4", "video/mp4"));
    // Downloads without trouble under a video type, so the refusal has to come from opening it as
    // media.
    server.answer("/broken.mp4", std::string(4096, 'x'), "video/mp4");
    const struct {
        const char* path;
        // Needs only to be part of the failure message.
        const char* reason;
        const char* errorUrl;  // the error report the document asked for
        const char* code;      // in place of its [ERRORCODE]
    } cases[] = {
        {"/not-xml", "malformed document", nullptr, nullptr},
        {"/not-vast", "no VAST element", nullptr, nullptr},
        {"/empty", "no ad in the document", "/t/error", "303"},
        {"/huge", "larger than", nullptr, nullptr},
        {"/loop-a", "wrappers loop back", "/t/la-error", nullptr},
        {"/deep0", "more than 5 wrappers", "/t/d5-error", nullptr},
        {"/missing-media", "HTTP 404", "/t/error", "401"},
        {"/broken-media", "not a media file", "/t/error", "405"},
        {"/nowhere", "HTTP 404", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        useServer(c.path);
        logs.clear();
        // Several cases report to the same /t/error, so the count is compared with its value
        // before the case, not with 1.
        const int errorsBefore = c.errorUrl ? server.hits(c.errorUrl) : 0;
        std::string failure;
        auto token = video().OnAdFailedToLoad.subscribe([&](const std::string& m) { failure = m; });
        video().loadAd(ads::AdRequest::Builder().build(), "unit");
        EXPECT_TRUE(waitFor([&] { return !failure.empty(); })) << c.path;
        // The handler refers to this round's failure string, so it must be gone before the next
        // round.
        video().OnAdFailedToLoad.unsubscribe(token);
        EXPECT_THAT(failure, testing::HasSubstr(c.reason)) << c.path;
        // The log was cleared for this case. An ASSERT, because the next check reads the first
        // line.
        ASSERT_EQ(logs.lines().size(), 1u) << c.path;
        EXPECT_THAT(logs.lines()[0], testing::StartsWith("Ad server: no fill: ")) << c.path;
        if (c.errorUrl) {
            settle(c.errorUrl, errorsBefore + 1);
            EXPECT_EQ(server.hits(c.errorUrl), errorsBefore + 1) << c.path;
            if (c.code) {
                EXPECT_EQ(server.lastCode(c.errorUrl), c.code) << c.path;
            }
        }
        EXPECT_FALSE(video().isLoaded());
    }
}

// Blanks around a time are accepted; a minute field of 60, a bare number, a negative part,
// trailing text and an empty string are not. 01:02:03.250 is 3600 + 120 + 3.25 = 3723.25, which a
// double holds exactly, so plain equality works.
TEST(VastDocument, TimesAndSkipOffsetsAreReadStrictly) {
    const struct {
        const char* text;
        std::optional<double> seconds;
    } times[] = {{"00:00:05", 5.0},           {"01:02:03.250", 3723.25}, {" 00:00:30 ", 30.0},
                 {"00:60:00", std::nullopt},  {"5", std::nullopt},       {"00:00:-1", std::nullopt},
                 {"00:00:05x", std::nullopt}, {"", std::nullopt}};
    for (const auto& t : times)
        EXPECT_EQ(ads::parseVastTime(t.text), t.seconds) << t.text;

    // Wraps one skipoffset in the smallest document needed, with a 20 second ad for percentages to
    // refer to.
    const auto skipOf = [](const std::string& offset) {
        const auto parsed =
            ads::parseVast("<VAST><Ad><InLine><Creatives><Creative><Linear skipoffset=\"" + offset +
                           "\"><Duration>00:00:20</Duration></Linear></Creative></Creatives></"
                           "InLine></Ad></VAST>");
        return parsed.ad ? parsed.ad->skipAfterSeconds : std::nullopt;
    };
    EXPECT_EQ(skipOf("00:00:05"), 5.0);
    // A quarter of the 20 seconds. 150% would be 30 seconds, past the end, and gives no offset.
    EXPECT_EQ(skipOf("25%"), 5.0);
    EXPECT_EQ(skipOf("150%"), std::nullopt);
    EXPECT_EQ(skipOf(""), std::nullopt);
}

}  // namespace
