/*
 * Collects keywords and test devices one at a time into comma-separated strings; adding "race" and
 * then "cars" gives "race,cars", with no comma before the first.
 */
#include "platform/ads/ad_types.h"

namespace ads {
namespace {
void append(std::string& list, std::string item) {
    if (!list.empty())
        list += ',';
    list += std::move(item);
}
}  // namespace

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
    append(request_.keywords_, std::move(keyword));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
    append(request_.testDevices_, std::move(deviceId));
    return *this;
}

}  // namespace ads
