/*
 * Controls a banner through a slot that the view owns and the presenter only watches. Loading
 * fills in the creative, show and hide flip a flag, and destroy lets the slot go, after which the
 * other calls do nothing or return defaults.
 */
#include "platform/ads/banner_view.h"

#include "platform/ads/ad_network.h"

namespace ads {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), slot_(std::make_shared<BannerSlot>()) {
    slot_->size = size;
    slot_->position = position;
    network().presenter().addBanner(slot_);
}

BannerView::~BannerView() = default;

void BannerView::loadAd(const AdRequest&) {
    if (!slot_)
        return;
    // Held weakly, so an answer arriving after destroy is discarded. A failed load leaves an
    // earlier creative in place.
    std::weak_ptr<BannerSlot> target = slot_;
    network().fetch(AdFormat::Banner, adUnitId_, [target](FetchResult result) {
        if (auto slot = target.lock(); slot && result.creative)
            slot->creative = std::move(result.creative);
    });
}

void BannerView::show() {
    if (slot_)
        slot_->shown = true;
}

void BannerView::hide() {
    if (slot_)
        slot_->shown = false;
}

void BannerView::destroy() {
    slot_.reset();
}

AdPosition BannerView::position() const {
    return slot_ ? slot_->position : AdPosition::Bottom;
}

bool BannerView::isLoaded() const {
    return slot_ && slot_->creative;
}

bool BannerView::isVisible() const {
    return isLoaded() && slot_->shown;
}

}  // namespace ads
