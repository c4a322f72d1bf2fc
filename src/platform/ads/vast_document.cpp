/*
 * Turns the XML text of an ad document into a VastAd, or into an error with its code and the URLs
 * to tell. parseVast() picks the ad element, readCommon() takes what inline ads and wrappers
 * share, and readInline() adds the length, skip offset and media of an inline ad. The readers lean
 * on pugixml's null nodes: a missing element yields empty text and no children, so optional parts
 * need no checks of their own.
 */
#include "platform/ads/vast_document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace ads {
namespace {

std::string trimmed(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// Text or CDATA content of an element, trimmed.
std::string contentOf(const pugi::xml_node& node) {
    // The content can come in several pieces, such as blanks around a CDATA section, so they are
    // joined first and trimmed once.
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return trimmed(text);
}

// Takes a share of the duration or a clock time: "25%" of 30 seconds gives 7.5, and "00:00:05"
// gives 5. The duration must be known by then, since a percentage of 0 seconds comes out as an
// offset of 0, not as none.
std::optional<double> skipOffsetOf(std::string_view text, double duration) {
    const std::string value = trimmed(text);
    if (value.empty())
        return std::nullopt;
    if (value.back() == '%') {
        double percent = 0.0;
        // The range stops short of the percent sign and must be used up, so "25 %" is refused for
        // the blank after 25.
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size() - 1, percent);
        if (error != std::errc() || end != value.data() + value.size() - 1 || percent < 0.0 ||
            percent > 100.0)
            return std::nullopt;
        return duration * percent / 100.0;
    }
    return parseVastTime(value);
}

void addTracking(VastAd& ad, TrackingEvent event, const pugi::xml_node& node) {
    std::string url = contentOf(node);
    if (!url.empty())
        ad.tracking.emplace_back(event, std::move(url));
}

void readCommon(VastAd& ad, const pugi::xml_node& body) {
    ad.title = contentOf(body.child("AdTitle"));
    for (const auto& node : body.children("Impression"))
        addTracking(ad, TrackingEvent::Impression, node);
    for (const auto& node : body.children("Error"))
        addTracking(ad, TrackingEvent::Error, node);
    // Tracking URLs are gathered from the Linear part of all creatives, not just the one whose
    // media gets shown.
    for (const auto& creative : body.child("Creatives").children("Creative")) {
        const pugi::xml_node linear = creative.child("Linear");
        for (const auto& node : linear.child("TrackingEvents").children("Tracking")) {
            // An unknown name or a missing event attribute gives Count, and the URL is left out.
            const TrackingEvent event = trackingEventNamed(node.attribute("event").value());
            if (event != TrackingEvent::Count)
                addTracking(ad, event, node);
        }
    }
}

void readInline(VastAd& ad, const pugi::xml_node& body) {
    // Images are held back here so that they can follow the videos, wherever they stand in the
    // document.
    std::vector<VastMedia> images;
    for (const auto& creative : body.child("Creatives").children("Creative")) {
        if (const pugi::xml_node linear = creative.child("Linear")) {
            // The first positive duration wins. It has to be read before the skip offset below,
            // which may be a percentage of it.
            if (ad.durationSeconds <= 0.0)
                ad.durationSeconds =
                    parseVastTime(contentOf(linear.child("Duration"))).value_or(0.0);
            if (!ad.skipAfterSeconds) {
                ad.skipAfterSeconds =
                    skipOffsetOf(linear.attribute("skipoffset").value(), ad.durationSeconds);
            }
            for (const auto& file : linear.child("MediaFiles").children("MediaFile")) {
                // An entry without a URL is dropped; a missing width or height becomes 0.
                VastMedia media{contentOf(file), file.attribute("type").value(),
                                file.attribute("width").as_int(),
                                file.attribute("height").as_int()};
                if (!media.url.empty())
                    (media.isImage() ? images : ad.media).push_back(std::move(media));
            }
        }
        // Still images as non-linear or companion creatives.
        for (const char* group : {"NonLinearAds", "CompanionAds"}) {
            // The children are taken whatever their element name, which lets one loop serve both
            // groups. The size stands on this outer item, the type and URL on the resource inside
            // it.
            for (const auto& item : creative.child(group).children()) {
                for (const auto& resource : item.children("StaticResource")) {
                    VastMedia media{contentOf(resource), resource.attribute("creativeType").value(),
                                    item.attribute("width").as_int(),
                                    item.attribute("height").as_int()};
                    if (!media.url.empty() && media.isImage())
                        images.push_back(std::move(media));
                }
            }
        }
    }
    ad.media.insert(ad.media.end(), images.begin(), images.end());
}

}  // namespace

