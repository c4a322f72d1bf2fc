/*
 * Builds a scene's ad objects in code and fills in their ids from the shared ad identifiers. One
 * function makes the banner, the interstitial and the ads controller; the other makes the rewarded
 * video offer under a canvas. The offer is an opening button and three dialogs that start hidden.
 * Clicks go to the offer component, which in turn refers to the dialogs, so the two sides are
 * joined only at the end of the build.
 */
#include "content/ad_scene_parts.h"

#include "ads/ad_identifiers.h"
#include "ads/ads_controller.h"
#include "ads/rewarded_video_offer.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace content {
namespace {

engine::Button& button(engine::SceneObject& parent, const char* name, const char* label,
                       glm::vec2 at, glm::vec2 size, glm::vec4 colour) {
    engine::Button& b = engine::createButton(parent, name, label);
    auto& rect = *b.getComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = at;
    // The image that receives the colour is also the button's target graphic, so the two have to
    // stay the same component.
    b.targetGraphic = b.getComponent<engine::Image>();
    b.getComponent<engine::Image>()->colour = colour;
    // The caption is found by the child name "Text"; without such a child the button keeps its
    // default text style.
    if (auto* caption = b.transform().find("Text")) {
        auto* text = caption->sceneObject().getComponent<engine::Text>();
        text->fontSize = 22.0f;
        text->bold = true;
        text->alignment = engine::TextAlign::MiddleCenter;
    }
    return b;
}

// A panel with a message, hidden until the offer opens it.
engine::SceneObject& dialog(engine::SceneObject& parent, const char* name, const char* message) {
    engine::Image& panel = engine::createImage(parent, name, {0.1f, 0.13f, 0.2f, 1.0f});
    auto& rect = *panel.getComponent<engine::RectTransform>();
    rect.sizeDelta = {560.0f, 240.0f};
    engine::Text& text = engine::createText(panel.sceneObject(), "Message", message, 26.0f);
    text.alignment = engine::TextAlign::MiddleCenter;
    text.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    // The message takes no pointer hits, so it cannot catch a click meant for something beneath
    // it.
    text.raycastTarget = false;
    auto& textRect = *text.getComponent<engine::RectTransform>();
    textRect.sizeDelta = {500.0f, 120.0f};
    // The message sits 40 above the panel's anchor and the dialog buttons 60 below it. With
    // centred pivots that puts 100 between their centres, against half heights of 60 and 26, which
    // leaves a gap of 14. A taller message box or button uses up that gap.
    textRect.anchoredPosition = {0.0f, 40.0f};
    panel.sceneObject().setActive(false);
    return panel.sceneObject();
}

// The handler outlives this call, so it keeps its own copies of the reference and the callable.
// The reference is tested at each click, and a click does nothing when the offer is gone.
template <class Fn>
void onClick(engine::Button& b, engine::Ref<adverts::RewardedVideoOffer> offer, Fn call) {
    b.onClick.subscribe([offer, call] {
        if (offer)
            call(*offer);
    });
}

}  // namespace

void addAdObjects() {
    const auto& ids = adverts::AdIdentifiers::Instance();
    engine::Engine& e = engine::Engine::current();
    // The ids for every platform are copied whatever the program runs on; no platform is chosen
    // here.
    auto& banner = e.createObject("AdBanner").addComponent<adverts::AdBanner>();
    banner.AndroidBannerID = ids.banner.android;
    banner.iOSBannerID = ids.banner.ios;
    banner.altStoreBannerID = ids.banner.altStore;
    banner.bannerViewID = ids.banner.desktop;
    auto& inter = e.createObject("Interstitial").addComponent<adverts::Interstitial>();
    inter.AndroidBannerID = ids.interstitial.android;
    inter.iOSBannerID = ids.interstitial.ios;
    inter.altStoreInterID = ids.interstitial.altStore;
    inter.interstitialID = ids.interstitial.desktop;
    e.createObject("AdsController").addComponent<adverts::AdsController>().videoAdGameId =
        ids.videoAdGameId;
}

// The position applies to the opening button alone; the dialogs keep the default place that their
// creation gives them.
std::vector<engine::Ref<engine::SceneObject>> addRewardedOffer(engine::SceneObject& canvasRoot,
                                                               glm::vec2 at) {
    engine::SceneObject& holder = engine::createElement(canvasRoot, "Rewarded Offer").sceneObject();
    auto& offer = holder.addComponent<adverts::RewardedVideoOffer>();
    offer.rewardedAdUnitId = adverts::AdIdentifiers::Instance().rewardedVideo;
    // One reference serves all the click handlers below, each of which takes a copy.
    const engine::Ref<adverts::RewardedVideoOffer> self(&offer);

    engine::Button& open = button(holder, "Offer Button", "VIDEO: +1000 BEST", at, {300.0f, 48.0f},
                                  {0.2f, 0.55f, 0.95f, 1.0f});
    onClick(open, self, [](adverts::RewardedVideoOffer& o) { o.showAdInfo(); });

    engine::SceneObject& info =
        dialog(holder, "Rewarded Info", "Watch a short video to add 1000 to your best score?");
    onClick(button(info, "Watch", "WATCH", {-110.0f, -60.0f}, {180.0f, 52.0f},
                   {1.0f, 0.62f, 0.2f, 1.0f}),
            self, [](adverts::RewardedVideoOffer& o) { o.showRewaredVideo(); });
    // The handler reads adinfo when the click comes, not while it is being connected, so the field
    // may still be unset at this point. The OK buttons below rely on the same delay.
    onClick(button(info, "Not Now", "NOT NOW", {110.0f, -60.0f}, {180.0f, 52.0f},
                   {0.4f, 0.42f, 0.48f, 1.0f}),
            self, [](adverts::RewardedVideoOffer& o) { o.dismissDial(o.adinfo.get()); });
    engine::SceneObject& success =
        dialog(holder, "Rewarded Success", "Thanks for watching! +1000 on your best score.");
    onClick(button(success, "OK", "OK", {0.0f, -60.0f}, {180.0f, 52.0f}, {1.0f, 0.62f, 0.2f, 1.0f}),
            self, [](adverts::RewardedVideoOffer& o) { o.dismissDial(o.adsuccess.get()); });
    engine::SceneObject& fail =
        dialog(holder, "Rewarded Fail", "No video is ready just now. Try again in a moment.");
    onClick(button(fail, "OK", "OK", {0.0f, -60.0f}, {180.0f, 52.0f}, {0.4f, 0.42f, 0.48f, 1.0f}),
            self, [](adverts::RewardedVideoOffer& o) { o.dismissDial(o.adfail.get()); });
    // These links have to be in place before the first click, since the closing buttons look up
    // their dialog through them.
    offer.adinfo = &info;
    offer.adsuccess = &success;
    offer.adfail = &fail;
    // The order is success, fail, info, which differs from the order of creation; a caller that
    // picks dialogs by position depends on it. The opening button is not included.
    return {&success, &fail, &info};
}

}  // namespace content
