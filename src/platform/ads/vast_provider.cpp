/*
 * Resolves an ad request into a decoded creative. fetch() runs serve() on the worker and posts its
 * answer to the main thread, where the caller's callback is called. serve() walks from document to
 * document until it meets an inline ad, then tries that ad's media in order until one decodes. One
 * AdTracking collects the URLs of the whole chain and ends up in the creative, so showing the ad
 * also reports to the wrappers that led to it.
 */
#include "platform/ads/vast_provider.h"

#include <set>

#include "platform/ads/http_fetch.h"
#include "platform/ads/tracking.h"
#include "platform/ads/url_pinger.h"
#include "platform/ads/vast_document.h"
#include "platform/ads/video_decoder.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/render/detail/image_decoding.h"

namespace ads {
namespace {

// An image shown as a video ad stays this long when the document gives no
// duration.
constexpr double kStillVideoSeconds = 5.0;

struct Failure {
    std::string reason;
    int code;
};

// A banner takes images alone; other formats take whatever the ad lists.
bool wanted(const VastMedia& media, AdFormat format) {
    return format != AdFormat::Banner || media.isImage();
}

}  // namespace

VastProvider::VastProvider(std::string serverUrl)
    : serverUrl_(std::move(serverUrl)),
      mainThread_(engine::Engine::current().mainThreadQueue()),
      pinger_(std::make_shared<UrlPinger>()) {}

void VastProvider::fetch(AdFormat format, const std::string&, Done done) {
    std::weak_ptr<bool> alive = alive_;
    // The job uses `this` directly, which holds because worker_ is the first member to be
    // destroyed. The posted answer can outlive the provider, so it carries the weak pointer
    // instead.
    worker_.submit([this, format, alive, done = std::move(done)]() mutable {
        FetchResult result = serve(format);
        mainThread_->post([alive, done = std::move(done), result = std::move(result)]() mutable {
            if (alive.expired())
                return;
            if (!result.creative)
                engine::log("Ad server: no fill: " + result.error);
            done(std::move(result));
        });
    });
}

FetchResult VastProvider::serve(AdFormat format) {
    auto tracking = std::make_shared<AdTracking>(pinger_);
    // Reports to the error URLs gathered so far. If the very first document can't be fetched there
    // are none yet, and nothing is called.
    auto fail = [&](const Failure& failure) {
        tracking->reportError(failure.code);
        return FetchResult{nullptr, failure.reason};
    };
    std::set<std::string> visited;
    std::string url = serverUrl_;
    for (int depth = 0;; ++depth) {
        // Depth counts the wrappers already followed: with a limit of 5, five wrappers and then an
        // inline ad at depth 5 are accepted, while a sixth wrapper leads to depth 6 and fails.
        if (depth > kMaxWrapperDepth)
            return fail({"more than " + std::to_string(kMaxWrapperDepth) + " wrappers",
                         vast_error::kWrapperLimit});
        // The insert fails for a URL seen before, so a chain from A to B and back to A ends before
        // A is fetched again.
        if (!visited.insert(url).second)
            return fail({"wrappers loop back to " + url, vast_error::kWrapperLimit});
        const HttpResult document = httpGet(url, {.maxBytes = kMaxDocumentBytes});
        if (!document.ok)
            return fail({document.error, vast_error::kWrapperFailed});
        VastParse parsed = parseVast(document.body);
        if (!parsed.ad) {
            // These must be added before fail(), or the document that named them would not hear of
            // the error.
            for (auto& errorUrl : parsed.errorUrls)
                tracking->add(TrackingEvent::Error, std::move(errorUrl));
            return fail({parsed.error + " at " + url, parsed.errorCode});
        }
        for (auto& [event, trackingUrl] : parsed.ad->tracking)
            tracking->add(event, std::move(trackingUrl));
        if (parsed.ad->wrapper) {
            url = parsed.ad->nextDocument;
            continue;
        }

        const VastAd& ad = *parsed.ad;
        // Media failures are remembered, not reported, since a later file may still work; if none
        // does, the last one is reported. These starting values stand when no file was suited to
        // the format.
        std::string lastProblem = "no media file in the ad";
        int lastCode = vast_error::kMediaUnsupported;
        for (const VastMedia& media : ad.media) {
            if (!wanted(media, format))
                continue;
            const HttpResult file = httpGet(media.url, {.maxBytes = kMaxMediaBytes});
            if (!file.ok) {
                lastProblem = "media file: " + file.error;
                lastCode = vast_error::kMediaNotFound;
                continue;
            }
            auto creative = std::make_shared<Creative>();
            creative->tracking = tracking;
            std::string problem;
            if (media.isImage()) {
                creative->image = engine::decodeImage(file.body, problem);
                // A rewarded still needs a length to play to: the document's, or 5 seconds when it
                // gives none.
                if (format == AdFormat::RewardedVideo)
                    creative->durationSeconds =
                        ad.durationSeconds > 0.0 ? ad.durationSeconds : kStillVideoSeconds;
            } else if (auto video = DecodedVideo::open(file.body, problem)) {
                // The first frame serves as the creative's image, which also marks the decoding as
                // successful for the check below. The document's duration is preferred to the one
                // found in the file.
                creative->image =
                    std::make_shared<engine::Texture2D>(video->width(), video->height());
                creative->image->setRgba(video->firstFrame());
                creative->image->setWrap(engine::TextureWrap::Clamp);
                creative->durationSeconds =
                    ad.durationSeconds > 0.0 ? ad.durationSeconds : video->durationSeconds();
                creative->video = std::move(video);
            }
            // Reached by both kinds of media, with `problem` passed to the decoder that was tried.
            if (!creative->image) {
                lastProblem = "media file " + media.url + ": " + problem;
                lastCode = vast_error::kMediaProblem;
                continue;
            }
            // The offset is copied just when the creative has a length to skip within.
            if (ad.skipAfterSeconds && creative->durationSeconds > 0.0)
                creative->skipAfterSeconds = *ad.skipAfterSeconds;
            return FetchResult{std::move(creative), {}};
        }
        return fail({lastProblem, lastCode});
    }
}

}  // namespace ads