// "00:01:30.5" gives 90.5. Digits need no padding, so "1:2:3" is read as 3723, and hours have no
// upper limit of their own.
std::optional<double> parseVastTime(std::string_view text) {
    const std::string value = trimmed(text);
    int hours = 0, minutes = 0;
    double seconds = 0.0;
    const char* p = value.data();
    const char* end = value.data() + value.size();
    // Reads one number at p and moves p past it; it is generic because hours and minutes are int
    // and seconds are double.
    auto number = [&](auto& out) {
        auto [next, error] = std::from_chars(p, end, out);
        if (error != std::errc() || next == p)
            return false;
        p = next;
        return true;
    };
    auto colon = [&] { return p != end && *p++ == ':'; };
    // The checks run left to right, each one starting where the last one left p. The final test
    // refuses trailing text such as "00:00:05s".
    if (!number(hours) || !colon() || !number(minutes) || !colon() || !number(seconds) || p != end)
        return std::nullopt;
    if (hours < 0 || minutes < 0 || minutes > 59 || seconds < 0.0 || seconds >= 60.0)
        return std::nullopt;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

// A result without an ad is the sign of failure, with error and errorCode set. On success the
// document-level error URLs may be filled in as well, so callers should test the ad and not the
// list.
VastParse parseVast(std::string_view xml) {
    VastParse result;
    pugi::xml_document document;
    const auto parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error = std::string("malformed document: ") + parsed.description();
        result.errorCode = vast_error::kXmlParse;
        return result;
    }
    const pugi::xml_node root = document.child("VAST");
    if (!root) {
        result.error = "not an ad document (no VAST element)";
        result.errorCode = vast_error::kXmlParse;
        return result;
    }
    for (const auto& node : root.children("Error")) {
        if (std::string url = contentOf(node); !url.empty())
            result.errorUrls.push_back(std::move(url));
    }
    for (const auto& adNode : root.children("Ad")) {
        const pugi::xml_node inlineBody = adNode.child("InLine");
        const pugi::xml_node wrapperBody = adNode.child("Wrapper");
        // An Ad element with neither body is passed over, so the first usable one is returned.
        if (!inlineBody && !wrapperBody)
            continue;
        VastAd ad;
        // The inline body wins when an element has both.
        ad.wrapper = !inlineBody;
        readCommon(ad, ad.wrapper ? wrapperBody : inlineBody);
        if (ad.wrapper) {
            ad.nextDocument = contentOf(wrapperBody.child("VASTAdTagURI"));
            if (ad.nextDocument.empty()) {
                result.error = "a wrapper without an ad tag URI";
                result.errorCode = vast_error::kWrapperFailed;
                // The wrapper's own error URLs take the place of the document-level ones, because
                // the partly read ad that holds them is not returned.
                result.errorUrls.clear();
                for (const auto& [event, url] : ad.tracking) {
                    if (event == TrackingEvent::Error)
                        result.errorUrls.push_back(url);
                }
                return result;
            }
        } else {
            readInline(ad, inlineBody);
        }
        result.ad = std::move(ad);
        return result;
    }
    result.error = "no ad in the document";
    result.errorCode = vast_error::kNoAd;
    return result;
}

}  // namespace ads
