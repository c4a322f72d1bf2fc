#pragma once
// Reading one ad document of the industry's video-ad serving format (VAST,
// versions 2 to 4): the first ad, as an inline ad or a wrapper pointing at
// the next document, with its tracking URLs, media files and skip offset.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/tracking.h"

namespace ads {

struct VastMedia {
    std::string url;
    std::string type;  // MIME type, e.g. "video/mp4", "image/png"
    int width = 0;
    int height = 0;
    bool isImage() const { return type.rfind("image/", 0) == 0; }
};

struct VastAd {
    bool wrapper = false;
    std::string nextDocument;  // a wrapper's ad tag URI
    std::string title;
    std::vector<std::pair<TrackingEvent, std::string>> tracking;  // impressions and errors too
    double durationSeconds = 0.0;
    std::optional<double> skipAfterSeconds;
    std::vector<VastMedia> media;  // video files first, then images
};

// Error codes of the format, reported through the error URLs.
namespace vast_error {
constexpr int kXmlParse = 100;
constexpr int kWrapperFailed = 300;
constexpr int kWrapperLimit = 302;
constexpr int kNoAd = 303;
constexpr int kMediaNotFound = 401;
constexpr int kMediaUnsupported = 403;
constexpr int kMediaProblem = 405;
}  // namespace vast_error

struct VastParse {
    std::optional<VastAd> ad;
    std::string error;                   // why there is no ad
    int errorCode = 0;                   // its format error code
    std::vector<std::string> errorUrls;  // a document-level <Error> of an empty answer
};

VastParse parseVast(std::string_view xml);

// "HH:MM:SS" or "HH:MM:SS.mmm"; none when malformed.
std::optional<double> parseVastTime(std::string_view text);

}  // namespace ads
